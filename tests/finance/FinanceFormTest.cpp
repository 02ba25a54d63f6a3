/*
 * Drives the finance window offscreen against a fresh test database and checks its labels, tiles,
 * grids and hand-overs after each user step. Each case adds accounts and money records through the
 * helpers, then opens the window with showWithBook, which answers the book chooser of the first
 * showing. Dialogs the window opens are answered by whenModal callbacks registered before the
 * click that opens them. The fake clock from init pins the window's day, and init and cleanup
 * rebuild everything around each case.
 */
#include "FinanceForm.h"
#include "AccountBook.h"
#include "AccountForm2.h"
#include "Accounts.h"
#include "ChoseForm.h"
#include "Database.h"
#include "DateText.h"
#include "DrawForm.h"
#include "Globals.h"
#include "IniFile.h"
#include "ModalHelper.h"
#include "MoneyGrid.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The finance window offscreen: the first showing with its book choice, the
// tiles and their paging, a transfer through the side bar, hover, the
// journal's edit hand-over and the grids' column widths.
class FinanceFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstShowingAsksForTheBookAndFillsThePages();
    void markupInANameShowsAsText();
    void pagingThroughSixteenAccounts();
    void transferThroughTheSideBar();
    void transferRefusedForBothBooks();
    void hoverHighlightsOneTile();
    void journalHandsTheRecordOver();
    void dayButtonsMoveTheFinanceDate();
    void columnWidthsAndFittedWidth();
    void monthRecordsOfAnAccount();
    void reportListFetchesAsTheGridScrolls();
    void tileClickOpensTheAccountActions();
    void bookWithoutAccountsShowsThePicture();
    void negativeSumsPaintRed();
    void sideBarFoldsAwayAndBack();

private:
    int account(const QString& name, int type, double base = 0);
    void money(int account, double sum, const QDate& on, const QString& remark = {});
    void showWithBook(const QString& book);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormFinance> form;
    // Fixed day that init hands to the fake clock, so day and month figures never depend on the
    // real date.
    const QDate today{2026, 12, 11};
};

void FinanceFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // A new database comes with a cash account; each case sets up its own.
    QSqlQuery(Database::connection()).exec(u"Delete From Account Where AccountIndex = 2"_s);
    program->copyProgramFiles();
    messages = std::make_unique<ScriptedMessages>();
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(9, 30)));
    // Built after the fake clock and the message script, so the window sees both from construction
    // on.
    form = std::make_unique<TFormFinance>();
}

void FinanceFormTest::cleanup()
{
    // Torn down in the reverse order of init: the window goes before the clock, messages and
    // database it relies on.
    form.reset();
    clock.reset();
    messages.reset();
    program.reset();
}

int FinanceFormTest::account(const QString& name, int type, double base)
{
    QString error;
    // qFatal stops the whole run when an account cannot be saved, since every later check in the
    // case would rest on it.
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    // Looks the new index up by name, so account names within one case must be distinct.
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void FinanceFormTest::money(int accountIndex, double sum, const QDate& on, const QString& remark)
{
    QString error;
    // The sign of sum picks the record kind and which of the in and out columns holds the amount;
    // the remark is empty unless given.
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyCreateTime"_s, toDbText(on)},
                   {u"MoneyIn"_s, sum >= 0 ? sum : 0.0},
                   {u"MoneyOut"_s, sum < 0 ? -sum : 0.0},
                   {u"MoneySum"_s, sum},
                   {u"MoneyReason"_s, u"收入"_s},
                   {u"MoneyRemark"_s, remark}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

// The first showing asks for the book; the test answers with `book`.
void FinanceFormTest::showWithBook(const QString& book)
{
    // Registered before show, as the chooser comes up modally while the window is first shown.
    whenModal<TFormChose>([book](TFormChose* chose) { chose->Choose(book); });
    form->show();
}

// An account named with markup drew large and red on its tile: a name is
// shown as the text it is, on the tile and in the account's action window.
void FinanceFormTest::markupInANameShowsAsText()
{
    const QString name = u"<b><font color=red size=6>工行</font></b>"_s;
    account(name, account::Bank, 100);
    showWithBook(u"1"_s);
    QCOMPARE(form->tiles[0].nameLabel->text(), name);
    // Every label on the tile, not only the name, must take plain text.
    for (const QLabel* label : form->tiles[0].panel->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);

    // The action window is shown directly, with markup in both its name and its balance text.
    TFormAccount2 actions;
    actions.TileName = name;
    actions.BalanceText = u"<i>100</i> 元"_s;
    actions.show();
    for (const QLabel* label : {actions.nameLabel, actions.balanceLabel})
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(actions.nameLabel->text(), name);
}

void FinanceFormTest::firstShowingAsksForTheBookAndFillsThePages()
{
    // Sort keys that are no whole numbers fall back instead of stopping the window.
    QVERIFY(writeSetting(Setting::AccountSortMode, u"按名称"_s));
    // 1.0 is no whole number, so the order combo falls back to index 0 just as the name mode does.
    QVERIFY(writeSetting(Setting::AccountSortOrder, u"1.0"_s));
    const int bank = account(u"工行"_s, account::Bank, 100);
    account(u"现金"_s, account::Cash, 5);
    money(bank, 0.1, today);
    money(bank, 0.2, today);
    // Forty days back lies outside both the day and the month: it lowers the opening to 100 - 0.31
    // = 99.69 but leaves the month figure at 0.1 + 0.2 = 0.3.
    money(bank, -0.31, today.addDays(-40));
    showWithBook(u"1"_s);
    QVERIFY(form->TileShown);
    // The answered book is stored as the account type setting.
    QCOMPARE(readSetting(Setting::AccountType), u"1"_s);
    QCOMPARE(form->sortCombo->currentIndex(), 0);
    QCOMPARE(form->directionCombo->currentIndex(), 0);
    QCOMPARE(form->financeDate(), today);
    QVERIFY(!form->tiles[0].panel->isHidden());
    // The cash account is not in book 1, so only one tile shows.
    QVERIFY(form->tiles[1].panel->isHidden());
    QCOMPARE(form->tiles[0].nameLabel->text(), u"工行"_s);
    QCOMPARE(form->tiles[0].typeLabel->text(), u"银行帐"_s);
    // Balance 100 + 0.1 + 0.2 - 0.31 = 99.99.
    QCOMPARE(form->tiles[0].moneyLabel->text(), u"99.99 元"_s);
    QCOMPARE(form->tiles[0].monthLabel->text(), u"0.3 元"_s);
    QCOMPARE(form->tiles[0].iconFile, u"Res/Yellow+.ico"_s);
    QCOMPARE(form->tiles[0].nameLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(form->emptyBookPicture->isHidden());
    QVERIFY(!form->nextPageButton->isEnabled());
    QVERIFY(!form->priorPageButton->isEnabled());
    QCOMPARE(form->accountSumLabel->text(), u"总金额：99.99 元"_s);
    QCOMPARE(form->openingLabel->text(), u"上日结余：99.69 元"_s);
    QCOMPARE(form->closingLabel->text(), u"本日结余：99.99 元"_s);
    QCOMPARE(form->incomeLabel->text(), u"共 2 笔～0.3 元"_s);
    QCOMPARE(form->expenseLabel->text(), u"共 0 笔～0 元"_s);
    QCOMPARE(form->journalGrid->model()->rowCount(), 2);
    QCOMPARE(form->journalGrid->footer(0), u"2条"_s);
    QCOMPARE(form->journalGrid->footer(7), u"0.30"_s);
    // The report list starts with every record of the book.
    QVERIFY(form->reportOpen);
    QCOMPARE(form->reportGrid->footer(0), u"3条"_s);
    // The report list holds all three records: 0.1 + 0.2 - 0.31 = -0.01, with the 0.31 in the out
    // column 6.
    QCOMPARE(form->reportGrid->footer(7), u"-0.01"_s);
    QCOMPARE(form->reportGrid->footer(6), u"0.31"_s);
    QVERIFY(messages->shown.isEmpty());
}

void FinanceFormTest::pagingThroughSixteenAccounts()
{
    for (int i = 0; i < 16; ++i)
        account(u"帐户%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')), account::Bank);
    showWithBook(u"1"_s);
    QVERIFY(form->nextPageButton->isEnabled());
    QVERIFY(!form->priorPageButton->isEnabled());
    // The fifteenth tile still shows on the first page, so the sixteenth account spills onto page
    // 1 alone.
    QVERIFY(!form->tiles[14].panel->isHidden());
    form->nextPageButton->click();
    QCOMPARE(form->AccountPage, 1);
    QCOMPARE(form->tiles[0].nameLabel->text(), u"帐户16"_s);
    QVERIFY(!form->tiles[0].panel->isHidden());
    for (int i = 1; i < TilesPerPage; ++i)
        QVERIFY(form->tiles[i].panel->isHidden());
    QVERIFY(!form->nextPageButton->isEnabled());
    QVERIFY(form->priorPageButton->isEnabled());

    // A new order is kept in the options file and keeps the page.
    form->directionCombo->setCurrentIndex(1);
    QCOMPARE(readSetting(Setting::AccountSortOrder), u"1"_s);
    QCOMPARE(form->AccountPage, 1);
    // Reversed, the list runs from 16 down to 01, so the page kept at 1 now holds 帐户01 alone and
    // page 0 ends at 帐户02.
    QCOMPARE(form->tiles[0].nameLabel->text(), u"帐户01"_s);
    form->priorPageButton->click();
    QCOMPARE(form->tiles[0].nameLabel->text(), u"帐户16"_s);
    QCOMPARE(form->tiles[14].nameLabel->text(), u"帐户02"_s);
}

void FinanceFormTest::transferThroughTheSideBar()
{
    account(u"工行"_s, account::Bank, 100);
    account(u"农行"_s, account::Bank);
    showWithBook(u"1"_s);
    QCOMPARE(form->tiles[0].moneyLabel->text(), u"100 元"_s);
    whenModal<TFormDraw>([](TFormDraw* draw) {
        // Moves the whole 100 of the first bank into the second.
        draw->sourceCombo->setCurrentIndex(draw->sourceCombo->findText(u"工行"_s));
        draw->destinationCombo->setCurrentIndex(draw->destinationCombo->findText(u"农行"_s));
        draw->amountEdit->setText(u"100"_s);
        draw->confirmButton->click();
    });
    form->drawButton->click();
    QCOMPARE(messages->texts(), QStringList{u"平调成功"_s});
    // The transfer window reloaded every page through RefreshFinance.
    QCOMPARE(form->tiles[0].moneyLabel->text(), u"0 元"_s);
    QCOMPARE(form->tiles[0].iconFile, u"Res/Money0.ico"_s);
    QCOMPARE(form->tiles[1].moneyLabel->text(), u"100 元"_s);
    QCOMPARE(form->tiles[1].iconFile, u"Res/Yellow+.ico"_s);
    // The transfer leaves two records and both lists show them.
    QCOMPARE(form->journalGrid->footer(0), u"2条"_s);
    QCOMPARE(form->reportGrid->footer(0), u"2条"_s);
    // Within one book a transfer is neither income nor expense of the day.
    QCOMPARE(form->incomeLabel->text(), u"共 0 笔～0 元"_s);
    QCOMPARE(form->expenseLabel->text(), u"共 0 笔～0 元"_s);
    // The book's total is unchanged: 0 + 100 = 100.
    QCOMPARE(form->closingLabel->text(), u"本日结余：100 元"_s);
}

void FinanceFormTest::transferRefusedForBothBooks()
{
    account(u"工行"_s, account::Bank, 100);
    // Transfers are refused for book 5 before the transfer dialog can open.
    showWithBook(u"5"_s);
    bool opened = false;
    whenModal<TFormDraw>([&opened](TFormDraw* draw) {
        opened = true;
        draw->reject();
    });
    form->drawButton->click();
    QCOMPARE(messages->texts(), QStringList{u"为免出现平调错误，在“所有帐户”状态下不提供平调功能！"_s});
    // Gives a queued dialog time to come up, so opened would catch it.
    QTest::qWait(50);
    QVERIFY(!opened);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

void FinanceFormTest::hoverHighlightsOneTile()
{
    account(u"工行"_s, account::Bank);
    account(u"农行"_s, account::Bank);
    showWithBook(u"1"_s);
    // Colour a hovered tile takes; the page's button colour is the face of an unhovered tile.
    const QColor sky(166, 202, 240);
    const QColor face = form->accountPage->palette().color(QPalette::Button);
    auto moveOver = [](QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    };
    // Moving over a label inside a tile highlights that tile's panel and no other.
    moveOver(form->tiles[1].moneyLabel);
    QCOMPARE(form->tiles[1].panel->palette().color(QPalette::Window), sky);
    QCOMPARE(form->tiles[0].panel->palette().color(QPalette::Window), face);
    moveOver(form->tiles[0].panel);
    QCOMPARE(form->tiles[0].panel->palette().color(QPalette::Window), sky);
    QCOMPARE(form->tiles[1].panel->palette().color(QPalette::Window), face);
    // Moving onto the page between tiles clears every highlight.
    moveOver(form->accountPage);
    QCOMPARE(form->tiles[0].panel->palette().color(QPalette::Window), face);
    QCOMPARE(form->tiles[1].panel->palette().color(QPalette::Window), face);
}

void FinanceFormTest::journalHandsTheRecordOver()
{
    const int bank = account(u"工行"_s, account::Bank, 100);
    showWithBook(u"1"_s);
    // With no record selected the edit button only shows a message.
    form->editMoneyButton->click();
    QCOMPARE(messages->texts(), QStringList{u"请先选中要修改的记录"_s});
    messages->clear();

    money(bank, 10, today);
    money(bank, -4, today);
    form->RefreshFinance();
    QStringList handed;
    // Stands in for the entry window: it records what it is handed, reloads the pages and reports
    // success.
    form->openMoneyRecord = [&](const QString& mode, const QString& kind, int recordIndex) {
        handed << mode + u'/' + kind + u'/' + QString::number(recordIndex);
        // The entry window saves and reloads the finance pages itself.
        form->RefreshFinance();
        return true;
    };
    // Row 1 of the journal holds record 2, the expense of 4.
    form->journalGrid->selectRow(1);
    form->editMoneyButton->click();
    QCOMPARE(handed, QStringList{u"修改/财务支出/2"_s});
    // The selection comes back to record 2 after the reload done inside the callback.
    QCOMPARE(form->journalGrid->currentRow()->value(u"MoneyIndex"_s).toInt(), 2);
    QVERIFY(messages->shown.isEmpty());

    form->reportGrid->selectRow(0);
    emit form->reportGrid->rowDoubleClicked();
    QCOMPARE(handed.last(), u"修改/财务收入/1"_s);
    QCOMPARE(form->reportGrid->currentRow()->value(u"MoneyIndex"_s).toInt(), 1);

    // The side bar's buttons hand over a new record of their kind.
    form->openMoneyRecord = [&](const QString& mode, const QString& kind, int recordIndex) {
        handed << mode + u'/' + kind + u'/' + QString::number(recordIndex);
        return false;
    };
    form->getButton->click();
    form->payButton->click();
    // New records are handed over with index 0 and the kind of the button pressed.
    QCOMPARE(handed.mid(2), (QStringList{u"新增/财务收入/0"_s, u"新增/财务支出/0"_s}));
}

void FinanceFormTest::dayButtonsMoveTheFinanceDate()
{
    const int bank = account(u"工行"_s, account::Bank);
    // A record dated tomorrow stays out of today's income and out of today's tile balance.
    money(bank, 7, today.addDays(1));
    showWithBook(u"1"_s);
    QCOMPARE(form->incomeLabel->text(), u"共 0 笔～0 元"_s);
    QCOMPARE(form->tiles[0].moneyLabel->text(), u"0 元"_s);
    form->nextDayButton->click();
    QCOMPARE(form->financeDate(), today.addDays(1));
    QCOMPARE(form->incomeLabel->text(), u"共 1 笔～7 元"_s);
    // Tile balances follow the window's day: the 7 counts once that day is reached.
    QCOMPARE(form->tiles[0].moneyLabel->text(), u"7 元"_s);
    form->priorDayButton->click();
    form->priorDayButton->click();
    QCOMPARE(form->financeDate(), today.addDays(-1));
    // Two steps back from tomorrow is yesterday, before any record: 0 opening and an empty
    // journal.
    QCOMPARE(form->openingLabel->text(), u"上日结余：0 元"_s);
    QCOMPARE(form->journalGrid->footer(0), u"0条"_s);
}

void FinanceFormTest::columnWidthsAndFittedWidth()
{
    // Stores width 200 for the journal's remark column; the report section's entry is not a
    // number.
    QVERIFY(WriteIniValue(u"日记帐簿"_s, u"MoneyRemark"_s, u"200"_s, globals().IniPath));
    QVERIFY(WriteIniValue(u"报表中心"_s, u"MoneyUser"_s, u"宽"_s, globals().IniPath));
    const int bank = account(u"工行"_s, account::Bank);
    money(bank, -1, today, QString(60, u'备'));
    showWithBook(u"1"_s);
    QCOMPARE(form->journalGrid->view()->columnWidth(12), 200);
    // The report columns keep 128 and 112, untouched by the entry that is not a number.
    QCOMPARE(form->reportGrid->view()->columnWidth(12), 128);
    QCOMPARE(form->reportGrid->view()->columnWidth(4), 112);

    // Page 3 shows the report grid, which needs a size to lay out and paint.
    form->pages->setCurrentIndex(3);
    form->resize(1000, 600);
    form->reportGrid->grab(); // paints the cells, which measures their texts
    const int fitted = form->reportGrid->fittedWidth(12);
    // Sixty characters of remark are wider than the 128 default.
    QVERIFY(fitted > 128);
    emit form->reportGrid->view()->horizontalHeader()->sectionClicked(12);
    // A title click widens the column to its fitted width.
    QCOMPARE(form->reportGrid->view()->columnWidth(12), fitted);
    // A title click never narrows a column.
    form->reportGrid->view()->setColumnWidth(12, fitted + 50);
    emit form->reportGrid->view()->horizontalHeader()->sectionClicked(12);
    QCOMPARE(form->reportGrid->view()->columnWidth(12), fitted + 50);
}

void FinanceFormTest::monthRecordsOfAnAccount()
{
    const int bank = account(u"工行"_s, account::Bank);
    const int other = account(u"农行"_s, account::Bank);
    money(bank, 1, today);
    // Dec 31 still lies in the month, while Nov 30 and the other bank's record do not: 1 + 2 =
    // 3.00 over two rows.
    money(bank, 2, QDate(2026, 12, 31));
    money(bank, 3, QDate(2026, 11, 30));
    money(other, 4, today);
    showWithBook(u"1"_s);
    form->ShowMonthRecords(u"工行"_s);
    // The month view switches to the report page.
    QCOMPARE(form->pages->currentIndex(), 3);
    QCOMPARE(form->reportGrid->footer(0), u"2条"_s);
    QCOMPARE(form->reportGrid->footer(7), u"3.00"_s);
}

void FinanceFormTest::reportListFetchesAsTheGridScrolls()
{
    const int bank = account(u"工行"_s, account::Bank);
    for (int i = 0; i < 250; ++i)
        money(bank, 0.01, today.addDays(-i));
    showWithBook(u"1"_s);
    // The footer counts and sums the whole list while only its first rows are read.
    QCOMPARE(form->reportGrid->footer(0), u"250条"_s);
    // 250 × 0.01 = 2.50.
    QCOMPARE(form->reportGrid->footer(7), u"2.50"_s);
    QVERIFY(form->reportGrid->model()->rowCount() < 250);
    QVERIFY(form->reportGrid->model()->canFetchMore({}));
    form->reportGrid->model()->fetchAll();
    // fetchAll reads the remaining rows.
    QCOMPARE(form->reportGrid->model()->rowCount(), 250);
    // Ordered by time: the oldest record first.
    QCOMPARE(form->reportGrid->model()->rows().first().value(u"MoneyCreateTime"_s).toString(),
             today.addDays(-249).toString(Qt::ISODate));
}

void FinanceFormTest::tileClickOpensTheAccountActions()
{
    account(u"工行"_s, account::Bank, 12.5);
    showWithBook(u"1"_s);
    QStringList seen;
    whenModal<TFormAccount2>([&seen](TFormAccount2* actions) {
        // Records the name and balance text the tile passes to the action window.
        seen << actions->TileName << actions->BalanceText;
        actions->reject();
    });
    QTest::mouseClick(form->tiles[0].nameLabel, Qt::LeftButton);
    QCOMPARE(seen, (QStringList{u"工行"_s, u"12.5 元"_s}));
}

void FinanceFormTest::bookWithoutAccountsShowsThePicture()
{
    account(u"工行"_s, account::Bank);
    // Book 2 holds none of the accounts, so no tile shows and the empty-book picture does.
    showWithBook(u"2"_s);
    QVERIFY(!form->emptyBookPicture->isHidden());
    for (const auto& tile : form->tiles)
        QVERIFY(tile.panel->isHidden());
    QVERIFY(!form->nextPageButton->isEnabled());
    QVERIFY(!form->priorPageButton->isEnabled());
    QCOMPARE(form->accountSumLabel->text(), u"总金额：0 元"_s);
}

void FinanceFormTest::negativeSumsPaintRed()
{
    const int bank = account(u"工行"_s, account::Bank, 10);
    money(bank, -0.5, today);
    money(bank, -0.6, today);
    money(bank, 3, today);
    showWithBook(u"1"_s);
    MoneyGrid* grid = form->journalGrid;
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->textColour(grid->model()->index(0, MoneyGrid::SumColumn)), QColor(Qt::black));
    QCOMPARE(grid->textColour(grid->model()->index(1, MoneyGrid::SumColumn)), QColor(Qt::red));
    QCOMPARE(grid->textColour(grid->model()->index(2, MoneyGrid::SumColumn)), QColor(Qt::black));
    // Only the sum column is coloured; the expense footer keeps its fixed red.
    QCOMPARE(grid->textColour(grid->model()->index(1, 6)), QColor(Qt::black));
    // Footer 7 sums all three records: 3 - 0.5 - 0.6 = 1.90.
    QCOMPARE(grid->footer(7), u"1.90"_s);
}

void FinanceFormTest::sideBarFoldsAwayAndBack()
{
    showWithBook(u"1"_s);
    QVERIFY(!form->sideBar->isHidden());
    QTest::mouseClick(form->sideBarToggle, Qt::LeftButton);
    QVERIFY(form->sideBar->isHidden());
    QTest::mouseClick(form->sideBarToggle, Qt::LeftButton);
    QVERIFY(!form->sideBar->isHidden());
    // Unfolding brings the bar back at a width of 97.
    QCOMPARE(form->sideBar->width(), 97);
}

QTEST_MAIN(FinanceFormTest)
#include "FinanceFormTest.moc"
