#pragma once

#include "ReportFilters.h"
#include "SqlText.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace gw {

// The custom report: picks money records by any mix of days, amounts,
// accounts, kinds and texts. It only builds the condition; the finance window
// lists, prints, sums and charts what it selects.
class TFormMakeReport : public QDialog {
    Q_OBJECT
public:
    explicit TFormMakeReport(QWidget* parent = nullptr);

    // Rebuilt on every confirmation and kept until the next one; "当月记录"
    // of an account writes them too.
    SqlText ReportFilter;
    SqlText AccountFilter;
    QDate StartDate; // null without a date range

    // The choice the controls hold now.
    ReportChoice choice() const;
    void ConfirmExecute();

    QComboBox* directionCombo; // "单据类型"
    QComboBox* transferCombo;
    QCheckBox* dateRangeBox; // "时间范围"
    QDateEdit* firstDayPicker;
    QDateEdit* lastDayPicker;
    QCheckBox* amountRangeBox; // "金额范围"
    QLineEdit* lowerEdit;
    QLineEdit* upperEdit;
    QLineEdit* serialEdit;
    QListWidget* accountList;
    QListWidget* kindList;
    QComboBox* customerCombo;
    QComboBox* categoryCombo;
    QComboBox* voucherCombo;
    QComboBox* salesmanCombo;
    QLineEdit* remarkEdit;
    QLabel* bookPicture;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadLists();
};

} // namespace gw
