/*
 * Tests the check the write functions make against a SeenRoom, the room as this desk last read it.
 * Each test reads the room through seen, makes the competing write either in raw SQL or through a
 * call without a SeenRoom, and then calls the write with the earlier snapshot, checking the
 * outcome and every stored row it could have touched. Further tests cover cost entries whose bill
 * changed after they were listed, money serials proposed before a checkout took them, and a
 * checkout after the server ended the session. init gives each test a fresh database, so every
 * counted row comes from that test.
 */
#include "Checkout.h"
#include "CostEntries.h"
#include "Database.h"
#include "MoneyRecords.h"
#include "Query.h"
#include "RoomGuard.h"
#include "RoomStates.h"
#include "RoomTasks.h"
#include "Serials.h"
#include "TestProgram.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// A desk's write after another desk changed the room since this desk read it:
// nothing of it lands, and the outcome says why. "Another desk" is a write on
// the same database between this desk's read and its write.
class OtherDeskTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startRefusedWhenTheRoomChangedState_data();
    void startRefusedWhenTheRoomChangedState();
    void adjustHoldsAfterTheTimerMarkedOvertime();
    void adjustRefusedAfterAnotherDeskMovedTheEnd();
    void checkoutRefusedAfterAnotherDeskCheckedOut_data();
    void checkoutRefusedAfterAnotherDeskCheckedOut();
    void endRefusedAfterAnotherDeskCheckedOut();
    void consumptionOnlyWhileTheSeenTaskRuns();
    void consumptionAddedMeanwhileIsNotBilledUncharged();
    void openEntryBilledMeanwhileIsLeftAlone_data();
    void openEntryBilledMeanwhileIsLeftAlone();
    void entryWithoutABillIsEditedAndDeleted_data();
    void entryWithoutABillIsEditedAndDeleted();
    void proposedMoneySerialDrawnAgainWhenTaken();
    void typedMoneySerialKeptEvenWhenTaken();
    void checkoutAfterTheSessionWasDroppedLandsOnce();

private:
    SeenRoom seen(int room);
    int runningRoom();
    TaskInput task(const QString& customer, const QDateTime& taskEnd) const;
    QString roomText(int room);

    std::unique_ptr<TestProgram> program;
    // Checkout time, ten minutes and five seconds past end.
    const QDateTime now{QDate(2026, 12, 11), QTime(12, 40, 5)};
    // Times of the task runningRoom creates.
    const QDateTime begin{QDate(2026, 12, 11), QTime(10, 0)};
    const QDateTime end{QDate(2026, 12, 11), QTime(12, 30)};
};

void OtherDeskTest::init()
{
    program = std::make_unique<TestProgram>();
    // A new database per test, so serials restart at the day's first and counts start from the
    // rows the test adds.
    program->createAndOpenDatabase();
}

void OtherDeskTest::cleanup()
{
    program.reset();
}

// Reads the stored room and snapshots it with SeenRoom::of. A read failure or a missing room
// aborts the whole run through qFatal, because no test below can go on without its snapshot.
SeenRoom OtherDeskTest::seen(int room)
{
    std::optional<RoomRecord> record;
    QString error;
    if (!LoadRoom(room, &record, &error) || !record)
        qFatal("room %d not read: %s", room, qPrintable(error));
    return SeenRoom::of(*record);
}

int OtherDeskTest::runningRoom()
{
    // An occupied, timed room named A01 running from begin to end; the checkout, adjustment and
    // consumption tests start from it.
    return addRoom(u"A01"_s, QString::fromUtf16(room::Occupied), QString::fromUtf16(room::Timed), begin, end);
}

// The task always starts at begin; only the customer and the end vary, so the end is what tells
// two adjustments apart.
TaskInput OtherDeskTest::task(const QString& customer, const QDateTime& taskEnd) const
{
    return {customer, begin, taskEnd, 0, QString()};
}

// Joins state, customer and end into "state|customer|end". Coalesce turns a missing customer or
// end into an empty part, which is why a refused start compares against meanwhile, then the other
// customer, then an empty end.
QString OtherDeskTest::roomText(int room)
{
    return scalar(u"Select RoomState || '|' || Coalesce(RoomUser, '') || '|' || Coalesce(RoomEndTime, '')"
                  u" From Room Where RoomIndex = ?"_s,
                  {room})
        .toString();
}

// Each row pairs the state shown when the room was read with the state written before the start.
// The start lands only when an idle or booked state is unchanged; any change, including back to
// idle after the last booking went, yields OtherDesk.
void OtherDeskTest::startRefusedWhenTheRoomChangedState_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("outcome");
    const int done = int(WriteOutcome::Done), other = int(WriteOutcome::OtherDesk);
    QTest::newRow("idle, still idle") << u"空闲"_s << u"空闲"_s << done;
    QTest::newRow("booked, still booked") << u"预订"_s << u"预订"_s << done;
    QTest::newRow("idle, started by another desk") << u"空闲"_s << u"占用"_s << other;
    QTest::newRow("booked, started by another desk") << u"预订"_s << u"占用"_s << other;
    QTest::newRow("idle, booked by another desk") << u"空闲"_s << u"预订"_s << other;
    QTest::newRow("booked, last booking deleted") << u"预订"_s << u"空闲"_s << other;
}

void OtherDeskTest::startRefusedWhenTheRoomChangedState()
{
    QFETCH(QString, shown);
    QFETCH(QString, meanwhile);
    QFETCH(int, outcome);
    const int room = addRoom(u"A01"_s, shown);
    const SeenRoom before = seen(room);
    // State and customer change in one update, and exactly one row must be hit, or the test would
    // prove nothing.
    QCOMPARE(ExecSql(SqlText(u"Update Room Set RoomState = ?, RoomUser = ? Where RoomIndex = ?"_s,
                             {meanwhile, u"李女士"_s, room})),
             1);
    QString error;
    // The snapshot passed here was taken before that update.
    QCOMPARE(int(BeginTask(room, task(u"张先生"_s, end), before, &error)), outcome);
    // A landed start writes occupied, the new customer and the 12:30 end; a refused one leaves the
    // other desk's state and customer and no end.
    QCOMPARE(roomText(room), outcome == int(WriteOutcome::Done) ? u"占用|张先生|2026-12-11 12:30:00"_s
                                                                : meanwhile + u"|李女士|"_s);
}

// The timer moving a running room to overtime does not count as another desk. An adjustment
// checked against a snapshot from before that change lands, the room goes back to occupied, and
// its end is 12:30 plus 3600 s, that is 13:30.
void OtherDeskTest::adjustHoldsAfterTheTimerMarkedOvertime()
{
    const int room = runningRoom();
    const SeenRoom before = seen(room);
    QCOMPARE(ExecSql(SqlText(u"Update Room Set RoomState = ? Where RoomIndex = ?"_s,
                             {QString::fromUtf16(room::Overtime), room})),
             1);
    QString error;
    const QDateTime later = end.addSecs(3600);
    QCOMPARE(int(BeginTask(room, task(u"张先生"_s, later), before, &error)), int(WriteOutcome::Done));
    QCOMPARE(roomText(room), u"占用|张先生|2026-12-11 13:30:00"_s);
}

// Two adjustments from one reading. The first, unchecked, moves the end to 13:00 (12:30 plus 1800
// s). The second carries the older snapshot, whose end was 12:30, and is refused, so 13:00 and the
// first customer stay.
void OtherDeskTest::adjustRefusedAfterAnotherDeskMovedTheEnd()
{
    const int room = runningRoom();
    const SeenRoom before = seen(room);
    QString error;
    QCOMPARE(int(BeginTask(room, task(u"李女士"_s, end.addSecs(1800)), &error)), int(WriteOutcome::Done));
    QCOMPARE(int(BeginTask(room, task(u"张先生"_s, end.addSecs(3600)), before, &error)),
             int(WriteOutcome::OtherDesk));
    QCOMPARE(roomText(room), u"占用|李女士|2026-12-11 13:00:00"_s);
    // Only the adjustment that landed is in the change log.
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = '调整计时'"_s), 1);
}

// After the other desk's checkout the room is either idle or already running a new customer.
void OtherDeskTest::checkoutRefusedAfterAnotherDeskCheckedOut_data()
{
    QTest::addColumn<bool>("startedAgain");
    QTest::newRow("room idle again") << false;
    QTest::newRow("room runs the next customer") << true;
}

// The checkout amounts carry the drink's 8 as their middle value and 60 + 8 = 68 as their last.
// The first checkout, unchecked, lands; the late one repeats them against the snapshot from
// before.
void OtherDeskTest::checkoutRefusedAfterAnotherDeskCheckedOut()
{
    QFETCH(bool, startedAgain);
    const int room = runningRoom();
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 8, QString()}, &error));
    const SeenRoom before = seen(room);
    QCOMPARE(int(RunCheckout(room, {60, 8, 68}, now).status), int(CheckoutResult::Status::Done));
    if (startedAgain)
        QCOMPARE(int(BeginTask(room, {u"王先生"_s, now, now.addSecs(3600), 0, QString()}, &error)),
                 int(WriteOutcome::Done));
    // Taken after every write of the other desk, a new start included, so the refused checkout can
    // be shown to leave the room exactly as that desk left it.
    const QString stateAfterOther = roomText(room);

    const CheckoutResult late = RunCheckout(room, {60, 8, 68}, now, before);
    QCOMPARE(int(late.status), int(CheckoutResult::Status::OtherDesk));
    // One bill and one money row mean only the first checkout landed. No open cost row means the
    // drink stayed on that bill.
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    QCOMPARE(roomText(room), stateAfterOther);
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 0);
}

void OtherDeskTest::endRefusedAfterAnotherDeskCheckedOut()
{
    const int room = runningRoom();
    const SeenRoom before = seen(room);
    QString error;
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, now).status), int(CheckoutResult::Status::Done));
    // Booked since: ending the old task would have set the state from the bookings.
    QCOMPARE(ExecSql(SqlText(u"Update Room Set RoomState = ? Where RoomIndex = ?"_s,
                             {QString::fromUtf16(room::Booked), room})),
             1);
    // Refused against the snapshot from before the checkout, so the booked state stays and no
    // cancel-task audit row is written.
    QCOMPARE(int(EndTask(room, before, &error)), int(WriteOutcome::OtherDesk));
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"预订"_s);
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = '取消任务'"_s), 0);
}

// A cost checked against the running task lands. After the checkout the same snapshot no longer
// matches, so the second entry is refused. Only the first entry exists, now billed, with one
// add-consumption audit row.
void OtherDeskTest::consumptionOnlyWhileTheSeenTaskRuns()
{
    const int room = runningRoom();
    const SeenRoom before = seen(room);
    QString error;
    QCOMPARE(int(AddRoomCost(room, before, {0, 0, u"A01"_s, u"可乐"_s, 5, QString()}, &error)),
             int(WriteOutcome::Done));
    QCOMPARE(int(RunCheckout(room, {60, 5, 65}, now).status), int(CheckoutResult::Status::Done));
    // The customer has gone: the entry would wait on the room for the next one.
    QCOMPARE(int(AddRoomCost(room, before, {0, 0, u"A01"_s, u"护具"_s, 12, QString()}, &error)),
             int(WriteOutcome::OtherDesk));
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 0);
    QCOMPARE(countRows(u"Select * From Cost"_s), 1);
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = '新增消费'"_s), 1);
}

void OtherDeskTest::consumptionAddedMeanwhileIsNotBilledUncharged()
{
    const int room = runningRoom();
    // The room window shows the task with no consumption (other cost 0).
    const SeenRoom before = seen(room);
    // Meanwhile the cafe till adds a drink to the same running task.
    QString error;
    QCOMPARE(int(AddRoomCost(room, seen(room), {0, 0, u"A01"_s, u"可乐"_s, 8, QString()}, &error)),
             int(WriteOutcome::Done));
    // The window checks out with the amounts it shows.
    const CheckoutResult result = RunCheckout(room, {60, 0, 60}, now, before);
    // Either outcome passes; the test fixes what must hold in both cases, not which one the
    // checkout picks.
    QVERIFY2(result.status == CheckoutResult::Status::Done || result.status == CheckoutResult::Status::OtherDesk,
             qPrintable(result.error));
    // Either way, an entry that went onto a bill is in that bill's charge and
    // in its income record; an entry no bill charges stays open on the room.
    const double onBills = scalar(u"Select Coalesce(Sum(CostMoney), 0) From Cost Where CostBill > 0"_s).toDouble();
    const double charged =
        scalar(u"Select Coalesce(Sum(BillOtherCost), 0) From Bill Where BillIndex > 1"_s).toDouble();
    QCOMPARE(onBills, charged);
    const double billed = scalar(u"Select Coalesce(Sum(BillTotalCost), 0) From Bill Where BillIndex > 1"_s).toDouble();
    QCOMPARE(scalar(u"Select Coalesce(Sum(MoneySum), 0) From MoneyTable"_s).toDouble(), billed);
    // The drink's 8 is counted exactly once, either on a bill or still open on the room.
    QCOMPARE(onBills + scalar(u"Select Coalesce(Sum(CostMoney), 0) From Cost Where CostBill = 0"_s).toDouble(), 8.0);
}

void OtherDeskTest::openEntryBilledMeanwhileIsLeftAlone_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("edit") << false;
    QTest::newRow("delete") << true;
}

// The entry is listed as open (bill 0), and then a checkout puts it on a bill.
void OtherDeskTest::openEntryBilledMeanwhileIsLeftAlone()
{
    QFETCH(bool, deleting);
    const int room = runningRoom();
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 5, QString()}, &error));
    const int entry = scalar(u"Select Max(CostIndex) From Cost"_s).toInt();
    // The room window listed the entry as open; another desk checks the room out.
    const CheckoutResult bill = RunCheckout(room, {60, 5, 65}, now);
    QCOMPARE(int(bill.status), int(CheckoutResult::Status::Done));
    // Both calls give bill 0, the bill the window read; the stored entry now has the checkout's
    // bill, so each is refused.
    const WriteOutcome outcome = deleting ? DeleteCost(entry, 0, &error)
                                          : EditCost(entry, {entry, 0, u"A01"_s, u"可乐"_s, 50, QString()}, &error);
    QCOMPARE(int(outcome), int(WriteOutcome::OtherDesk));
    // The entry keeps its bill and the amount 5, not the 50 the edit asked for.
    QCOMPARE(scalar(u"Select CostBill From Cost Where CostIndex = ?"_s, {entry}).toInt(), bill.billIndex);
    QCOMPARE(scalar(u"Select CostMoney From Cost Where CostIndex = ?"_s, {entry}).toDouble(), 5.0);
    // The bill window, which reads it as the bill's line, still edits it.
    QCOMPARE(int(EditCost(entry, {entry, bill.billIndex, u"A01"_s, u"可乐"_s, 6, QString()}, &error)),
             int(WriteOutcome::Done));
}

void OtherDeskTest::entryWithoutABillIsEditedAndDeleted_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("edit") << false;
    QTest::newRow("delete") << true;
}

// An entry whose bill is empty (an older file's) reads as bill 0 and is written
// as the window read it, not refused as another desk's.
void OtherDeskTest::entryWithoutABillIsEditedAndDeleted()
{
    QFETCH(bool, deleting);
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 5, QString()}, &error));
    const int entry = scalar(u"Select Max(CostIndex) From Cost"_s).toInt();
    // A raw query, so the bill column holds Null rather than 0; exactly that update must run.
    QSqlQuery empty(Database::connection());
    QVERIFY(empty.prepare(u"Update Cost Set CostBill = Null Where CostIndex = ?"_s));
    empty.addBindValue(entry);
    QVERIFY2(empty.exec(), qPrintable(empty.lastError().text()));
    std::optional<CostRecord> read;
    QVERIFY2(LoadCost(entry, &read, &error), qPrintable(error));
    QVERIFY(read);
    // LoadCost reads Null as bill 0, and the edit and delete then pass 0 as the bill they saw, so
    // the check lets them through.
    QCOMPARE(read->bill, 0);
    const WriteOutcome outcome = deleting ? DeleteCost(entry, 0, &error)
                                          : EditCost(entry, {entry, 0, u"A01"_s, u"可乐"_s, 50, QString()}, &error);
    QVERIFY2(outcome == WriteOutcome::Done, qPrintable(u"%1 %2"_s.arg(int(outcome)).arg(error)));
    if (deleting)
        QCOMPARE(scalar(u"Select Count(*) From Cost Where CostIndex = ?"_s, {entry}).toInt(), 0);
    else
        QCOMPARE(scalar(u"Select CostMoney From Cost Where CostIndex = ?"_s, {entry}).toDouble(), 50.0);
}

namespace {

// A 10 income on the cash account; only the serial varies between the two money tests.
MoneyRecordInput income(const QString& serial)
{
    MoneyRecordInput input;
    input.serial = serial;
    input.account = u"现金"_s;
    input.day = QDate(2026, 12, 11);
    input.reason = u"销售收入"_s;
    input.amountText = u"10"_s;
    input.category = u"现金"_s;
    input.token = u"收据"_s;
    return input;
}

} // namespace

void OtherDeskTest::proposedMoneySerialDrawnAgainWhenTaken()
{
    const QDate day(2026, 12, 11);
    QString error;
    // value_or(error) puts the error text into the comparison when no serial comes back, so a
    // failure shows its message.
    const QString proposed = MakeMoneySerial(u"财务收入"_s, day, &error).value_or(error);
    QCOMPARE(proposed, u"SR26121101"_s);
    // Confirming a free serial returns it unchanged.
    QCOMPARE(ConfirmMoneySerial(proposed, u"财务收入"_s, day, &error).value_or(error), proposed);
    // Another desk's checkout takes the proposed serial meanwhile.
    const int room = runningRoom();
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, now).status), int(CheckoutResult::Status::Done));
    // The checkout's money row took the serial ending in 01, so confirming again draws the next
    // one, ending in 02.
    QCOMPARE(ConfirmMoneySerial(proposed, u"财务收入"_s, day, &error).value_or(error), u"SR26121102"_s);

    // Given the stale proposal, the save itself draws again and stores and audits the record under
    // the 02 serial.
    const MoneyRecordResult result = AddMoneyRecord(income(proposed), u"财务收入"_s, 0, day, day);
    QVERIFY2(result.status == MoneyRecordResult::Status::Saved, qPrintable(result.error));
    QCOMPARE(result.serial, u"SR26121102"_s);
    QCOMPARE(scalar(u"Select MoneySerial From MoneyTable Where MoneyIndex = ?"_s, {result.index}).toString(),
             u"SR26121102"_s);
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = '新增收支' And AuditObject = 'SR26121102'"_s), 1);
}

void OtherDeskTest::typedMoneySerialKeptEvenWhenTaken()
{
    // The checkout's money row takes the day's first serial.
    const int room = runningRoom();
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, now).status), int(CheckoutResult::Status::Done));
    // The operator may type any serial, one in use included.
    const MoneyRecordResult result = AddMoneyRecord(income(u"SR26121101"_s), u"财务收入"_s, 0, now.date());
    QVERIFY2(result.status == MoneyRecordResult::Status::Saved, qPrintable(result.error));
    QCOMPARE(result.serial, u"SR26121101"_s);
    // Two rows share the serial: the checkout's and the typed one, saved as typed.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneySerial = 'SR26121101'"_s), 2);
}

// The server ended this desk's connection (restarted, or the administrator
// ended it) before the operator pressed checkout: the desk connects again as
// the checkout begins, and the checkout lands once, not as a failure and not
// as a missing checkout account.
void OtherDeskTest::checkoutAfterTheSessionWasDroppedLandsOnce()
{
    // Ending another session needs a server, so other back ends skip this test.
    if (!onPostgres())
        QSKIP("a connection to a server");
    const int room = runningRoom();
    // A second desk, connected as administrator, ends this program's session; the returned value
    // is the ended backend's process id.
    const QVariant dropped = dropProgramSession(program->connectSecondDesk(u"administrator"_s));
    QVERIFY(dropped.isValid());
    const qint64 backend = dropped.toLongLong();
    const CheckoutResult result = RunCheckout(room, {60, 0, 60}, now);
    QVERIFY2(result.status == CheckoutResult::Status::Done, qPrintable(result.error));
    // The process id now differs from the ended one, so the checkout ran on a new connection.
    QVERIFY(scalar(u"Select pg_backend_pid()"_s).toLongLong() != backend);
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 1);
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
}

QTEST_GUILESS_MAIN(OtherDeskTest)
#include "OtherDeskTest.moc"
