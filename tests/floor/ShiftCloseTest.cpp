/*
 * Tests the shift close rules end to end on a database created for each test, with a fake clock
 * fixed at 2026-12-11 22:00 as now. A test usually inserts bills and earlier closes directly and
 * reads a desk's figures with LoadShiftFigures. It then passes those figures with typed drawer
 * amounts to RunShiftClose. That call either stores one close and marks the bills it counted in
 * BillShift, or refuses when the figures no longer match. Amounts are compared in fen, hundredths
 * of a yuan, so binary fractions never reach the totals; the fen parsing and formatting helpers
 * are tested on their own.
 */
#include "ShiftClose.h"
#include "AuditCheck.h"
#include "Database.h"
#include "Globals.h"
#include "DateText.h"
#include "Desk.h"
#include "Query.h"
#include "Rows.h"
#include "Schema.h"
#include "SchemaUpgrade.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The shift close as a rule: which bills a shift counts, what the drawer
// should hold against what was counted, and what a close stores.
class ShiftCloseTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fewestPieces_data();
    void fewestPieces();
    void fenText_data();
    void fenText();
    void typedAmounts_data();
    void typedAmounts();
    void shiftCountsTheBillsNoCloseCountedOfItsDesk();
    void firstCloseBeginsAtTheFirstBill();
    void firstCloseOfAnEmptyDatabaseIsEmpty();
    void firstCloseWithoutBillsWithinASecondCloses();
    void drawerCountedRightDiffersByZero();
    void drawerShortByTenFen();
    void nextShiftBeginsWhereTheCloseEnded();
    void invalidAmountsStoreNothing_data();
    void invalidAmountsStoreNothing();
    void closeRefusedWhenTheFiguresChanged();
    void closeRefusedWhenTheDeskClosedMeanwhile();
    void slipDataHoldsTheCloseAndItsCount();
    void closeWritesOneLogRow();
    void failedLogRowLeavesNoClose();
    void demoDatabaseHasClosesThatFollowEachOther();
    void checkoutInTheCloseSecondGoesToTheNextClose();
    void billDatedBeforeThePreviousCloseByAClockSetBack();
    void billIsCountedByExactlyOneClose();
    void upgradeMarksTheBillsTheClosesCounted();

private:
    qint64 addBill(const QString& created, double room, double other, const QString& desk);
    ShiftCloseResult closeNow(const QString& atDesk);
    ShiftCloseInput typed(const ShiftFigures& figures, const QString& floatText, const DrawerCount& counts);
    std::unique_ptr<TestProgram> program;
    // Created before the program and released after it in cleanup; tests move it with set() to
    // place bills and closes in time.
    std::unique_ptr<FakeClock> clock;
    // Written as the desk setting in init; bills and closes of this desk make up the shift under
    // test.
    const QString desk = u"一号收银台"_s;
};

void ShiftCloseTest::init()
{
    // 22:00 is the end time every close of a test takes unless the clock is moved.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(22, 0)));
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    QVERIFY(writeSetting(Setting::DeskName, desk));
}

void ShiftCloseTest::cleanup()
{
    // Tests that set the current user for the audit log leave it cleared for the next test.
    globals().CurrentUser.clear();
    program.reset();
    clock.reset();
}

qint64 ShiftCloseTest::addBill(const QString& created, double room, double other, const QString& desk)
{
    QString error;
    // The creation time doubles as the serial, so bills of different times never share one; the
    // total is stored as room plus other.
    const qint64 bill = insertRow(Database::connection(), u"Bill"_s,
                                  {{u"BillSerial"_s, created},
                                   {u"BillCreateTime"_s, created},
                                   {u"BillRoomCost"_s, room},
                                   {u"BillOtherCost"_s, other},
                                   {u"BillTotalCost"_s, room + other},
                                   {u"BillDesk"_s, desk}},
                                  &error);
    // QVERIFY cannot be used here because it returns without a value from a function that must
    // return one, so a failed insert aborts the whole run instead.
    if (bill <= 0)
        qFatal("addBill: %s", qPrintable(error));
    return bill;
}

// Reads the figures of `atDesk` now and closes on them with an empty drawer.
ShiftCloseResult ShiftCloseTest::closeNow(const QString& atDesk)
{
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), atDesk, clock->now(), &error);
    if (!figures)
        qFatal("closeNow: %s", qPrintable(error));
    // Float typed as 0 and no pieces counted; the close still goes through, since a drawer
    // difference does not stop a close.
    return RunShiftClose(typed(*figures, u"0"_s, {}));
}

ShiftCloseInput ShiftCloseTest::typed(const ShiftFigures& figures, const QString& floatText,
                                      const DrawerCount& counts)
{
    ShiftCloseInput input;
    input.figures = figures;
    input.user = u"前台收银"_s;
    input.floatText = floatText;
    input.counts = counts;
    return input;
}

void ShiftCloseTest::fewestPieces_data()
{
    QTest::addColumn<qint64>("fen");
    QTest::addColumn<QString>("counts");
    QTest::newRow("nothing") << qint64(0) << u"0 0 0 0 0 0 0 0"_s;
    // One of each piece: 100 + 50 + 20 + 10 + 5 + 1 + 0.5 + 0.1 yuan is 186.60, and the counts run
    // from the largest piece down.
    QTest::newRow("every piece") << qint64(18660) << u"1 1 1 1 1 1 1 1"_s;
    // 39000 fen is 390 yuan: three 100s, one 50 and two 20s, nothing smaller.
    QTest::newRow("notes only") << qint64(39000) << u"3 1 2 0 0 0 0 0"_s;
    // 17 fen take one 0.1 yuan piece; the 7 fen left have no piece and are dropped.
    QTest::newRow("below a jiao") << qint64(17) << u"0 0 0 0 0 0 0 1"_s;
}

void ShiftCloseTest::fewestPieces()
{
    QFETCH(qint64, fen);
    QFETCH(QString, counts);
    QStringList pieces;
    for (int count : FewestPieces(fen))
        pieces << QString::number(count);
    QCOMPARE(pieces.join(u' '), counts);
}

void ShiftCloseTest::fenText_data()
{
    QTest::addColumn<qint64>("fen");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << u"0.00"_s;
    QTest::newRow("one jiao short") << qint64(-10) << u"-0.10"_s;
    // -5 fen shows as -0.05: the sign is kept even when the yuan part is zero.
    QTest::newRow("five fen short") << qint64(-5) << u"-0.05"_s;
    QTest::newRow("large") << qint64(12345678) << u"123456.78"_s;
    QTest::newRow("whole yuan short") << qint64(-300) << u"-3.00"_s;
}

void ShiftCloseTest::fenText()
{
    QFETCH(qint64, fen);
    QFETCH(QString, text);
    QCOMPARE(FenText(fen), text);
}

void ShiftCloseTest::typedAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("fen");
    using S = FenEntry::Status;
    // An empty entry is a valid zero, so optional amounts such as paid in and paid out may be left
    // blank.
    QTest::newRow("empty is nothing") << u""_s << int(S::Ok) << qint64(0);
    QTest::newRow("whole") << u"500"_s << int(S::Ok) << qint64(50000);
    // 0.29 * 100 is 28.999999999999996 in binary.
    QTest::newRow("no binary drift") << u"0.29"_s << int(S::Ok) << qint64(29);
    QTest::newRow("blanks around") << u" 12.5 "_s << int(S::Ok) << qint64(1250);
    // A third decimal place is refused, not rounded.
    QTest::newRow("three places") << u"1.005"_s << int(S::TooPrecise) << qint64(0);
    // A minus sign counts as not numeric, so negative amounts cannot be typed.
    QTest::newRow("sign") << u"-5"_s << int(S::NotNumeric) << qint64(0);
    QTest::newRow("letters") << u"五百"_s << int(S::NotNumeric) << qint64(0);
    // Text that looks numeric but is no number, or one out of range, gets its own status, which
    // later selects its own message.
    QTest::newRow("two points") << u"1..2"_s << int(S::NoNumber) << qint64(0);
    QTest::newRow("too large") << u"10000000000"_s << int(S::NoNumber) << qint64(0);
}

void ShiftCloseTest::typedAmounts()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(qint64, fen);
    const FenEntry entry = ParseFen(text);
    QCOMPARE(int(entry.status), status);
    QCOMPARE(entry.fen, fen);
}

// A shift after an earlier close: the bills that close counted belong to it,
// every other bill of the desk to this shift whatever its date, another
// desk's bills to that desk.
void ShiftCloseTest::shiftCountsTheBillsNoCloseCountedOfItsDesk()
{
    QString error;
    // This earlier close of the desk ends at 14:00 with a 300.50 float; its end becomes the new
    // shift's begin, and its float becomes the previous float of 30050 fen.
    const qint64 earlier = insertRow(Database::connection(), u"ShiftClose"_s,
                                     {{u"ShiftSerial"_s, u"JB26121101"_s},
                                      {u"ShiftDesk"_s, desk},
                                      {u"ShiftEndTime"_s, u"2026-12-11 14:00:00"_s},
                                      {u"ShiftFloat"_s, 300.5}},
                                     &error);
    QVERIFY2(earlier > 0, qPrintable(error));
    // Another desk's later close does not end this desk's shift.
    QVERIFY(insertRow(Database::connection(), u"ShiftClose"_s,
                      {{u"ShiftSerial"_s, u"JB26121102"_s},
                       {u"ShiftDesk"_s, u"二号收银台"_s},
                       {u"ShiftEndTime"_s, u"2026-12-11 18:00:00"_s},
                       {u"ShiftFloat"_s, 800}},
                      &error) > 0);
    const qint64 counted[] = {addBill(u"2026-12-11 13:59:59"_s, 100, 1, desk),  // counted by the close
                              addBill(u"2026-12-11 14:00:00"_s, 200, 2, desk)}; // in its last second
    // Setting BillShift is what ties a bill to the earlier close; dates alone decide nothing, as
    // the unmarked 13:00 bill below shows.
    for (qint64 bill : counted)
        QCOMPARE(ExecSql(SqlText(u"Update Bill Set BillShift = ? Where BillIndex = ?"_s, {earlier, bill})), 1);
    addBill(u"2026-12-11 13:00:00"_s, 0.1, 0, desk);            // not counted by it, though dated before
    addBill(u"2026-12-11 14:00:01"_s, 30.1, 0.2, desk);         // inside
    addBill(u"2026-12-11 18:30:00"_s, 40.2, 0.1, QString());    // inside, from before desks were kept
    addBill(u"2026-12-11 19:00:00"_s, 500, 5, u"二号收银台"_s); // inside, another desk
    addBill(u"2026-12-11 22:00:00"_s, 10.3, 0, desk);           // now
    addBill(u"2026-12-11 22:00:01"_s, 900, 9, desk);            // dated after now by a clock set back

    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    QVERIFY(!figures->firstClose);
    QCOMPARE(figures->previousShift, int(earlier));
    QCOMPARE(figures->begin, QDateTime(QDate(2026, 12, 11), QTime(14, 0)));
    QCOMPARE(figures->end, QDateTime(QDate(2026, 12, 11), QTime(22, 0)));
    QCOMPARE(figures->previousFloatFen, qint64(30050));
    // Five bills: 13:00 (0.10), 14:00:01 (30.30), the deskless 18:30 (40.30), 22:00 (10.30) and
    // 22:00:01 (909.00); the other desk's 505.00 and the two marked bills are left out.
    QCOMPARE(figures->billCount, 5);
    QCOMPARE(figures->roomFen, qint64(98070));
    QCOMPARE(figures->otherFen, qint64(930));
    // 0.10 + 30.30 + 40.30 + 10.30 + 909.00 = 990.00 yuan; the room part 980.70 and the other part
    // 9.30 are summed the same way.
    QCOMPARE(figures->totalFen, qint64(99000));
}

void ShiftCloseTest::firstCloseBeginsAtTheFirstBill()
{
    addBill(u"2026-12-01 09:15:00"_s, 10, 0, u"二号收银台"_s); // the database's first bill, of another desk
    addBill(u"2026-12-05 10:00:00"_s, 20, 1, desk);
    addBill(u"2026-12-11 21:00:00"_s, 30, 2, QString());
    addBill(u"2026-12-12 08:00:00"_s, 40, 3, desk); // after now, and yet in the drawer
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    QVERIFY(figures->firstClose);
    // With no earlier close the shift begins at the database's first bill, here the other desk's
    // at 09:15, though that bill itself is not counted.
    QCOMPARE(figures->begin, QDateTime(QDate(2026, 12, 1), QTime(9, 15)));
    QCOMPARE(figures->previousFloatFen, qint64(0));
    QCOMPARE(figures->billCount, 3);
    // 21 + 32 + 43 = 96.00 yuan, from the desk's two bills and the deskless one.
    QCOMPARE(figures->totalFen, qint64(9600));
}

void ShiftCloseTest::firstCloseOfAnEmptyDatabaseIsEmpty()
{
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    QVERIFY(figures->firstClose);
    // With no bills and no close, the shift begins and ends at now.
    QCOMPARE(figures->begin, clock->now());
    QCOMPARE(figures->billCount, 0);
    QCOMPARE(figures->totalFen, qint64(0));
}

// A clock between two seconds: the figures shown must be the ones the close
// reads again, or the first close of a desk without bills is always refused.
void ShiftCloseTest::firstCloseWithoutBillsWithinASecondCloses()
{
    // A quarter second past a whole second, so now is not a whole second while the figures are
    // read and then read again.
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(22, 0, 5, 250)));
    const ShiftCloseResult result = closeNow(desk);
    QCOMPARE(int(result.status), int(ShiftCloseResult::Status::Closed));
}

// Amounts whose binary sums drift (0.1 + 0.2): counted in fen the difference
// is exactly zero, stored as a positive zero.
void ShiftCloseTest::drawerCountedRightDiffersByZero()
{
    addBill(u"2026-12-11 10:00:00"_s, 10.1, 0.2, desk);
    addBill(u"2026-12-11 11:00:00"_s, 20.2, 0.1, desk);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // Counts follow the piece order 100, 50, 20, 10, 5, 1, 0.5, 0.1: one 100, one 20, one 10, one
    // 1 and one 0.1.
    ShiftCloseInput input = typed(*figures, u"100.7"_s, {1, 0, 1, 1, 0, 1, 0, 1});
    input.paidInText = u"0.1"_s;
    input.paidOutText = u"0.3"_s;
    input.paidRemark = u"找零"_s;
    input.remark = u"正常"_s;
    // 100.70 + 30.60 + 0.10 − 0.30 = 131.10 = 100 + 20 + 10 + 1 + 0.1
    const ShiftCloseResult result = RunShiftClose(input);
    QCOMPARE(int(result.status), int(ShiftCloseResult::Status::Closed));
    // JB, the date as yyMMdd, then the day's sequence 01.
    QCOMPARE(result.serial, u"JB26121101"_s);
    QCOMPARE(result.cash.expectedFen, qint64(13110));
    QCOMPARE(result.cash.countedFen, qint64(13110));
    QCOMPARE(result.cash.differenceFen, qint64(0));

    QSqlQuery row(Database::connection());
    QVERIFY(row.exec(u"Select * From ShiftClose"_s) && row.next());
    // The stored row is read back, so the index in the result is checked to be the row actually
    // written.
    QCOMPARE(row.value(u"ShiftIndex"_s).toInt(), result.shiftIndex);
    // Money columns are compared as text, so a drifted double such as 30.300000000000001 would not
    // pass as 30.3; piece counts are stored per column in the typed order.
    const std::pair<const char*, QString> expected[] = {
        {"ShiftSerial", u"JB26121101"_s},
        {"ShiftUser", u"前台收银"_s},
        {"ShiftDesk", desk},
        {"ShiftBeginTime", u"2026-12-11 10:00:00"_s},
        {"ShiftEndTime", u"2026-12-11 22:00:00"_s},
        {"ShiftBillCount", u"2"_s},
        {"ShiftRoomCost", u"30.3"_s},
        {"ShiftOtherCost", u"0.3"_s},
        {"ShiftTotalCost", u"30.6"_s},
        {"ShiftFloat", u"100.7"_s},
        {"ShiftPaidIn", u"0.1"_s},
        {"ShiftPaidOut", u"0.3"_s},
        {"ShiftPaidRemark", u"找零"_s},
        {"ShiftExpected", u"131.1"_s},
        {"ShiftCounted", u"131.1"_s},
        {"ShiftDifference", u"0"_s},
        {"ShiftCount100", u"1"_s},
        {"ShiftCount50", u"0"_s},
        {"ShiftCount20", u"1"_s},
        {"ShiftCount10", u"1"_s},
        {"ShiftCount5", u"0"_s},
        {"ShiftCount1", u"1"_s},
        {"ShiftCount05", u"0"_s},
        {"ShiftCount01", u"1"_s},
        {"ShiftRemark", u"正常"_s},
    };
    for (const auto& [column, want] : expected)
        QCOMPARE(row.value(QLatin1String(column)).toString(), want);
    // A difference of -0.0 would still compare equal to 0, so its sign bit is checked on its own.
    QVERIFY(!std::signbit(row.value(u"ShiftDifference"_s).toDouble()));
    QVERIFY(!row.next());
}

void ShiftCloseTest::drawerShortByTenFen()
{
    addBill(u"2026-12-11 10:00:00"_s, 60, 27.5, desk);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // 500 + 87.50 = 587.50 should be there; 587.40 was counted.
    const ShiftCloseResult result = RunShiftClose(typed(*figures, u"500"_s, {5, 1, 1, 1, 1, 2, 0, 4}));
    QCOMPARE(int(result.status), int(ShiftCloseResult::Status::Closed));
    QCOMPARE(result.cash.expectedFen, qint64(58750));
    QCOMPARE(result.cash.countedFen, qint64(58740));
    // The difference is counted minus expected, so a short drawer gives a negative value.
    QCOMPARE(result.cash.differenceFen, qint64(-10));
    // Stored in yuan: -10 fen becomes -0.1.
    QCOMPARE(scalar(u"Select ShiftDifference From ShiftClose"_s).toDouble(), -0.1);
    QCOMPARE(scalar(u"Select ShiftCounted From ShiftClose"_s).toDouble(), 587.4);
}

void ShiftCloseTest::nextShiftBeginsWhereTheCloseEnded()
{
    addBill(u"2026-12-11 10:00:00"_s, 50, 0, desk);
    QString error;
    auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // Two 100s and one 50 match the 200 float plus the 50 bill.
    QCOMPARE(int(RunShiftClose(typed(*figures, u"200"_s, {2, 1, 0, 0, 0, 0, 0, 0})).status),
             int(ShiftCloseResult::Status::Closed));
    addBill(u"2026-12-11 22:30:00"_s, 15, 0, desk);
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(23, 0)));
    figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    QVERIFY(!figures->firstClose);
    // The second shift begins at 22:00, where the first close ended, and takes that close's 200
    // float as its previous float.
    QCOMPARE(figures->begin, QDateTime(QDate(2026, 12, 11), QTime(22, 0)));
    QCOMPARE(figures->previousFloatFen, qint64(20000));
    QCOMPARE(figures->billCount, 1);
    QCOMPARE(figures->totalFen, qint64(1500));
    // Two 100s, a 10 and a 5 make the 200 float plus the 15 bill, so there is no difference.
    const ShiftCloseResult second = RunShiftClose(typed(*figures, u"200"_s, {2, 0, 0, 1, 1, 0, 0, 0}));
    QCOMPARE(int(second.status), int(ShiftCloseResult::Status::Closed));
    // A second close on the same day takes sequence 02.
    QCOMPARE(second.serial, u"JB26121102"_s);
    QCOMPARE(second.cash.differenceFen, qint64(0));
}

void ShiftCloseTest::invalidAmountsStoreNothing_data()
{
    QTest::addColumn<QString>("floatText");
    QTest::addColumn<QString>("paidOut");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    using S = ShiftCloseResult::Status;
    QTest::newRow("float not a number")
        << u"五百"_s << QString() << int(S::FloatInvalid) << u"金额格式有误，请重新输入"_s;
    QTest::newRow("paid out in milli-yuan")
        << u"500"_s << u"1.005"_s << int(S::PaidOutInvalid) << u"金额内容可能有误，请重新输入"_s;
    QTest::newRow("float with two points")
        << u"1..2"_s << QString() << int(S::FloatInvalid) << u"“1..2”不是有效的金额"_s;
}

void ShiftCloseTest::invalidAmountsStoreNothing()
{
    QFETCH(QString, floatText);
    QFETCH(QString, paidOut);
    QFETCH(int, status);
    QFETCH(QString, message);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    ShiftCloseInput input = typed(*figures, floatText, {});
    input.paidOutText = paidOut;
    const ShiftCloseResult result = RunShiftClose(input);
    QCOMPARE(int(result.status), status);
    QCOMPARE(ShiftCloseMessage(result), message);
    // A refused entry stores no close row.
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 0);
}

// A bill edited after the window read its figures: the operator must see the
// new takings before closing on them.
void ShiftCloseTest::closeRefusedWhenTheFiguresChanged()
{
    addBill(u"2026-12-11 10:00:00"_s, 50, 0, desk);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // Only the one added bill matches BillIndex > 1, and its total moves from 50 to 55 after the
    // figures were read.
    QCOMPARE(ExecSql(SqlText(u"Update Bill Set BillTotalCost = 55 Where BillIndex > 1"_s)), 1);
    // The single 50 note matches the figures that were read, so the refusal comes only from the
    // changed total.
    const ShiftCloseResult result = RunShiftClose(typed(*figures, u"0"_s, {0, 1, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(int(result.status), int(ShiftCloseResult::Status::Changed));
    QCOMPARE(ShiftCloseMessage(result), u"打开本窗口后又有结帐或交班，数据已重新读取，请核对后再确认交班"_s);
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 0);
}

// Two windows on the same shift: the second close would count the same bills again.
void ShiftCloseTest::closeRefusedWhenTheDeskClosedMeanwhile()
{
    addBill(u"2026-12-11 10:00:00"_s, 50, 0, desk);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    QCOMPARE(int(RunShiftClose(typed(*figures, u"0"_s, {0, 1, 0, 0, 0, 0, 0, 0})).status),
             int(ShiftCloseResult::Status::Closed));
    // The same figures used again after a close on them are refused, so their bills are not
    // counted twice.
    const ShiftCloseResult again = RunShiftClose(typed(*figures, u"0"_s, {0, 1, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(int(again.status), int(ShiftCloseResult::Status::Changed));
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 1);
}

void ShiftCloseTest::slipDataHoldsTheCloseAndItsCount()
{
    addBill(u"2026-12-11 10:00:00"_s, 60, 27.5, desk);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    const ShiftCloseResult result = RunShiftClose(typed(*figures, u"500"_s, {5, 1, 1, 1, 1, 2, 0, 4}));
    QCOMPARE(int(result.status), int(ShiftCloseResult::Status::Closed));
    // The slip is loaded the next morning, so the print time checked below is the clock at
    // loading, not the close's end.
    clock->set(QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    ReportData data;
    QVERIFY2(LoadShiftSlipData(result.shiftIndex, &data, &error), qPrintable(error));
    // The close row is under records "Shift", one row per piece is under lists "Count", and the
    // print time is under variables.
    QCOMPARE(data.records[u"Shift"_s][u"ShiftSerial"_s].toString(), u"JB26121101"_s);
    QCOMPARE(data.records[u"Shift"_s][u"ShiftDifference"_s].toDouble(), -0.1);
    QStringList rows;
    for (const QVariantMap& row : data.lists[u"Count"_s])
        rows << u"%1×%2=%3"_s.arg(row[u"Caption"_s].toString(), row[u"Count"_s].toString(),
                                  QString::number(row[u"Amount"_s].toDouble(), 'f', 2));
    // Each piece gives a row with its caption, its count and the count times the face value,
    // including pieces counted zero.
    QCOMPARE(rows,
             (QStringList{u"100 元×5=500.00"_s, u"50 元×1=50.00"_s, u"20 元×1=20.00"_s, u"10 元×1=10.00"_s,
                          u"5 元×1=5.00"_s, u"1 元×2=2.00"_s, u"0.5 元×0=0.00"_s, u"0.1 元×4=0.40"_s}));
    QCOMPARE(data.variables[u"PrintTime"_s].toString(), u"2026-12-12 09:30:00"_s);
    // With only one close stored, the next index finds nothing, and loading fails with an error
    // instead of giving empty data.
    QVERIFY(!LoadShiftSlipData(result.shiftIndex + 1, &data, &error));
    QCOMPARE(error, u"找不到交班记录"_s);
}

void ShiftCloseTest::closeWritesOneLogRow()
{
    // The audit row's user column comes from this current user, which cleanup clears again.
    globals().CurrentUser = u"前台收银"_s;
    addBill(u"2026-12-11 10:00:00"_s, 60, 27.5, desk);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // The log is emptied after setup, so the close's row is the only one.
    clearAuditLog();
    ShiftCloseInput input = typed(*figures, u"500"_s, {5, 1, 1, 1, 1, 2, 0, 4});
    input.paidInText = u"1"_s;
    input.paidOutText = u"1.1"_s;
    input.remark = u"少一角"_s;
    const ShiftCloseResult result = RunShiftClose(input);
    QCOMPARE(int(result.status), int(ShiftCloseResult::Status::Closed));
    // The row holds the action, the serial and a detail text; expected cash is 500 + 87.50 + 1.00
    // - 1.10 = 587.40, which the counted drawer matches exactly.
    QCOMPARE(auditRows(),
             QStringList{u"交班结算|JB26121101||用户：前台收银；收银台：一号收银台；开始：2026-12-11 10:00:00；"
                         u"结束：2026-12-11 22:00:00；帐单数：1；合计：87.50；备用金：500.00；存入：1.00；"
                         u"取出：1.10；应有现金：587.40；实点现金：587.40；差额：0.00；备注：少一角"_s});
    // The audit time is the fake clock's now.
    QCOMPARE(scalar(u"Select AuditUser || ' ' || AuditTime From AuditLog"_s).toString(),
             u"前台收银 2026-12-11 22:00:00"_s);
}

// A close whose log row cannot be written does not land: no close, no
// serial used, and the desk's shift is still open.
void ShiftCloseTest::failedLogRowLeavesNoClose()
{
    addBill(u"2026-12-11 10:00:00"_s, 50, 0, desk);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    clearAuditLog();
    // Taken after clearing the log, so any close row, used serial or bill mark left behind would
    // show as a difference.
    const QString before = databaseSnapshot();
    // From here on, writing to the audit log fails with an error text containing "log full".
    blockAuditLog();
    const ShiftCloseResult result = RunShiftClose(typed(*figures, u"0"_s, {0, 1, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(int(result.status), int(ShiftCloseResult::Status::Failed));
    QVERIFY(result.error.contains(u"log full"_s));
    QCOMPARE(databaseSnapshot(), before);
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 0);
    QCOMPARE(auditRows(), QStringList());
}

void ShiftCloseTest::demoDatabaseHasClosesThatFollowEachOther()
{
    // The program that init built is dropped, and a demo database is made at 15:00; the
    // framework's own cleanup after this test releases the new program.
    cleanup();
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(15, 0)));
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase(true);
    QSqlQuery closes(Database::connection());
    QVERIFY(closes.exec(u"Select ShiftSerial, ShiftBeginTime, ShiftEndTime, ShiftDifference, ShiftBillCount,"
                        u" ShiftDesk From ShiftClose Order By ShiftEndTime"_s));
    QStringList serials;
    QString previousEnd;
    int short10 = 0;
    while (closes.next()) {
        serials << closes.value(0).toString();
        if (!previousEnd.isEmpty())
            QCOMPARE(closes.value(1).toString(), previousEnd);
        previousEnd = closes.value(2).toString();
        QVERIFY(closes.value(4).toInt() > 0);
        QCOMPARE(closes.value(5).toString(), CurrentDesk());
        // Exactly one demo close is ten fen short; every other one must balance to zero.
        if (closes.value(3).toDouble() == -0.1)
            ++short10;
        else
            QCOMPARE(closes.value(3).toDouble(), 0.0);
    }
    QCOMPARE(serials, (QStringList{u"JB26120601"_s, u"JB26120701"_s, u"JB26120801"_s, u"JB26120901"_s}));
    QCOMPARE(short10, 1);
    // The open shift begins where the last close ended, and holds yesterday's bills.
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), CurrentDesk(), clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // The open shift starts at the last demo close's end and carries that close's 500 float.
    QCOMPARE(toDbText(figures->begin), u"2026-12-09 23:00:00"_s);
    QCOMPARE(figures->previousFloatFen, qint64(50000));
    QVERIFY(figures->billCount > 0);
}

// A checkout in the same second as the close, after it: the close did not
// count it, so the next one does.
void ShiftCloseTest::checkoutInTheCloseSecondGoesToTheNextClose()
{
    addBill(u"2026-12-11 10:00:00"_s, 50, 0, desk);
    QCOMPARE(int(closeNow(desk).status), int(ShiftCloseResult::Status::Closed));
    const qint64 late = addBill(u"2026-12-11 22:00:00"_s, 30, 2.5, desk);
    // Made in the close's second but after the close, the bill has no BillShift mark.
    QCOMPARE(scalar(u"Select Count(*) From Bill Where BillIndex = ? And BillShift Is Null"_s, {late}).toInt(), 1);
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(23, 0)));
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // The next shift begins at 22:00 and still counts the 22:00 bill, because the bill is
    // unmarked, not because of its time.
    QCOMPARE(figures->begin, QDateTime(QDate(2026, 12, 11), QTime(22, 0)));
    QCOMPARE(figures->billCount, 1);
    QCOMPARE(figures->totalFen, qint64(3250));
    const ShiftCloseResult second = RunShiftClose(typed(*figures, u"0"_s, {}));
    QCOMPARE(int(second.status), int(ShiftCloseResult::Status::Closed));
    // The second close marks the bill with its own index and stores its 32.50 total.
    QCOMPARE(scalar(u"Select BillShift From Bill Where BillIndex = ?"_s, {late}).toInt(), second.shiftIndex);
    QCOMPARE(scalar(u"Select ShiftTotalCost From ShiftClose Where ShiftIndex = ?"_s, {second.shiftIndex}).toDouble(),
             32.5);
}

// The clock set back an hour after a close: a bill dated before that close's
// end still goes to the next close, and the shift after begins where the
// close written last ended.
void ShiftCloseTest::billDatedBeforeThePreviousCloseByAClockSetBack()
{
    addBill(u"2026-12-11 10:00:00"_s, 50, 0, desk);
    QCOMPARE(int(closeNow(desk).status), int(ShiftCloseResult::Status::Closed));
    // The clock moves back to 21:10, before the first close's 22:00 end.
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(21, 10)));
    const qint64 early = addBill(u"2026-12-11 21:10:00"_s, 40, 0, desk);
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(21, 30)));
    QString error;
    auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    // The 21:10 bill is counted though it is dated before the previous close ended, because it is
    // unmarked.
    QCOMPARE(figures->billCount, 1);
    QCOMPARE(figures->totalFen, qint64(4000));
    ShiftCloseInput input = typed(*figures, u"123"_s, {});
    const ShiftCloseResult second = RunShiftClose(input);
    QCOMPARE(int(second.status), int(ShiftCloseResult::Status::Closed));
    QCOMPARE(scalar(u"Select BillShift From Bill Where BillIndex = ?"_s, {early}).toInt(), second.shiftIndex);

    clock->set(QDateTime(QDate(2026, 12, 11), QTime(21, 45)));
    figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(figures, qPrintable(error));
    QCOMPARE(figures->previousShift, second.shiftIndex);
    // The third shift begins at 21:30, the end of the close written last, not at the later 22:00
    // end of the first close.
    QCOMPARE(figures->begin, QDateTime(QDate(2026, 12, 11), QTime(21, 30)));
    QCOMPARE(figures->previousFloatFen, qint64(12300));
    QCOMPARE(figures->billCount, 0);
    // A close with no bills is still stored, which makes three closes.
    const ShiftCloseResult third = RunShiftClose(typed(*figures, u"123"_s, {}));
    QCOMPARE(int(third.status), int(ShiftCloseResult::Status::Closed));
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 3);
}

// A bill without a desk is shown at both desks until one closes on it; the
// other desk's close on the figures it showed is refused, and after reading
// again it counts only its own bill. Every close stores what it marked.
void ShiftCloseTest::billIsCountedByExactlyOneClose()
{
    const QString other = u"二号收银台"_s;
    const qint64 shared = addBill(u"2026-12-11 09:00:00"_s, 70, 0, QString());
    addBill(u"2026-12-11 10:00:00"_s, 10, 0, desk);
    addBill(u"2026-12-11 11:00:00"_s, 20, 0, other);
    QString error;
    const auto atFirst = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    const auto atSecond = LoadShiftFigures(Database::connection(), other, clock->now(), &error);
    QVERIFY2(atFirst && atSecond, qPrintable(error));
    // The deskless 70 bill shows at both desks: 70 + 10 = 80 here and 70 + 20 = 90 at the other
    // desk.
    QCOMPARE(atFirst->totalFen, qint64(8000));
    QCOMPARE(atSecond->totalFen, qint64(9000));

    const ShiftCloseResult first = RunShiftClose(typed(*atFirst, u"0"_s, {}));
    QCOMPARE(int(first.status), int(ShiftCloseResult::Status::Closed));
    // The other desk's figures still hold the deskless bill that the first close just marked, so
    // its close is refused.
    const ShiftCloseResult stale = RunShiftClose(typed(*atSecond, u"0"_s, {}));
    QCOMPARE(int(stale.status), int(ShiftCloseResult::Status::Changed));
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 1);
    const auto again = LoadShiftFigures(Database::connection(), other, clock->now(), &error);
    QVERIFY2(again, qPrintable(error));
    QCOMPARE(again->billCount, 1);
    QCOMPARE(again->totalFen, qint64(2000));
    QCOMPARE(int(RunShiftClose(typed(*again, u"0"_s, {})).status), int(ShiftCloseResult::Status::Closed));

    QCOMPARE(scalar(u"Select BillShift From Bill Where BillIndex = ?"_s, {shared}).toInt(), first.shiftIndex);
    // Every bill added in this test now carries a close.
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1 And BillShift Is Null"_s), 0);
    // Two bills for the first close and one for the second.
    QCOMPARE(scalar(u"Select Sum(ShiftBillCount) From ShiftClose"_s).toInt(), 3);
    // What each close stored is what it marked.
    QCOMPARE(countRows(u"Select * From ShiftClose Where ShiftBillCount <>"
                       u" (Select Count(*) From Bill Where BillShift = ShiftIndex)"
                       u" Or ShiftTotalCost <> (Select Sum(BillTotalCost) From Bill Where BillShift = ShiftIndex)"_s),
             0);
    // Both desks start over with nothing to count.
    for (const QString& atDesk : {desk, other}) {
        const auto after = LoadShiftFigures(Database::connection(), atDesk, clock->now(), &error);
        QVERIFY2(after, qPrintable(error));
        QCOMPARE(after->billCount, 0);
    }
}

// A database of the previous version with closes: each bill gets the close
// that counted it by the old rule (at or before its desk's close end; a bill
// without a desk at or before any desk's), so the first close after the
// upgrade counts only what no close counted before.
void ShiftCloseTest::upgradeMarksTheBillsTheClosesCounted()
{
    const QString other = u"二号收银台"_s;
    QString error;
    // Closes are written with only a serial, a desk and an end; the serial is set to the end text
    // so each one is unique.
    const auto close = [&error](const QString& atDesk, const QString& end) {
        return insertRow(Database::connection(), u"ShiftClose"_s,
                         {{u"ShiftSerial"_s, end}, {u"ShiftDesk"_s, atDesk}, {u"ShiftEndTime"_s, end}}, &error);
    };
    const qint64 oneEarly = close(desk, u"2026-12-11 12:00:00"_s);
    const qint64 twoOnly = close(other, u"2026-12-11 15:00:00"_s);
    const qint64 oneLate = close(desk, u"2026-12-11 18:00:00"_s);
    QVERIFY2(oneEarly > 0 && twoOnly > 0 && oneLate > 0, qPrintable(error));
    struct Case {
        const char* created;
        QString desk;
        qint64 shift; // 0: counted by no close yet
    };
    // By the old rule a bill goes to the earliest close of its desk ending at or after it: the
    // 11:00 bill goes to the 12:00 close, not the 18:00 one. A bill in the close's own second
    // still belongs to that close. A deskless bill takes the earliest close of any desk.
    const Case cases[] = {
        {"2026-12-11 11:00:00", desk, oneEarly},  {"2026-12-11 12:00:00", desk, oneEarly},
        {"2026-12-11 17:00:00", desk, oneLate},   {"2026-12-11 19:00:00", desk, 0},
        {"2026-12-11 14:00:00", other, twoOnly},  {"2026-12-11 16:00:00", other, 0},
        {"2026-12-11 11:30:00", QString(), oneEarly}, {"2026-12-11 14:30:00", QString(), twoOnly},
        {"2026-12-11 18:30:00", QString(), 0},
    };
    QList<qint64> bills;
    for (const Case& each : cases)
        bills << addBill(QString::fromLatin1(each.created), 10, 0, each.desk);
    // Back to version 3: no BillShift nor the later attempt mark, its version mark.
    QSqlQuery query(Database::connection());
    // Every statement must succeed, on SQLite or PostgreSQL alike, for the database to stand as a
    // version 3 one.
    for (const QString& statement :
         {u"Drop Index IX_BillShift"_s, u"Drop Index IX_ShiftEnd"_s, u"Alter Table Bill Drop Column BillShift"_s,
          u"Drop Index IX_MoneyAttempt"_s, u"Alter Table MoneyTable Drop Column MoneyAttempt"_s,
          Schema::versionMarkStatement(onPostgres() ? Engine::PostgreSQL : Engine::SQLite, 3)})
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    // Applies the upgrade steps after version 3, which must add BillShift back and fill it by the
    // old rule checked below.
    QVERIFY2(ApplyUpgradeSteps(Database::connection(), 3,
                               Schema::upgradeSteps(onPostgres() ? Engine::PostgreSQL : Engine::SQLite), &error),
             qPrintable(error));
    QCOMPARE(Schema::fileVersion(Database::connection(), &error), Schema::version);
    // An empty text from the check is taken as the upgraded schema matching the current one.
    QCOMPARE(Schema::check(Database::connection()), QString());
    for (qsizetype i = 0; i < bills.size(); ++i) {
        const QVariant shift = scalar(u"Select BillShift From Bill Where BillIndex = ?"_s, {bills[i]});
        // A null BillShift is read as 0, the case's mark for no close.
        QCOMPARE(shift.isNull() ? 0 : shift.toLongLong(), cases[i].shift);
    }
    const auto one = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    QVERIFY2(one, qPrintable(error));
    QCOMPARE(one->previousShift, int(oneLate));
    // The desk's open shift holds its 19:00 bill and the deskless 18:30 one.
    QCOMPARE(one->billCount, 2);
    const auto two = LoadShiftFigures(Database::connection(), other, clock->now(), &error);
    QVERIFY2(two, qPrintable(error));
    // The other desk's shift holds its 16:00 bill and the same deskless 18:30 bill, which shows at
    // both desks until one of them closes.
    QCOMPARE(two->billCount, 2);
}

QTEST_GUILESS_MAIN(ShiftCloseTest)
#include "ShiftCloseTest.moc"
