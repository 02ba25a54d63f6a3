#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace gw {

class ChangeListener;
class RoomDashboard;
class TFormLogin;
class TFormBillCake;
class TFormBillReport;
class TFormBookState;
class TFormFinance;
class TFormGetPay;
class TFormReport;
class TFormRoomCake;
class TFormRoom;
class TFormRoom2;
class TFormSetting;
class TFormShift;

// The main window: the left panel with the logo, the dashboard's filter box and
// the area buttons, the room dashboard, and the one-second timer. Closing it
// ends the program.
class TFormMain : public QWidget {
    Q_OBJECT
public:
    // Sets the program globals for the program folder `appDir`.
    explicit TFormMain(const QString& appDir, QWidget* parent = nullptr);

    // Opens the database, logs in and builds the tiles; runs once, posted by
    // the first show. Public so that tests can run it at a known moment.
    void FirstShow();

    bool Ready = false;
    bool Closing = false;
    // Set while a restore runs and kept after one succeeded; the tick does nothing.
    bool TimerPaused = false;

    RoomDashboard* dashboard() const { return Panel2; }
    QToolButton* loginButton() const { return LoginButton; }
    QToolButton* reportButton() const { return ReportButton; }
    QToolButton* accountButton() const { return AccountButton; }
    QToolButton* settingButton() const { return SettingButton; }
    QToolButton* shiftButton() const { return ShiftButton; }
    QTimer* timer() const { return Timer1; }
    TFormRoom* roomForm() const { return FormRoom; }
    TFormRoom2* roomForm2() const { return FormRoom2; }
    TFormLogin* loginForm() const { return FormLogin; }
    TFormSetting* settingForm() const { return FormSetting; }
    TFormReport* reportForm() const { return FormReport; }
    TFormBillReport* billReportForm() const { return FormBillReport; }
    TFormFinance* financeForm() const { return FormFinance; }
    TFormShift* shiftForm() const { return FormShift; }

    void ActionLoginExecute();
    void ActionSettingExecute();
    void ActionReportExecute();
    void ActionFinanceExecute();
    void ActionShiftExecute();
    void Timer1Timer();
    // Another desk committed a change: the tiles, and the finance window when
    // it is open, reload without disturbing the operator.
    void FollowOtherDesks();
    ChangeListener* changeListener() const { return Notices; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLeftPanel();
    void connectReportWindows();
    void connectFinanceWindows();
    QToolButton* areaButton(const QString& text, const QString& icon, int top);
    void applyRights();
    bool runLogin();

    bool firstShowPosted = false;
    bool firstShowDone = false;
    QWidget* Panel1;
    QLabel* Image1;
    RoomDashboard* Panel2;
    QToolButton* LoginButton;
    QToolButton* ReportButton;
    QToolButton* AccountButton;
    QToolButton* SettingButton;
    QToolButton* ShiftButton;
    QToolButton* HomePageButton;
    QToolButton* OnlineChatButton;
    QTimer* Timer1;
    ChangeListener* Notices;
    TFormRoom* FormRoom;
    TFormRoom2* FormRoom2;
    TFormLogin* FormLogin;
    TFormSetting* FormSetting;
    TFormReport* FormReport;
    TFormBookState* FormBookState;
    TFormRoomCake* FormRoomCake;
    TFormBillReport* FormBillReport;
    TFormBillCake* FormBillCake;
    TFormFinance* FormFinance;
    TFormGetPay* FormGetPay;
    TFormShift* FormShift;
};

} // namespace gw
