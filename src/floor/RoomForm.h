#pragma once

#include "BillingRule.h"
#include "RoomGuard.h"

#include <QDialog>

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace gw {

class DataGrid;
class DateTimePickers;
class TFormBook;
class TFormCost;
class TFormRoom2;
class TimeAddButton;

// "房间经营管理": one room's task, consumption, bookings and information.
class TFormRoom : public QDialog {
    Q_OBJECT
public:
    explicit TFormRoom(QWidget* parent = nullptr);

    int RecordIndex = 0;
    bool Changed = false;

    void UpdateCharges();
    // Each shows "数据库打开失败" and returns false when a read fails.
    bool LoadCosts();
    bool LoadBookings();

    void ActionBeginExecute();
    void ActionBillExecute();
    void ActionEndExecute();
    void TimeAddChosen(int minutes);
    void RoomEditExecute();
    void ActionNewCostExecute();
    void ActionEditCostExecute();
    void ActionDeleteCostExecute();
    void ActionNewBookExecute();
    void ActionEditBookExecute();
    void ActionDeleteBookExecute();

    QTabWidget* PageControl1;
    QGroupBox* GroupBox1;
    QLabel* Image1;
    QLabel* RoomName;
    QLabel* RoomType;
    QLabel* RoomPrice;
    QLineEdit* Edit1; // customer
    DateTimePickers* BeginPickers;
    DateTimePickers* EndPickers;
    TimeAddButton* TimeAdd;
    QLabel* TimeLength;
    QLineEdit* Edit2; // room charge
    QLineEdit* Edit3; // other consumption
    QLineEdit* Edit4; // total
    QPlainTextEdit* Memo1;
    QPushButton* SpeedButton1; // begin / adjust
    QPushButton* SpeedButton2; // checkout
    QPushButton* SpeedButton3; // end
    DataGrid* DBGridEh2;       // consumption
    DataGrid* DBGridEh1;       // bookings
    TFormCost* costForm;
    TFormBook* bookForm;
    TFormRoom2* roomForm2;

signals:
    // The room was checked out. Sent before the ticket preview, which waits for
    // the operator while the timer ticks on: whoever shows the room's state
    // refreshes it now rather than after the window closes.
    void checkedOut();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void closeAfterFailedRead();
    QWidget* buildTaskPage();
    QWidget* buildCostPage();
    QWidget* buildBookPage();
    QWidget* buildInfoPage();
    void fillRoomLabels(const QString& name, const QString& type, double price);
    void updateTotal();
    void setStatePicture(const QString& file);

    void refreshAfterOtherDesk();

    QFormLayout* taskForm = nullptr;
    // The room as this window last read it; the writes hold only while it still is.
    std::optional<SeenRoom> shownRoom;
    double unitPrice = 0;
    BillingRule chargedBy; // the rule of the charge shown now
};

} // namespace gw
