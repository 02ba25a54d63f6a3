#include "Accounts.h"
#include "ChangeNotices.h"
#include "ChoseForm.h"
#include "Database.h"
#include "DateText.h"
#include "FinanceForm.h"
#include "MainForm.h"
#include "ModalHelper.h"
#include "MoneyGrid.h"
#include "Query.h"
#include "RoomDashboard.h"
#include "RoomTile.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"
#include "Transaction.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

void exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    QString error;
    QVERIFY2(runQuery(query, SqlText(sql, values), &error), qPrintable(error));
}

} // namespace

// The main window following what another desk on the same database does:
// the tiles and the open finance window reload where the operator left them,
// without a message, and on PostgreSQL they do so by themselves.
class OtherDesksTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dashboardKeepsPageHighlightAndRunningTimes();
    void failedReloadShowsNoMessage();
    void financeWindowKeepsItsPageAndSelection();
    void tilesFollowACheckoutOnTheSecondDesk();
    void tilesFollowAgainAfterTheServerDroppedTheSession();
    void tilesCatchUpWithWhatHappenedWhileTheSessionWasGone();

private:
    void startWindow();
    // Checks a room out the way a desk does: room idle, a bill and its income.
    void checkOutOnSecondDesk(int room, const QString& serial);
    int account(const QString& name);
    void money(QSqlDatabase db, int account, double sum);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormMain> form;
    QSqlDatabase secondDesk;
    RoomDashboard* board = nullptr;
    // Whole seconds, as the database stores them.
    const QDateTime now{QDate(2026, 12, 12), QTime(15, 30, 0)};
};

void OtherDesksTest::init()
{
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    clock = std::make_unique<FakeClock>(now);
    secondDesk = program->connectSecondDesk(u"secondDesk"_s);
    QVERIFY(secondDesk.isOpen());
}

void OtherDesksTest::cleanup()
{
    form.reset();
    secondDesk = {};
    clock.reset();
    messages.reset();
    program.reset();
}

void OtherDesksTest::startWindow()
{
    // The automatic copy at start-up is no part of what is tested here.
    QVERIFY(writeSetting(Setting::AutoBackup, QString::fromUtf16(option::AutoBackupOff)));
    // The window opens the database the options name, as the program does.
    if (onPostgres()) {
        QVERIFY(writeSetting(Setting::DatabaseEngine, QString::fromUtf16(option::EnginePostgres)));
        QVERIFY(writeSetting(Setting::DatabaseConnection, program->databaseTarget().location));
    }
    form = std::make_unique<TFormMain>(program->appDir());
    form->show();
    form->FirstShow();
    QVERIFY(form->Ready);
    board = form->dashboard();
}

void OtherDesksTest::checkOutOnSecondDesk(int room, const QString& serial)
{
    Transaction transaction(secondDesk);
    exec(secondDesk, u"Update Room Set RoomState = '空闲', RoomBeginTime = Null, RoomEndTime = Null Where RoomIndex = ?"_s,
         {room});
    exec(secondDesk, u"Insert Into Bill (BillSerial, BillRoomName, BillTotalCost) Values (?, 'A', 40)"_s, {serial});
    exec(secondDesk, u"Insert Into MoneyTable (MoneyKind, MoneySum, MoneyIn) Values ('财务收入', 40, 40)"_s);
    QVERIFY(transaction.commit());
}

int OtherDesksTest::account(const QString& name)
{
    QString error;
    if (AddAccount({name, account::Bank, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void OtherDesksTest::money(QSqlDatabase db, int accountIndex, double sum)
{
    exec(db,
         u"Insert Into MoneyTable (MoneyKind, MoneyAccount, MoneyCreateTime, MoneyIn, MoneyOut, MoneySum, MoneyReason)"
         " Values ('财务收入', ?, ?, ?, 0, ?, '收入')"_s,
         {accountIndex, toDbText(now), sum, sum});
}

void OtherDesksTest::dashboardKeepsPageHighlightAndRunningTimes()
{
    // Twenty rooms: the small layout shows 18, the rest on the second page.
    for (int i = 1; i <= 18; ++i)
        addRoom(u"A%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"空闲"_s);
    const int running = addRoom(u"B01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-1800), now.addSecs(3600));
    const int leaving = addRoom(u"B02"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-1800), now.addSecs(600));
    startWindow();
    board->nextButton()->click();
    QCOMPARE(board->roomPage(), 1);
    form->Timer1Timer();
    QCOMPARE(board->tile(0)->timeText(), u"01:00:00"_s);
    QCOMPARE(board->tile(1)->timeText(), u"00:10:00"_s);
    board->HighlightTile(0);

    checkOutOnSecondDesk(leaving, u"261212001"_s);
    exec(secondDesk, u"Update Room Set RoomName = 'A01号' Where RoomName = 'A01'"_s);
    form->FollowOtherDesks();

    QCOMPARE(board->roomPage(), 1);
    QCOMPARE(board->tile(1)->name(), u"B02"_s);
    QCOMPARE(board->tile(1)->picture(), TilePicture::Idle);
    QCOMPARE(board->tile(1)->timeText(), u"空闲"_s);
    QCOMPARE(board->tile(1)->data.roomIndex, leaving);
    // The room still running keeps its time instead of blinking "占用" until the next tick.
    QCOMPARE(board->tile(0)->data.roomIndex, running);
    QCOMPARE(board->tile(0)->timeText(), u"01:00:00"_s);
    QVERIFY(board->tile(0)->isHighlighted());
    QVERIFY(board->priorButton()->isEnabled());
    QCOMPARE(board->counter(0)->text(), u"空闲：19"_s);
    QCOMPARE(board->counter(2)->text(), u"占用：1"_s);
    QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'|')));
    // A name changed elsewhere shows on its page too.
    board->priorButton()->click();
    QCOMPARE(board->tile(0)->name(), u"A01号"_s);
}

void OtherDesksTest::failedReloadShowsNoMessage()
{
    addRoom(u"A01"_s, u"空闲"_s);
    startWindow();
    // A reload the operator asked for says it failed; one nobody asked for keeps quiet.
    // Statements that change tables cannot be prepared on every engine.
    QVERIFY(QSqlQuery(secondDesk).exec(u"Alter Table Room Rename To RoomAway"_s));
    form->FollowOtherDesks();
    QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'|')));
    QCOMPARE(board->tile(0)->name(), u"A01"_s);
    board->RefreshRooms();
    QCOMPARE(messages->texts(), QStringList{u"刷新房间时出错"_s});
}

void OtherDesksTest::financeWindowKeepsItsPageAndSelection()
{
    exec(Database::connection(), u"Delete From Account Where AccountIndex = 2"_s);
    QList<int> accounts;
    for (int i = 0; i < 16; ++i)
        accounts << account(u"帐户%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')));
    money(Database::connection(), accounts[15], 10);
    money(Database::connection(), accounts[0], 20);
    startWindow();
    TFormFinance* finance = form->financeForm();
    whenModal<TFormChose>([](TFormChose* chose) { chose->Choose(u"1"_s); });
    finance->show();
    QVERIFY(finance->TileShown);
    finance->nextPageButton->click();
    QCOMPARE(finance->AccountPage, 1);
    QCOMPARE(finance->tiles[0].moneyLabel->text(), u"10 元"_s);
    QCOMPARE(finance->journalGrid->model()->rowCount(), 2);
    finance->journalGrid->selectRow(1);
    const int selected = finance->journalGrid->currentRow()->value(u"MoneyIndex"_s).toInt();

    money(secondDesk, accounts[15], 5);
    form->FollowOtherDesks();

    QCOMPARE(finance->AccountPage, 1);
    QCOMPARE(finance->tiles[0].nameLabel->text(), u"帐户16"_s);
    QCOMPARE(finance->tiles[0].moneyLabel->text(), u"15 元"_s);
    QCOMPARE(finance->journalGrid->model()->rowCount(), 3);
    QCOMPARE(finance->journalGrid->footer(0), u"3条"_s);
    QVERIFY(finance->journalGrid->currentRow());
    QCOMPARE(finance->journalGrid->currentRow()->value(u"MoneyIndex"_s).toInt(), selected);
    QCOMPARE(finance->reportGrid->footer(0), u"3条"_s);
    QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'|')));
    finance->hide();
}

void OtherDesksTest::tilesFollowACheckoutOnTheSecondDesk()
{
    if (!onPostgres())
        QSKIP("one desk per SQLite file: nothing to follow");
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-1800), now.addSecs(600));
    startWindow();
    QVERIFY(form->changeListener()->isListening());
    QCOMPARE(board->tile(0)->picture(), TilePicture::Occupied);
    checkOutOnSecondDesk(room, u"261212001"_s);
    // Nothing but the event loop runs: the notice alone brings the change.
    QTRY_COMPARE(board->tile(0)->picture(), TilePicture::Idle);
    QCOMPARE(board->tile(0)->timeText(), u"空闲"_s);
    QCOMPARE(board->counter(0)->text(), u"空闲：1"_s);
    QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(u'|')));
}

// The server restarted (here: it ended this desk's session) while the desk
// sat at the dashboard: once the server is back, another desk's checkout
// shows here again without the operator doing anything.
void OtherDesksTest::tilesFollowAgainAfterTheServerDroppedTheSession()
{
    if (!onPostgres())
        QSKIP("one desk per SQLite file: nothing to follow");
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-1800), now.addSecs(600));
    startWindow();
    QVERIFY(form->changeListener()->isListening());
    const QVariant pid = dropProgramSession(secondDesk);
    QVERIFY(pid.isValid());
    checkOutOnSecondDesk(room, u"261212001"_s);
    // Nothing but the event loop runs (the timer ticks every second).
    QTRY_COMPARE_WITH_TIMEOUT(board->tile(0)->picture(), TilePicture::Idle, 20000);
}

// Another desk checked a room out while this desk's session was gone; this
// desk's next statement connects again, and the tiles then show the checkout
// although its notice went to the old session.
void OtherDesksTest::tilesCatchUpWithWhatHappenedWhileTheSessionWasGone()
{
    if (!onPostgres())
        QSKIP("one desk per SQLite file: nothing to follow");
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-1800), now.addSecs(600));
    startWindow();
    QVERIFY(form->changeListener()->isListening());
    const QVariant pid = dropProgramSession(secondDesk);
    QVERIFY(pid.isValid());
    checkOutOnSecondDesk(room, u"261212001"_s);
    // The desk's next read (a window opened, a look-up) makes a new session.
    QCOMPARE(scalar(u"Select RoomName From Room Where RoomIndex = ?"_s, {room}).toString(), u"A01"_s);
    QVERIFY(scalar(u"Select pg_backend_pid()"_s) != pid);
    QTRY_COMPARE_WITH_TIMEOUT(board->tile(0)->picture(), TilePicture::Idle, 20000);
}

QTEST_MAIN(OtherDesksTest)
#include "OtherDesksTest.moc"
