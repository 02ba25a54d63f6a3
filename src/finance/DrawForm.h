#pragma once

#include "FinanceHooks.h"
#include "Transfer.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace gw {

// "财务平调单": moves an amount from one account to another.
class TFormDraw : public QDialog {
    Q_OBJECT
public:
    explicit TFormDraw(QWidget* parent = nullptr);

    // The source account the window must use; empty for a free choice. Read
    // and emptied on show, so it holds for one showing.
    QString FixedAccount;
    FinanceHooks Finance;

    void ConfirmExecute();

    QComboBox* sourceCombo;
    QComboBox* destinationCombo;
    QLineEdit* amountEdit;
    QDateEdit* datePicker;
    QLineEdit* remarkEdit;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The input of a press that failed and the mark it was sent with: the
    // same input pressed again goes with the same mark, so that a transfer
    // whose commit went unanswered is never made a second time.
    std::optional<TransferRequest> failedRequest;
    QString failedAttempt;
};

} // namespace gw
