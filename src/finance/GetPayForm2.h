#pragma once

#include "FinanceHooks.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gw {

class DataGrid;
struct GetPayInput;
struct GetPayResult;

// How the receivable window asks the money record window for a record that
// pays its receivable ("新增") or for one of the records listed ("修改").
struct LinkedMoneyEntry {
    QString mode;         // "新增" or "修改"
    QString kind;         // "财务收入" or "财务支出"
    int recordIndex = 0;  // the money record, when editing
    int linkedGetPay = 0; // the receivable a new record pays
    QString user;
    QString reason;
    QString man;
};

// "应收应付管理": creates or edits one receivable or payable and manages the
// money records that pay it. A new record is saved as soon as its first
// payment is added; cancelling the window afterwards removes it together with
// its payments, so nothing is left half-entered.
class TFormGetPay2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormGetPay2(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("新增"); // "新增" or "修改"
    QString Kind = QStringLiteral("应收"); // "应收" or "应付"
    int RecordIndex = 1;                   // 1 while a new record is not saved yet
    bool Changed = false;                  // something was saved or deleted

    // Set once by the finance window.
    FinanceHooks Finance;
    // The money record window; true when it saved or deleted.
    std::function<bool(const LinkedMoneyEntry&)> openMoneyRecord;

    void ShowLinkedMoney();
    void ConfirmExecute();
    void AddMoneyExecute();
    void EditMoneyExecute();
    void DeleteMoneyExecute();
    void SaveCustomerExecute();

    QLabel* bannerLabel;
    QDateEdit* datePicker;
    QComboBox* customerCombo;
    QPushButton* saveCustomerButton;
    QLabel* amountLabel;
    QLineEdit* amountEdit;
    QComboBox* reasonCombo;
    QComboBox* manCombo;
    QLineEdit* remarkEdit;
    QLabel* dueCaption;
    QLabel* paidCaption;
    QLabel* owedCaption;
    QLabel* dueLabel;
    QLabel* paidLabel;
    QLabel* owedLabel;
    QPushButton* addMoneyButton;
    QPushButton* editMoneyButton;
    QPushButton* deleteMoneyButton;
    DataGrid* moneyGrid;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();
    void showRecord();
    GetPayInput entered() const;
    bool refused(const GetPayResult& result);
    QString moneyKind() const;
};

} // namespace gw
