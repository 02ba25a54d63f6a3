#pragma once

#include "SqlText.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class QTabWidget;

namespace gw {

class DataGrid;
class TFormBill;
class TFormBillSearch;
class TFormRoom;
class TFormRoomSearch;

// "经营报表": the live room list and the list of closed bills, each narrowed
// by its search, opened into the room or bill window, exported or printed.
class TFormReport : public QDialog {
    Q_OBJECT
public:
    // Double-clicks on a room open `roomWindow` (the main window's); without
    // one the report window makes its own.
    explicit TFormReport(TFormRoom* roomWindow = nullptr, QWidget* parent = nullptr);

    SqlText RoomFilter;
    SqlText BillFilter;
    QString RoomFilterWords; // the filters in words, for the printouts
    QString BillFilterWords;
    bool Changed = false;

    // Windows of other areas that the caller provides; an unset one does nothing.
    std::function<void()> showBookState;                         // "预订状况"
    std::function<void()> showRoomCake;                          // room page "报表分析"
    std::function<void(const SqlText& billFilter)> showBillCake; // bill page "报表分析"
    std::function<bool()> showBillReport;                        // "经营状况"; true when it changed bills

    void LoadRoomList();
    void LoadBillList();
    bool roomListOpen() const { return roomOpen; }
    bool billListOpen() const { return billOpen; }

    void ActionFindRoomExecute();
    void ActionFindBillExecute();
    void RoomDoubleClicked();
    void BillDoubleClicked();
    void ActionRoomBookExecute();
    void ActionRoomAnalysisExecute();
    void ActionRoomToExcelExecute();
    void ActionRoomPrintExecute();
    void ActionRunExecute();
    void ActionBillAnalysisExecute();
    void ActionBillToExcelExecute();
    void ActionBillPrintExecute();

    QTabWidget* PageControl1;
    DataGrid* DBGridEh1;  // rooms
    DataGrid* DBGridEh2;  // bills
    QComboBox* ComboBox1; // room state
    QComboBox* ComboBox2; // room order
    QComboBox* ComboBox3; // bill order
    QComboBox* ComboBox4; // bill direction
    TFormRoomSearch* roomSearch;
    TFormBillSearch* billSearch;
    TFormRoom* roomForm;
    TFormBill* billForm;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildRoomPage();
    QWidget* buildBillPage();
    QPushButton* actionButton(const QString& caption, const QString& name, void (TFormReport::*action)(),
                              QWidget* parent);

    bool roomOpen = false;
    bool billOpen = false;
};

} // namespace gw
