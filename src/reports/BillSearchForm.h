#pragma once

#include "SqlText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace gw {

// "帐单搜索": four one-click ranges and a combined search over the bills. On
// "确定" or a quick button BillFilter holds the conditions and the dialog
// closes with 1; "所有记录" leaves it empty.
class TFormBillSearch : public QDialog {
    Q_OBJECT
public:
    explicit TFormBillSearch(QWidget* parent = nullptr);

    SqlText BillFilter;
    QString BillFilterWords; // the same in words, for printouts

    void ActionTodayExecute();
    void ActionMonthExecute();
    void ActionYearExecute();
    void ActionAllExecute();
    void ActionYesExecute();

    QLineEdit* Edit1;           // serial
    QCheckBox* CheckBox1;       // search by dates
    QDateEdit* DateTimePicker1; // first day
    QDateEdit* DateTimePicker2; // last day
    QLineEdit* Edit2;           // room name
    QLineEdit* Edit3;           // owner
    QComboBox* ComboBox1;       // room type
    QLineEdit* Edit4;           // remark

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeWith(const SqlText& filter, const QString& words);
};

} // namespace gw
