/*
 * Checks the operating report's loaders against the database that init opens for each test. Each
 * test inserts bills, one at a time through addBill or in bulk in one transaction, then calls
 * LoadOperatingRooms, LoadOperatingBills, LoadOperatingTotals or LoadBillTotals with an SqlText
 * filter fragment and its bound values. Room lines are flattened to strings by lines() so a whole
 * list compares at once. Amounts are compared as FenTotalText strings, so the checks are exact to
 * the fen rather than subject to double rounding.
 */
#include "OperatingReport.h"
#include "Database.h"
#include "ReportLists.h"
#include "Transaction.h"
#include "Rows.h"
#include "TestProgram.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The operating report's figures: bill by bill and per room.
class OperatingReportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyFilterListsEveryRoomWithZeros();
    void filterDropsRoomsWithoutMatchingBills();
    void deletedRoomsBillsOnlyBillByBill();
    void totalsOfAnEmptyResultAreZero();
    void billsComeInKeyOrder();
    void manyLargestBillsAddUpExactly();

private:
    static int addBill(const QString& room, double rent, double other, const QString& begin);
    static QStringList lines(const QList<QVariantMap>& rows);
    std::unique_ptr<TestProgram> program;
};

void OperatingReportTest::init()
{
    program = std::make_unique<TestProgram>();
    // Every test and addBill write through Database::connection(), so the database must be open
    // before any test body runs.
    program->createAndOpenDatabase();
}

void OperatingReportTest::cleanup()
{
    program.reset();
}

// Gives each bill the same serial and room type; the total is always rent plus other, so tests
// choose only the room, the amounts and the begin time.
int OperatingReportTest::addBill(const QString& room, double rent, double other, const QString& begin)
{
    QString error;
    const qint64 key = insertRow(Database::connection(), u"Bill"_s,
                                 {{u"BillSerial"_s, u"261201001"_s},
                                  {u"BillBeginTime"_s, begin},
                                  {u"BillRoomName"_s, room},
                                  {u"BillRoomType"_s, u"计时收费"_s},
                                  {u"BillRoomCost"_s, rent},
                                  {u"BillOtherCost"_s, other},
                                  {u"BillTotalCost"_s, rent + other}},
                                 &error);
    // insertRow signals failure with a negative key; qFatal ends the whole run, since every later
    // comparison would rest on a missing bill.
    if (key < 0)
        qFatal("addBill: %s", qPrintable(error));
    // Narrowed to int so it compares directly with BillIndex read back through toInt().
    return int(key);
}

// Each room line as "index name type rent/other/total".
QStringList OperatingReportTest::lines(const QList<QVariantMap>& rows)
{
    QStringList texts;
    for (const QVariantMap& row : rows)
        texts << u"%1 %2 %3 %4/%5/%6"_s.arg(row[u"RoomIndex"_s].toString(), row[u"RoomName"_s].toString(),
                                            row[u"RoomType"_s].toString(), row[u"RoomCost"_s].toString(),
                                            row[u"RoomCost2"_s].toString(), row[u"RoomCost3"_s].toString());
    return texts;
}

void OperatingReportTest::emptyFilterListsEveryRoomWithZeros()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"B02"_s, u"占用"_s, u"计次收费"_s);
    addRoom(u"C03"_s, u"空闲"_s);
    addBill(u"A01"_s, 0.1, 0.2, u"2026-12-01 10:00:00"_s);
    addBill(u"A01"_s, 0.2, 0.005, u"2026-12-02 10:00:00"_s);
    addBill(u"C03"_s, 40, 0, u"2026-11-02 10:00:00"_s);
    QList<QVariantMap> rows;
    QString error;
    // An empty SqlText applies no filter, so the November bill for C03 counts, and B02 gets a zero
    // line even though it has no bills.
    QVERIFY2(LoadOperatingRooms(SqlText(), &rows, &error), qPrintable(error));
    // A01 sums to rent 0.3, other 0.2 + 0.005 = 0.205 and total 0.505, which the line shows as
    // 0.21 and 0.51, so each room's sums are rounded to two places.
    QCOMPARE(lines(rows), (QStringList{u"2 A01 计时收费 0.3/0.21/0.51"_s, u"3 B02 计次收费 0/0/0"_s,
                                       u"4 C03 计时收费 40/0/40"_s}));
    const OperatingTotals totals = RoomLineTotals(rows);
    QCOMPARE(totals.count, 3);
    // The totals add the rounded line values: rent 0.3 + 0 + 40 = 40.30, other 0.21, total 0.51 +
    // 40 = 40.51.
    QCOMPARE(FenTotalText(totals.roomFen), u"40.30"_s);
    QCOMPARE(FenTotalText(totals.otherFen), u"0.21"_s);
    QCOMPARE(FenTotalText(totals.totalFen), u"40.51"_s);
}

void OperatingReportTest::filterDropsRoomsWithoutMatchingBills()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"B02"_s, u"空闲"_s);
    addRoom(u"C03"_s, u"空闲"_s);
    addBill(u"A01"_s, 10, 1, u"2026-12-01 10:00:00"_s);
    addBill(u"B02"_s, 20, 2, u"2026-11-30 23:00:00"_s);
    addBill(u"A01"_s, 30, 3, u"2026-11-15 10:00:00"_s);
    // The fragment carries a placeholder bound to the value. Only A01's bill of 1 December passes:
    // B02's bill at 23:00 on 30 November and A01's mid-November bill fall before the bound.
    const SqlText december(u" And (BillBeginTime >= ?)"_s, {u"2026-12-01 00:00:00"_s});
    QList<QVariantMap> rows;
    QString error;
    QVERIFY2(LoadOperatingRooms(december, &rows, &error), qPrintable(error));
    // The value is bound as a parameter, so it is compared literally as a serial. No bill matches,
    // yet the load still succeeds and returns an empty list.
    QCOMPARE(lines(rows), QStringList{u"2 A01 计时收费 10/1/11"_s});
    // A filter that no bill passes leaves no line at all.
    QVERIFY(LoadOperatingRooms(SqlText(u" And (BillSerial = ?)"_s, {u"'; Drop Table Bill; --"_s}), &rows,
                               &error));
    QVERIFY(rows.isEmpty());
}

void OperatingReportTest::deletedRoomsBillsOnlyBillByBill()
{
    addRoom(u"A01"_s, u"空闲"_s);
    const int kept = addBill(u"A01"_s, 10, 0, u"2026-12-01 10:00:00"_s);
    // No room named 旧房间 exists, so this bill is missing from the room lines but still appears in
    // the bill list and the totals.
    const int orphan = addBill(u"旧房间"_s, 25, 5, u"2026-12-01 11:00:00"_s);
    QList<QVariantMap> rooms;
    QString error;
    QVERIFY(LoadOperatingRooms(SqlText(), &rooms, &error));
    QCOMPARE(lines(rooms), QStringList{u"2 A01 计时收费 10/0/10"_s});
    QList<QVariantMap> bills;
    QVERIFY(LoadOperatingBills(SqlText(), &bills, &error));
    QCOMPARE(bills.size(), 2);
    QCOMPARE(bills[0][u"BillIndex"_s].toInt(), kept);
    QCOMPARE(bills[1][u"BillIndex"_s].toInt(), orphan);
    // The totals cover both bills: rent 10 + 25 = 35, other 0 + 5 = 5, total 40.
    const std::optional<OperatingTotals> totals = LoadOperatingTotals(SqlText(), &error);
    QVERIFY(totals);
    QCOMPARE(totals->count, 2);
    QCOMPARE(FenTotalText(totals->roomFen), u"35.00"_s);
    QCOMPARE(FenTotalText(totals->otherFen), u"5.00"_s);
    QCOMPARE(FenTotalText(totals->totalFen), u"40.00"_s);
}

void OperatingReportTest::totalsOfAnEmptyResultAreZero()
{
    addBill(u"A01"_s, 10, 0, u"2026-12-01 10:00:00"_s);
    QString error;
    const std::optional<OperatingTotals> totals =
        LoadOperatingTotals(SqlText(u" And (BillRoomName = ?)"_s, {u"无"_s}), &error);
    QVERIFY2(totals, qPrintable(error));
    QCOMPARE(totals->count, 0);
    QCOMPARE(FenTotalText(totals->totalFen), u"0.00"_s);
    // A filter naming an unknown column makes the query fail; the result is an empty optional, not
    // zero totals.
    QVERIFY(!LoadOperatingTotals(SqlText(u" And (NoSuchColumn = ?)"_s, {1}), &error));
}

void OperatingReportTest::billsComeInKeyOrder()
{
    // Inserted out of time order: the list follows the key, never the time.
    const int first = addBill(u"A01"_s, 1, 0, u"2026-12-05 10:00:00"_s);
    addBill(u"A01"_s, 2, 0, u"2026-12-01 10:00:00"_s);
    const int third = addBill(u"A01"_s, 3, 0, u"2026-12-05 10:00:00"_s);
    QList<QVariantMap> bills;
    QString error;
    // The filter drops the bill with rent 2. The other two share a begin time, so only key order
    // decides which comes first.
    QVERIFY(LoadOperatingBills(SqlText(u" And (BillRoomCost <> ?)"_s, {2}), &bills, &error));
    QCOMPARE(bills.size(), 2);
    QCOMPARE(bills[0][u"BillIndex"_s].toInt(), first);
    QCOMPARE(bills[1][u"BillIndex"_s].toInt(), third);
}

// 2,000 bills of the largest amount sum to 2e13 yuan, past where a double
// keeps the fen: every footer and printed total must still be exact.
void OperatingReportTest::manyLargestBillsAddUpExactly()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"B02"_s, u"空闲"_s);
    constexpr int bills = 2000;
    // The amount 9,999,999,999.99 expressed in fen, the unit the totals use.
    constexpr qint64 rentFen = 999999999999; // 9,999,999,999.99
    constexpr qint64 otherFen = 1;
    {
        // All 2,000 inserts go into one transaction, and the commit result is checked before the
        // loaders run.
        Transaction transaction(Database::connection());
        QSqlQuery insert(Database::connection());
        QVERIFY(insert.prepare(u"Insert Into Bill (BillSerial, BillBeginTime, BillRoomName, BillRoomType,"
                               " BillRoomCost, BillOtherCost, BillTotalCost) Values (?, ?, ?, ?, ?, ?, ?)"_s));
        for (int i = 0; i < bills; ++i) {
            insert.addBindValue(u"261201001"_s);
            insert.addBindValue(u"2026-12-01 10:00:00"_s);
            // The bills alternate between the two rooms, giving each room 1,000 bills, so the room
            // lines must add two large halves exactly.
            insert.addBindValue(i % 2 ? u"B02"_s : u"A01"_s);
            insert.addBindValue(u"计时收费"_s);
            // The amounts are bound as doubles, so the loaders must recover whole fen from them.
            insert.addBindValue(9999999999.99);
            insert.addBindValue(0.01);
            insert.addBindValue(9999999999.99 + 0.01);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QVERIFY2(transaction.commit(), qPrintable(transaction.error()));
    }
    // The integer computation the totals must equal.
    const FenTotal room = FenTotal(rentFen) * bills;
    const FenTotal other = FenTotal(otherFen) * bills;
    QCOMPARE(FenTotalText(room), u"19999999999980.00"_s);

    QString error;
    const std::optional<OperatingTotals> totals = LoadOperatingTotals(SqlText(), &error);
    QVERIFY2(totals, qPrintable(error));
    QCOMPARE(totals->count, bills);
    QCOMPARE(FenTotalText(totals->roomFen), FenTotalText(room));
    QCOMPARE(FenTotalText(totals->otherFen), FenTotalText(other));
    QCOMPARE(FenTotalText(totals->totalFen), FenTotalText(room + other));

    QList<QVariantMap> rows;
    QVERIFY2(LoadOperatingRooms(SqlText(), &rows, &error), qPrintable(error));
    // Adding the two per-room lines must give the same fen as the query's own totals.
    const OperatingTotals lines = RoomLineTotals(rows);
    QCOMPARE(lines.count, 2);
    QCOMPARE(FenTotalText(lines.roomFen), FenTotalText(room));
    QCOMPARE(FenTotalText(lines.totalFen), FenTotalText(room + other));

    // The bill list's footer totals are checked against the same integer result.
    const std::optional<BillTotals> list = LoadBillTotals(SqlText(), &error);
    QVERIFY2(list, qPrintable(error));
    QCOMPARE(list->count, bills);
    QCOMPARE(FenTotalText(list->totalFen), FenTotalText(room + other));
}

QTEST_GUILESS_MAIN(OperatingReportTest)
#include "OperatingReportTest.moc"
