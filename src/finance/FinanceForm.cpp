/*
 * Builds and drives the finance hub window: a side bar holding the book picture, the finance date
 * with day-step buttons, the entry buttons and exit, plus a fold strip and a tab widget whose
 * pages are built in the order account, journal, receivables and payables, then report. It also
 * creates every child dialog it opens and gives them FinanceHooks, so their date reads this
 * window's date picker and their refresh calls RefreshFinance. The first full showing builds the
 * tiles, asks for the book, restores the sort choices under the Loading guard and loads everything
 * once; later showings only refresh. Any date change made outside that guard reloads all pages.
 */
#include "FinanceForm.h"

#include "AccountBook.h"
#include "AccountChoseForm.h"
#include "AccountForm.h"
#include "AccountForm2.h"
#include "AccountSearchForm.h"
#include "CakeForm.h"
#include "ChoseForm.h"
#include "Clock.h"
#include "DrawForm.h"
#include "GetPayListHalf.h"
#include "Globals.h"
#include "MakeReportForm.h"
#include "Messages.h"
#include "MoneyGrid.h"
#include "ProgressForm.h"
#include "Settings.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {
// Used both when the side bar is built and when ToggleSideBar reopens it, so the two widths always
// match.
constexpr int sideBarWidth = 97;

QPushButton* sideButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

TFormFinance::TFormFinance(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormFinance"_s);
    setWindowTitle(u"财务管理"_s);
    resize(900, 560); // wide enough for the account page's bottom row with a long total

    // The side bar comes first because it creates sideBar and datePicker, which the layout below
    // and financeDate read.
    buildSideBar();
    // The tab widget must exist before the page builders run, since each of them adds its page to
    // it.
    pages = new QTabWidget(this);
    pages->setObjectName(u"PageControl1"_s);
    buildAccountPage();
    buildJournalPage();
    buildGetPayPage();
    buildReportPage();

    // A 16-pixel strip beside the side bar folds it away and back.
    auto* strip = new QWidget(this);
    strip->setObjectName(u"Panel2"_s);
    strip->setFixedWidth(16);
    sideBarToggle = new QLabel(strip);
    sideBarToggle->setObjectName(u"Image7"_s);
    sideBarToggle->setToolTip(u"点击打开隐藏功能"_s);
    sideBarToggle->setCursor(Qt::PointingHandCursor);
    // The toggle label is placed by hand inside the strip, which has no layout, so its position
    // stays fixed at 200 pixels down.
    sideBarToggle->setGeometry(0, 200, 16, 80);
    sideBarToggle->setPixmap(QPixmap(globals().AppDir + u"Res/LeftBar.bmp"_s));
    sideBarToggle->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(sideBar);
    layout->addWidget(strip);
    layout->addWidget(pages, 1);

    // Each child dialog is parented to this window, so it lives and is freed with it; FormDraw and
    // FormAccount are handed to FormAccount2 below.
    FormAccount = new TFormAccount(this);
    FormAccount2 = new TFormAccount2(this);
    FormDraw = new TFormDraw(this);
    FormChose = new TFormChose(this);
    FormAccountSearch = new TFormAccountSearch(this);
    FormCake = new TFormCake(this);
    FormMakeReport = new TFormMakeReport(this);
    FormAccountChose = new TFormAccountChose(this);
    FormProgress = new TFormProgress(this);
    // The filter is copied only when the report window is accepted, so cancelling leaves the
    // report list's filter as it was.
    makeReport = [this] {
        if (FormMakeReport->exec() != QDialog::Accepted)
            return false;
        ReportFilter = FormMakeReport->ReportFilter;
        return true;
    };
    FormDraw->Finance = hooks();
    FormAccount2->Finance = hooks();
    FormAccount2->AccountEditor = FormAccount;
    FormAccount2->DrawWindow = FormDraw;
    // openAccountMoneyRecord is checked at call time rather than here, so it takes effect even
    // when it is wired after construction.
    FormAccount2->openMoneyRecord = [this](const QString& account, const QString& kind) {
        if (openAccountMoneyRecord)
            openAccountMoneyRecord(account, kind);
        else
            notYet(kind);
    };
    FormAccount2->showMonthRecords = [this](const QString& account) { ShowMonthRecords(account); };
}

// Each call builds fresh closures over this window; the date is read from the picker when a child
// calls the hook, not when the hooks are built.
FinanceHooks TFormFinance::hooks()
{
    return {[this] { return financeDate(); }, [this] { RefreshFinance(); }};
}

QDate TFormFinance::financeDate() const
{
    return datePicker->date();
}

void TFormFinance::buildSideBar()
{
    sideBar = new QFrame(this);
    sideBar->setObjectName(u"Panel1"_s);
    sideBar->setFixedWidth(sideBarWidth);
    auto* column = new QVBoxLayout(sideBar);
    // Narrow side margins leave the finance date room beside its calendar button.
    column->setContentsMargins(2, 8, 2, 8);
    column->addWidget(caption(u"帐簿范围"_s, sideBar));
    bookPicture = new QLabel(sideBar);
    bookPicture->setObjectName(u"Image1"_s);
    bookPicture->setFixedSize(89, 89);
    bookPicture->setScaledContents(true);
    bookPicture->setCursor(Qt::PointingHandCursor);
    bookPicture->installEventFilter(this);
    column->addWidget(bookPicture);
    column->addSpacing(8);
    column->addWidget(caption(u"当前日期"_s, sideBar));
    // The picker starts on Clock::today() until the operator moves it.
    datePicker = new QDateEdit(Clock::today(), sideBar);
    datePicker->setObjectName(u"DateTimePicker1"_s);
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(u"yyyy-MM-dd"_s);
    column->addWidget(datePicker);
    auto* dayButtons = new QHBoxLayout;
    priorDayButton = sideButton(u"◀"_s, u"BitBtn1"_s, sideBar);
    nextDayButton = sideButton(u"▶"_s, u"BitBtn2"_s, sideBar);
    dayButtons->addWidget(priorDayButton);
    dayButtons->addWidget(nextDayButton);
    column->addLayout(dayButtons);
    column->addSpacing(8);
    column->addWidget(caption(u"录入操作"_s, sideBar));
    getButton = sideButton(u"收入"_s, u"ActionGet"_s, sideBar);
    payButton = sideButton(u"支出"_s, u"ActionPay"_s, sideBar);
    drawButton = sideButton(u"平调"_s, u"ActionDraw"_s, sideBar);
    column->addWidget(getButton);
    column->addWidget(payButton);
    column->addWidget(drawButton);
    column->addStretch(1);
    exitButton = sideButton(u"退出"_s, u"ActionCancel"_s, sideBar);
    column->addWidget(exitButton);

    // Loading suppresses the reload while showEvent restores its controls; any other date change,
    // typed, picked from the calendar or made by the day buttons, reloads every page.
    connect(datePicker, &QDateEdit::dateChanged, this, [this] {
        if (!Loading)
            RefreshFinance();
    });
    // The day buttons go through the picker, so their change reloads the pages through
    // dateChanged; QDate::addDays handles month and year boundaries.
    connect(priorDayButton, &QPushButton::clicked, this,
            [this] { datePicker->setDate(financeDate().addDays(-1)); });
    connect(nextDayButton, &QPushButton::clicked, this,
            [this] { datePicker->setDate(financeDate().addDays(1)); });
    connect(getButton, &QPushButton::clicked, this, &TFormFinance::ActionGetExecute);
    connect(payButton, &QPushButton::clicked, this, &TFormFinance::ActionPayExecute);
    connect(drawButton, &QPushButton::clicked, this, &TFormFinance::ActionDrawExecute);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormFinance::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    // TileShown is only set at the end of the first full showing, so the tiles, the book chooser
    // and the sort restore happen just once.
    if (TileShown) {
        RefreshFinance();
        return;
    }
    buildTiles();
    // Which book to work on is asked at the first showing; closing the
    // chooser keeps the book the options file holds.
    FormChose->exec();
    Loading = true;
    // Loading is raised around these index changes so that any handler checking it skips its
    // reload; the single RefreshFinance below then loads everything once.
    sortCombo->setCurrentIndex(SortChoiceFromText(readSetting(Setting::AccountSortMode), sortCombo->count()));
    directionCombo->setCurrentIndex(
        SortChoiceFromText(readSetting(Setting::AccountSortOrder), directionCombo->count()));
    Loading = false;
    // Each receivable and payable half starts on its first display choice.
    receivableHalf->displayButtons[0]->setChecked(true);
    payableHalf->displayButtons[0]->setChecked(true);
    // The report list starts with every record of the book.
    reportOpen = true;
    RefreshFinance();
    // Set after the refresh, so a later showing takes the short path and only refreshes.
    TileShown = true;
}

// Unlike FollowOtherDesks, this returns the tiles to the first page. The report list reloads only
// while reportOpen holds, so after a failed report load it stays empty until something calls
// LoadReportList directly.
void TFormFinance::RefreshFinance()
{
    AccountPage = 0;
    LoadAccountBook();
    RefreshAccountTiles();
    LoadJournal();
    if (reportOpen)
        LoadReportList();
    LoadGetPayLists(2);
}

void TFormFinance::LoadAccountBook()
{
    // The qualified call reaches the free function rather than this member of the same name; with
    // no picture returned, the current one stays.
    const std::optional<QString> picture = gw::LoadAccountBook();
    if (picture)
        bookPicture->setPixmap(QPixmap(globals().AppDir + *picture));
}

void TFormFinance::openNewMoneyRecord(const QString& kind)
{
    // A new record has no key yet, so 0 is passed as the record index.
    if (openMoneyRecord)
        openMoneyRecord(u"新增"_s, kind, 0);
    else
        notYet(kind);
}

void TFormFinance::ActionGetExecute()
{
    openNewMoneyRecord(u"财务收入"_s);
}

void TFormFinance::ActionPayExecute()
{
    openNewMoneyRecord(u"财务支出"_s);
}

void TFormFinance::ActionDrawExecute()
{
    // Across both books a transfer could not tell which book it leaves.
    if (readSetting(Setting::AccountType, u"1"_s) == QString::fromUtf16(BothBooks)) {
        messages().information(u"为免出现平调错误，在“所有帐户”状态下不提供平调功能！"_s);
        return;
    }
    FormDraw->exec();
}

void TFormFinance::ChooseBookExecute()
{
    // Unlike the first showing, which ignores the chooser's result, this reloads only when the
    // chooser is accepted.
    if (FormChose->exec() == QDialog::Accepted)
        RefreshFinance();
}

void TFormFinance::ToggleSideBar()
{
    // Folding sets the width to 0 and also hides the bar, so either test finds it folded; the
    // toggle picture swaps between LeftBar and RightBar to match.
    if (sideBar->width() < 1 || sideBar->isHidden()) {
        sideBar->setFixedWidth(sideBarWidth);
        sideBar->show();
        sideBarToggle->setPixmap(QPixmap(globals().AppDir + u"Res/LeftBar.bmp"_s));
    } else {
        sideBar->setFixedWidth(0);
        sideBar->hide();
        sideBarToggle->setPixmap(QPixmap(globals().AppDir + u"Res/RightBar.bmp"_s));
    }
}

void TFormFinance::notYet(const QString& action)
{
    messages().information(u"“%1”功能尚未开放，敬请期待"_s.arg(action));
}

} // namespace gw
