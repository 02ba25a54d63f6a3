#pragma once

#include "FinanceHooks.h"
#include "SqlText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace gw {

struct GetPayFilterInput;

// "应收应付记录筛选": builds the filter of the receivable list or of the
// payable list. Each filter stays until the next filter run for its kind.
class TFormGetPay3 : public QDialog {
    Q_OBJECT
public:
    explicit TFormGetPay3(QWidget* parent = nullptr);

    QString Kind = QStringLiteral("应收"); // "应收" or "应付"
    SqlText GetFilter;
    SqlText PayFilter;

    // Set once by the finance window.
    FinanceHooks Finance;

    GetPayFilterInput entered() const;
    void ConfirmExecute();

    QComboBox* customerCombo;
    QCheckBox* dateRangeCheck;
    QDateEdit* firstDayPicker;
    QDateEdit* lastDayPicker;
    QComboBox* reasonCombo;
    QComboBox* manCombo;
    QLineEdit* remarkEdit;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
