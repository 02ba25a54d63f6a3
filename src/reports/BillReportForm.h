#pragma once

#include "SqlText.h"

#include <QDialog>

class QRadioButton;

namespace gw {

class DataGrid;
class TFormBill;
class TFormBillSearch;

// "经营状况报表": the takings over one bill filter, bill by bill with the
// sums in the footer, or one line per room.
class TFormBillReport : public QDialog {
    Q_OBJECT
public:
    explicit TFormBillReport(QWidget* parent = nullptr);

    // Conditions on Bill columns; empty (all bills) until the operator picks
    // a range. Kept between showings, like the display mode.
    SqlText BillFilter;
    QString BillFilterWords; // the same in words, for printouts
    // Set once a bill was changed from here; the caller then reloads its list.
    bool Changed = false;

    void LoadOperatingReport();
    void ActionMonthExecute();
    void ActionSearchExecute();
    void ActionToExcelExecute();
    void ActionPrintExecute();
    void BillDoubleClicked();

    QRadioButton* byRecordButton;
    QRadioButton* byRoomButton;
    DataGrid* billGrid; // bill by bill
    DataGrid* roomGrid; // one line per room
    TFormBillSearch* billSearch;
    TFormBill* billForm;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadBills();
    void loadRooms();
    bool byRecord() const;

    bool billOpen = false;
    bool roomOpen = false;
};

} // namespace gw
