#include "MainForm.h"

#include "AutoBackup.h"
#include "BillCakeForm.h"
#include "BillReportForm.h"
#include "BookStateForm.h"
#include "Clock.h"
#include "Contact.h"
#include "Database.h"
#include "FinanceForm.h"
#include "FirstStart.h"
#include "GetPayForm.h"
#include "GetPayForm2.h"
#include "GetPayForm4.h"
#include "Globals.h"
#include "Login.h"
#include "LoginForm.h"
#include "Messages.h"
#include "OnlineChatForm.h"
#include "ReportForm.h"
#include "RoomCakeForm.h"
#include "RoomDashboard.h"
#include "RoomForm.h"
#include "RoomForm2.h"
#include "SettingForm.h"
#include "Settings.h"
#include "ShiftForm.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace gw {

namespace {
constexpr int leftPanelWidth = 137;
const QSize smallClient(827, 535);
const QSize largeOuter(1028, 745);
} // namespace

TFormMain::TFormMain(const QString& appDir, QWidget* parent) : QWidget(parent)
{
    initProgramGlobals(appDir, Clock::today());
    setObjectName(u"FormMain"_s);
    setWindowTitle(u"锐滑溜冰场管理软件 2.0"_s);
    setWindowIcon(QIcon(globals().AppDir + u"Res/Logo.jpg"_s));
    setMinimumSize(smallClient);
    resize(smallClient);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel2 = new RoomDashboard(this);
    buildLeftPanel();

    FormRoom = new TFormRoom(this);
    FormRoom2 = new TFormRoom2(this);
    FormLogin = new TFormLogin(this);
    FormSetting = new TFormSetting(this);
    FormReport = new TFormReport(FormRoom, this);
    FormBookState = new TFormBookState(this);
    FormRoomCake = new TFormRoomCake(this);
    FormBillReport = new TFormBillReport(this);
    FormBillCake = new TFormBillCake(this);
    FormFinance = new TFormFinance(this);
    FormGetPay = new TFormGetPay(this);
    FormShift = new TFormShift(this);
    connectReportWindows();
    connectFinanceWindows();
    // The settings window is closed too: left open, it kept the program running
    // on the restored data until the operator closed it.
    connect(FormSetting, &TFormSetting::programEndRequested, this, [this] {
        FormSetting->done(QDialog::Rejected);
        close();
    });
    // The tiles hold the replaced database's rooms; after a restore the
    // program ends without another tick.
    connect(FormSetting, &TFormSetting::restoreStarted, this, [this] { TimerPaused = true; });
    connect(FormSetting, &TFormSetting::restoreAbandoned, this, [this] { TimerPaused = false; });
    Panel2->openRoomWindow = [this](int roomIndex) {
        FormRoom->RecordIndex = roomIndex;
        return FormRoom->exec() == QDialog::Accepted || FormRoom->Changed;
    };
    connect(FormRoom, &TFormRoom::checkedOut, Panel2, &RoomDashboard::RefreshRooms);
    Panel2->openNewRoomWindow = [this] {
        FormRoom2->Mode = u"新增"_s;
        return FormRoom2->exec() == QDialog::Accepted;
    };

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);
    Timer1->start();
}

void TFormMain::buildLeftPanel()
{
    Panel1->setAutoFillBackground(true);
    Image1 = new QLabel(Panel1);
    Image1->setGeometry(16, 16, 105, 66);
    Image1->setPixmap(QPixmap(globals().AppDir + u"Res/Logo.jpg"_s));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(u"操作帮助"_s);
    Image1->installEventFilter(this);

    QGroupBox* filterBox = Panel2->filterBox();
    filterBox->setParent(Panel1);
    filterBox->move(16, 92);

    LoginButton = areaButton(u"重新登录"_s, u"Login.png"_s, 344);
    ReportButton = areaButton(u"经营报表"_s, u"Report.png"_s, 384);
    AccountButton = areaButton(u"财务管理"_s, u"Account.png"_s, 424);
    SettingButton = areaButton(u"参数设置"_s, u"Setting.png"_s, 464);
    // Every user closes their own shift, so the button has no right of its own.
    ShiftButton = areaButton(u"交班结算"_s, u"Shift.png"_s, 504);
    ShiftButton->setObjectName(u"ShiftButton"_s);
    auto* separator = new QFrame(Panel1);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(16, 561, 105, 4);
    HomePageButton = areaButton(u"访问主页"_s, u"HomePage.png"_s, 577);
    OnlineChatButton = areaButton(u"技术支持"_s, u"OnlineChat.png"_s, 617);

    connect(LoginButton, &QToolButton::clicked, this, &TFormMain::ActionLoginExecute);
    connect(ReportButton, &QToolButton::clicked, this, &TFormMain::ActionReportExecute);
    connect(AccountButton, &QToolButton::clicked, this, &TFormMain::ActionFinanceExecute);
    connect(SettingButton, &QToolButton::clicked, this, &TFormMain::ActionSettingExecute);
    connect(ShiftButton, &QToolButton::clicked, this, &TFormMain::ActionShiftExecute);
    connect(HomePageButton, &QToolButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromUtf16(contact::HomePage))); });
    connect(OnlineChatButton, &QToolButton::clicked, this, [this] {
        TFormOnlineChat chat(this);
        chat.exec();
    });
}

QToolButton* TFormMain::areaButton(const QString& text, const QString& icon, int top)
{
    auto* button = new QToolButton(Panel1);
    button->setText(text);
    button->setIcon(QIcon(globals().AppDir + u"Res/"_s + icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setGeometry(16, top, 105, 41);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!firstShowPosted) {
        firstShowPosted = true;
        QTimer::singleShot(0, this, &TFormMain::FirstShow);
    }
}

void TFormMain::FirstShow()
{
    if (firstShowDone)
        return;
    firstShowDone = true;

    // A server's database is never created from here: an unreachable server
    // or a database without our tables is reported like an unusable file.
    const DatabaseTarget target = ConfiguredDatabase();
    if (!target.isPostgres() && !databaseFileReady()) {
        close();
        return;
    }
    QString error;
    if (!Database::open(target, &error)) {
        // The window stays open without tiles or login, and the timer stays idle.
        messages().error(error);
        return;
    }
    const bool loggedIn = runLogin();
    if (!loggedIn) {
        close();
        return;
    }
    Panel2->buildTiles();
    Panel2->ArrangeTiles(false);
    Ready = true;
    // The day's first automatic copy; a failed one, also from the last end of
    // the program, is shown once.
    RunStartBackup(Clock::now());
    if (const QString failure = TakeAutoBackupFailure(); !failure.isEmpty())
        messages().information(failure);
}

void TFormMain::applyRights()
{
    const QString& rights = globals().CurrentRights;
    ReportButton->setVisible(HasRight(rights, QString::fromUtf16(right::Report)));
    AccountButton->setVisible(HasRight(rights, QString::fromUtf16(right::Finance)));
    SettingButton->setVisible(HasRight(rights, QString::fromUtf16(right::Settings)));
}

void TFormMain::ActionLoginExecute()
{
    if (readSetting(Setting::LoginMode) == option::AutoLogin) {
        messages().information(AutomaticLoginNotice());
        return;
    }
    runLogin();
}

bool TFormMain::runLogin()
{
    const bool loggedIn = ApplyLogin([this] { return FormLogin->exec() == QDialog::Accepted; });
    // The previous user's rights stay in force when the login window was cancelled.
    applyRights();
    return loggedIn;
}

void TFormMain::ActionSettingExecute()
{
    FormSetting->exec();
    if (FormSetting->Changed && Panel2->tilesBuilt())
        Panel2->RefreshRooms();
}

void TFormMain::ActionReportExecute()
{
    FormReport->exec();
    if (FormReport->Changed && Panel2->tilesBuilt())
        Panel2->RefreshRooms();
}

void TFormMain::ActionFinanceExecute()
{
    FormFinance->exec();
}

void TFormMain::ActionShiftExecute()
{
    FormShift->exec();
}

void TFormMain::Timer1Timer()
{
    if (!Ready || TimerPaused)
        return;
    Panel2->TimerTick();
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Panel1->setGeometry(0, 0, leftPanelWidth, height());
    Panel2->setGeometry(leftPanelWidth, 0, width() - leftPanelWidth, height());
    if (Closing || !Panel2->tilesBuilt())
        return;
    const QRect outer = frameGeometry();
    if (outer.height() <= 600) {
        Panel2->ArrangeTiles(false);
        return;
    }
    // The large layout has one size: the 4 columns and 9 rows need all of it.
    const QSize frame = outer.size() - size();
    const QSize wanted = largeOuter - frame;
    if (size() != wanted)
        resize(wanted);
    Panel2->ArrangeTiles(true);
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // After a restore the file in place is a backup already.
    if (Ready && !Closing && !TimerPaused)
        RunExitBackup(Clock::now());
    Closing = true;
    QWidget::closeEvent(event);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(globals().AppDir + u"Help.html"_s));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The report window reaches the calendar, the charts and the operating
// report through hooks, so that it does not own windows the program makes once.
void TFormMain::connectReportWindows()
{
    FormReport->showBookState = [this] { FormBookState->exec(); };
    FormReport->showRoomCake = [this] { FormRoomCake->exec(); };
    FormReport->showBillCake = [this](const SqlText& billFilter) {
        FormBillCake->BillFilter = billFilter;
        FormBillCake->exec();
    };
    FormReport->showBillReport = [this] {
        FormBillReport->exec();
        return FormBillReport->Changed;
    };
}

// The finance window opens the money record window through hooks; the record
// window saves and then refreshes the finance window through its own.
void TFormMain::connectFinanceWindows()
{
    FormGetPay->Finance = FormFinance->hooks();
    FormFinance->openMoneyRecord = [this](const QString& mode, const QString& kind, int recordIndex) {
        FormGetPay->Mode = mode;
        FormGetPay->Kind = kind;
        FormGetPay->RecordIndex = recordIndex;
        return FormGetPay->exec() == 1;
    };
    FormFinance->openAccountMoneyRecord = [this](const QString& account, const QString& kind) {
        FormGetPay->Mode = u"新增"_s;
        FormGetPay->Kind = kind;
        FormGetPay->RecordIndex = 0;
        FormGetPay->FixedAccount = account;
        FormGetPay->exec();
    };
    // A new record for a customer with receivables offers them to pay.
    auto* picker = new TFormGetPay4(FormGetPay);
    FormGetPay->ChooseReceivable = [picker](const QString& customer, const QString& getPayKind) {
        picker->Customer = customer;
        picker->Kind = getPayKind;
        return picker->exec() == 1 ? std::optional<int>(picker->ChosenIndex) : std::nullopt;
    };
    FormFinance->FormGetPay2->openMoneyRecord = [this](const LinkedMoneyEntry& entry) {
        FormGetPay->Mode = entry.mode;
        FormGetPay->Kind = entry.kind;
        FormGetPay->RecordIndex = entry.recordIndex;
        FormGetPay->LinkedGetPay = entry.linkedGetPay;
        FormGetPay->PresetUser = entry.user;
        FormGetPay->PresetReason = entry.reason;
        FormGetPay->PresetMan = entry.man;
        FormGetPay->PresetAmount.clear();
        FormGetPay->PresetRemark.clear();
        return FormGetPay->exec() == 1;
    };
}

} // namespace gw
