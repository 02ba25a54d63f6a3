/*
 * Drives RunCheckout over a fresh database in each test and then checks what it wrote. A checkout
 * writes one Bill row and one MoneyTable row, ties the room's open Cost rows to the new bill, and
 * resets the Room row. Each test builds an occupied room through occupiedRoom and may add costs,
 * settings or a refusing trigger. It then runs checkout at the fixed time now, passing in the room
 * charge, the other cost and the total. The refusal tests check that a failed or refused checkout
 * leaves every one of those tables as it was, so the writes stand or fall together.
 */
#include "ChargeRules.h"
#include "Checkout.h"
#include "CostEntries.h"
#include "Database.h"
#include "RefusingTrigger.h"
#include "Globals.h"
#include "DateText.h"
#include "Query.h"
#include "Rows.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Checkout as a rule: what lands in Bill, MoneyTable, Cost and Room.
class CheckoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesAllFourTables();
    void roomWithABookingEndsBooked();
    void perUseRoomBillsItsPrice();
    void checkoutAccountMustExist_data();
    void checkoutAccountMustExist();
    void failureInTheLastStepLeavesNothing();
    void amountPastTheLimitIsRefused_data();
    void amountPastTheLimitIsRefused();
    void billRecordsTheUserAndTheDesk_data();
    void billRecordsTheUserAndTheDesk();

private:
    // Adds an occupied room with the test's begin and end, then sets its price, user, note and an
    // other cost of 20 in one update. Every checkout therefore has a user and a remark to copy
    // into the bill.
    int occupiedRoom(const QString& name, const QString& type, double price);
    QVariant value(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values); }
    // Rebuilt in init and dropped in cleanup, so each test function and each data row starts on a
    // new database.
    std::unique_ptr<TestProgram> program;
    // The checkout moment; the bill's create time and the money row's dates are compared against
    // it.
    const QDateTime now{QDate(2026, 12, 11), QTime(12, 40, 5)};
    // Together with end, the task runs from 10:00 to 12:30. Timed charging at 20 bills these two
    // and a half hours as 60.
    const QDateTime begin{QDate(2026, 12, 11), QTime(10, 0)};
    const QDateTime end{QDate(2026, 12, 11), QTime(12, 30)};
};

void CheckoutTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void CheckoutTest::cleanup()
{
    program.reset();
}

int CheckoutTest::occupiedRoom(const QString& name, const QString& type, double price)
{
    // addRoom takes the state, type, begin and end; the update below sets the other columns.
    const int room = addRoom(name, u"占用"_s, type, begin, end);
    ExecSql(SqlText(u"Update Room Set RoomPrice = ?, RoomUser = ?, RoomNote = ?, RoomOtherCost = 20 Where RoomIndex = ?"_s,
                    {price, u"张先生"_s, u"生日聚会"_s, room}));
    return room;
}

void CheckoutTest::writesAllFourTables()
{
    const int room = occupiedRoom(u"A01"_s, u"计时收费"_s, 20);
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 8, QString()}, &error));
    QVERIFY(AddCost({0, 0, u"A01"_s, u"护具"_s, 12, QString()}, &error));
    // Costs are matched by room name, so only A01's two costs may be tied to the bill.
    QVERIFY(AddCost({0, 0, u"A02"_s, u"可乐"_s, 5, QString()}, &error)); // another room's stays open
    // 2.5 hours round up to 3 started hours, 3 × 20 = 60; the total passed below is 60 + 20 = 80.
    const double roomCost = RoomCharge(u"计时收费"_s, 20, DurationSeconds(begin, end));
    QCOMPARE(roomCost, 60.0);

    const CheckoutResult result = RunCheckout(room, {roomCost, 20, 80}, now);
    QCOMPARE(int(result.status), int(CheckoutResult::Status::Done));
    QCOMPARE(result.billSerial, u"261211001"_s);

    QSqlQuery bill(Database::connection());
    // Bills with index 1 or below are left out, so this finds the row the checkout wrote, whose
    // index must equal the one returned.
    QVERIFY(bill.exec(u"Select * From Bill Where BillIndex > 1"_s) && bill.next());
    QCOMPARE(bill.value(u"BillIndex"_s).toInt(), result.billIndex);
    QCOMPARE(bill.value(u"BillSerial"_s).toString(), u"261211001"_s);
    // Times are stored as text to the second: the create time comes from now, and the begin and
    // end come from the room.
    QCOMPARE(bill.value(u"BillCreateTime"_s).toString(), u"2026-12-11 12:40:05"_s);
    QCOMPARE(bill.value(u"BillBeginTime"_s).toString(), u"2026-12-11 10:00:00"_s);
    QCOMPARE(bill.value(u"BillEndTime"_s).toString(), u"2026-12-11 12:30:00"_s);
    QCOMPARE(bill.value(u"BillRoomName"_s).toString(), u"A01"_s);
    QCOMPARE(bill.value(u"BillRoomUser"_s).toString(), u"张先生"_s);
    QCOMPARE(bill.value(u"BillRoomPrice"_s).toDouble(), 20.0);
    QCOMPARE(bill.value(u"BillRoomType"_s).toString(), u"计时收费"_s);
    QCOMPARE(bill.value(u"BillRoomCost"_s).toDouble(), 60.0);
    QCOMPARE(bill.value(u"BillOtherCost"_s).toDouble(), 20.0);
    QCOMPARE(bill.value(u"BillTotalCost"_s).toDouble(), 80.0);
    QCOMPARE(bill.value(u"BillRemark"_s).toString(), u"生日聚会"_s);

    QSqlQuery money(Database::connection());
    QVERIFY(money.exec(u"Select * From MoneyTable"_s) && money.next());
    // The record and create times are both midnight of now's day, not the moment of checkout.
    const std::pair<const char*, QVariant> expected[] = {
        {"MoneyKind", u"财务收入"_s},          {"MoneyGetPay", 0},
        {"MoneySerial", u"SR26121101"_s},      {"MoneyAccount", 2},
        {"MoneyUser", u"消费顾客"_s},          {"MoneyRecordTime", u"2026-12-11 00:00:00"_s},
        {"MoneyCreateTime", u"2026-12-11 00:00:00"_s}, {"MoneyIn", 80.0},
        {"MoneyOut", 0.0},                     {"MoneySum", 80.0},
        {"MoneyReason", u"销售收入"_s},        {"MoneyMan", QString()},
        {"MoneyType", u"现金"_s},              {"MoneyToken", u"收据"_s},
        {"MoneyRemark", u"对应单据：261211001"_s}, {"MoneyPower", QString()},
    };
    // Each expected value, numbers and empty fields included, is compared as text through
    // toString.
    for (const auto& [column, want] : expected)
        QCOMPARE(money.value(QLatin1String(column)).toString(), want.toString());
    // A checkout writes exactly one money row.
    QVERIFY(!money.next());

    // A01's two costs now point at the bill, while A02's cost still has bill 0.
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = ?"_s, {result.billIndex}), 2);
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 1);
    QCOMPARE(value(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
    // The room ends idle with its other cost cleared to 0.
    QCOMPARE(value(u"Select RoomOtherCost From Room Where RoomIndex = ?"_s, {room}).toDouble(), 0.0);
    // The task's columns stay until the next begin overwrites them.
    QCOMPARE(value(u"Select RoomUser From Room Where RoomIndex = ?"_s, {room}).toString(), u"张先生"_s);
}

void CheckoutTest::roomWithABookingEndsBooked()
{
    const int room = occupiedRoom(u"A01"_s, u"计时收费"_s, 20);
    QString error;
    // A booking row is inserted directly with a begin long past; its presence alone makes the
    // reset land on booked instead of idle.
    QVERIFY(insertRow(Database::connection(), u"Book"_s,
                      {{u"BookRoom"_s, u"A01"_s}, {u"BookBeginTime"_s, u"2020-01-01 10:00:00"_s}}, &error) > 0);
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, now).status), int(CheckoutResult::Status::Done));
    QCOMPARE(value(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"预订"_s);
}

void CheckoutTest::perUseRoomBillsItsPrice()
{
    const int room = occupiedRoom(u"储物柜"_s, u"计次收费"_s, 15);
    // Per-use charging ignores the 2.5 hours and bills the price of 15.
    const double roomCost = RoomCharge(u"计次收费"_s, 15, DurationSeconds(begin, end));
    QCOMPARE(int(RunCheckout(room, {roomCost, 0, roomCost}, now).status), int(CheckoutResult::Status::Done));
    QCOMPARE(value(u"Select BillRoomCost From Bill Where BillIndex > 1"_s).toDouble(), 15.0);
    // Both times are still stored; here they are joined with '/' so one read compares them.
    QCOMPARE(value(u"Select BillBeginTime || '/' || BillEndTime From Bill Where BillIndex > 1"_s).toString(),
             u"2026-12-11 10:00:00/2026-12-11 12:30:00"_s);
}

void CheckoutTest::checkoutAccountMustExist_data()
{
    QTest::addColumn<QString>("setting");
    // An account index no row has, a setting that is not a number, and index 1, the reserved row.
    QTest::newRow("missing account") << u"7"_s;
    QTest::newRow("not a number") << u"现金"_s;
    QTest::newRow("reserved row") << u"1"_s;
}

void CheckoutTest::checkoutAccountMustExist()
{
    QFETCH(QString, setting);
    const int room = occupiedRoom(u"A01"_s, u"计时收费"_s, 20);
    // Written before checkout reads it. With any of these values the checkout returns
    // AccountMissing before anything is stored.
    QVERIFY(writeSetting(Setting::AccountForBill, setting));
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, now).status), int(CheckoutResult::Status::AccountMissing));
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    QCOMPARE(value(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"占用"_s);
}

void CheckoutTest::failureInTheLastStepLeavesNothing()
{
    const int room = occupiedRoom(u"A01"_s, u"计时收费"_s, 20);
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 8, QString()}, &error));
    // The room reset, the last write of checkout, fails.
    QVERIFY(addRefusingTrigger(Database::connection(), u"NoReset"_s, u"Before Update Of RoomState On Room"_s,
                               u"disk full"_s));

    // The trigger refuses only the room reset. The counts below show that the bill, money and cost
    // writes before it were undone as well.
    const CheckoutResult result = RunCheckout(room, {60, 8, 68}, now);
    QCOMPARE(int(result.status), int(CheckoutResult::Status::Failed));
    // The error carries the trigger's message and is printed if the check fails.
    QVERIFY2(result.error.contains(u"disk full"_s), qPrintable(result.error));
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    // The cost still has bill 0, as before the checkout.
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 1);
    // Read apart: the engines write a number into text differently ("20.0", "20").
    QCOMPARE(value(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"占用"_s);
    QCOMPARE(value(u"Select RoomOtherCost From Room Where RoomIndex = ?"_s, {room}).toDouble(), 20.0);
}

void CheckoutTest::amountPastTheLimitIsRefused_data()
{
    QTest::addColumn<double>("roomCost");
    QTest::addColumn<double>("otherCost");
    QTest::addColumn<double>("totalCost");
    QTest::addColumn<QString>("refused");
    // A room cost of 9e9 and an other cost of 2e9 each pass alone, but their total does not, so
    // the message quotes the total.
    QTest::newRow("total of 9e9 and 2e9") << 9e9 << 2e9 << 11e9 << u"11000000000"_s;
    QTest::newRow("room cost") << 1e10 << 0.0 << 1e10 << u"10000000000"_s;
    // A negative amount past the limit is refused too and is quoted with its sign.
    QTest::newRow("other cost") << 0.0 << -1e10 << -1e10 << u"-10000000000"_s;
}

void CheckoutTest::amountPastTheLimitIsRefused()
{
    QFETCH(double, roomCost);
    QFETCH(double, otherCost);
    QFETCH(double, totalCost);
    QFETCH(QString, refused);
    const int room = occupiedRoom(u"A01"_s, u"计时收费"_s, 20);
    const CheckoutResult result = RunCheckout(room, {roomCost, otherCost, totalCost}, now);
    QCOMPARE(int(result.status), int(CheckoutResult::Status::AmountNotCountable));
    // The refused amount is quoted in full digits, not in exponent form.
    QCOMPARE(result.error, u"“%1”不是有效的金额"_s.arg(refused));
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    // The refusal left the room occupied, which lets the same room check out below.
    QCOMPARE(value(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"占用"_s);
    // Just below the limit a bill is written.
    QCOMPARE(int(RunCheckout(room, {9e9, 999999999.99, 9999999999.99}, now).status),
             int(CheckoutResult::Status::Done));
}

void CheckoutTest::billRecordsTheUserAndTheDesk_data()
{
    QTest::addColumn<QString>("setting"); // "-" leaves DeskName out of the options
    QTest::addColumn<QString>("desk");
    QTest::newRow("desk named") << u"二号收银台"_s << u"二号收银台"_s;
    // With no desk name set, the bill takes the machine's host name.
    QTest::newRow("no desk set") << u"-"_s << QSysInfo::machineHostName();
    // A blank name would make the bill count at every desk's shift close.
    QTest::newRow("blank desk") << u"  "_s << QSysInfo::machineHostName();
}

void CheckoutTest::billRecordsTheUserAndTheDesk()
{
    QFETCH(QString, setting);
    QFETCH(QString, desk);
    // The fallback rows expect the host name, so an empty one would make them pass for the wrong
    // reason.
    QVERIFY(!QSysInfo::machineHostName().isEmpty());
    // For the '-' row the write is skipped, so the option is absent rather than empty.
    if (setting != u"-"_s)
        QVERIFY(writeSetting(Setting::DeskName, setting));
    // The bill's user comes from the global current user, set before the checkout runs.
    globals().CurrentUser = u"前台收银"_s;
    const int room = occupiedRoom(u"A01"_s, u"计时收费"_s, 20);
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, now).status), int(CheckoutResult::Status::Done));
    QCOMPARE(value(u"Select BillUser From Bill Where BillIndex > 1"_s).toString(), u"前台收银"_s);
    QCOMPARE(value(u"Select BillDesk From Bill Where BillIndex > 1"_s).toString(), desk);
}

QTEST_GUILESS_MAIN(CheckoutTest)
#include "CheckoutTest.moc"
