#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;

namespace gw {

// "统计范围选择": which accounts and which days the monthly account summary
// covers. The choices stay as they were between showings; only the account
// list is read again.
class TFormAccountChose : public QDialog {
    Q_OBJECT
public:
    explicit TFormAccountChose(QWidget* parent = nullptr);

    QCheckBox* accountRangeBox; // "帐户范围"
    QListWidget* accountList;   // multi-select
    QCheckBox* dateRangeBox;    // "日期范围"
    QDateEdit* firstDayPicker;
    QDateEdit* lastDayPicker;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

    // Closes with the choices, unless the days chosen end before they start.
    void ConfirmExecute();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
