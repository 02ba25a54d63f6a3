#pragma once

#include "FinanceHooks.h"
#include "MoneyRecords.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gw {

struct MoneyRecordInput;
struct MoneyRecordResult;

// "财务收入" or "财务支出" voucher: enters a new money record, edits or
// deletes one, and prints it.
class TFormGetPay : public QDialog {
    Q_OBJECT
public:
    explicit TFormGetPay(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("新增"); // "新增" or "修改"
    QString Kind = QStringLiteral("财务收入");
    int RecordIndex = 0;
    // The receivable or payable the record pays; 0 for none. Back to 0
    // whenever the window closes, so a plain new record starts unlinked.
    int LinkedGetPay = 0;
    // New records only; each is used by one showing and emptied.
    QString FixedAccount;
    QString PresetUser;
    QString PresetAmount;
    QString PresetReason;
    QString PresetMan;
    QString PresetRemark;
    QString CapitalAmount; // the printed amount in capital numerals

    // Set once by the finance window.
    FinanceHooks Finance;
    // The receivable picker: offered the customer and "应收" or "应付", gives
    // the chosen GetPayIndex or none for a cancel. Until it is set, a record
    // for a customer with receivables is saved without a link.
    std::function<std::optional<int>(const QString& customer, const QString& getPayKind)> ChooseReceivable;

    void ConfirmExecute();
    void ContinueExecute();
    void DeleteExecute();
    void SaveCustomerExecute();
    void ActionPrintExecute();

    QLabel* bannerLabel;
    QLineEdit* serialEdit;
    QDateEdit* datePicker;
    QComboBox* accountCombo;
    QComboBox* customerCombo;
    QPushButton* saveCustomerButton;
    QComboBox* reasonCombo;
    QLineEdit* amountEdit;
    QComboBox* categoryCombo;
    QComboBox* tokenCombo;
    QComboBox* manCombo;
    QLineEdit* remarkEdit;
    QPushButton* confirmButton;
    QPushButton* cancelButton;
    QPushButton* deleteButton;
    QPushButton* continueButton;
    QPushButton* printButton;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();
    void reloadCustomers();
    MoneyRecordInput entered() const;
    void showNew();
    void showRecord();
    bool saveNew();
    bool proposeSerial();
    void report(const MoneyRecordResult& result);
    void closeQueued();

    // The serial last proposed and the day it was drawn for: a new record
    // whose serial box still holds it draws again if another desk took it.
    QString proposedSerial;
    QDate proposedDay;
    // The input of a press that failed and the mark it was sent with: the
    // same input pressed again goes with the same mark, so that a record
    // whose commit went unanswered is never added a second time.
    std::optional<MoneyRecordInput> failedInput;
    QString failedAttempt;
};

} // namespace gw
