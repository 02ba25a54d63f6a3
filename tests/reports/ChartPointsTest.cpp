/*
 * Tests how rows become chart points: SelectChartPoints orders and cuts them, LegendText and
 * MarkText word them, and LoadRoomStatePoints and LoadIncomePoints read them from the database.
 * The pure tests feed lists straight in. The loading tests each build their own TestProgram and
 * create a fresh database first, then add rooms with addRoom and bills with addBill. A loader is
 * then called with a SqlText filter, which is empty unless the filter itself is under test.
 */
#include "ChartPoints.h"
#include "CostEntries.h"
#include "Database.h"
#include "Rows.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Lets QList<ChartPoint> serve as a QTest data column and be read back with QFETCH in the
// data-driven tests.
Q_DECLARE_METATYPE(gw::ChartPoint)

// Which points the room and income charts draw.
class ChartPointsTest : public QObject {
    Q_OBJECT
private slots:
    void selection_data();
    void selection();
    void legendAndMarkTexts();
    void legendSharesOfNegativeTotals();
    void roomStates();
    void incomeKeepsTheTwentyLargest_data();
    void incomeKeepsTheTwentyLargest();
    void itemsCountOnlyBilledEntries();
    void filterValuesAreBound();

private:
    // Writes OtherCost as total minus rent, so the three cost columns agree. The bill's key is
    // returned so that costs can be tied to that bill.
    static int addBill(const QString& room, double rent, double total,
                       const QString& serial = u"261211001"_s);
    static QStringList labels(const QList<ChartPoint>& points);
};

int ChartPointsTest::addBill(const QString& room, double rent, double total, const QString& serial)
{
    QString error;
    const qint64 key = insertRow(Database::connection(), u"Bill"_s,
                                 {{u"BillSerial"_s, serial},
                                  {u"BillBeginTime"_s, u"2026-12-11 10:00:00"_s},
                                  {u"BillRoomName"_s, room},
                                  {u"BillRoomCost"_s, rent},
                                  {u"BillOtherCost"_s, total - rent},
                                  {u"BillTotalCost"_s, total}},
                                 &error);
    // A negative key means the insert failed; qFatal stops the whole test process rather than just
    // failing this test.
    if (key < 0)
        qFatal("addBill: %s", qPrintable(error));
    return int(key);
}

QStringList ChartPointsTest::labels(const QList<ChartPoint>& points)
{
    QStringList texts;
    for (const ChartPoint& p : points)
        texts << p.label;
    return texts;
}

void ChartPointsTest::selection_data()
{
    QTest::addColumn<QList<ChartPoint>>("rows");
    QTest::addColumn<QList<ChartPoint>>("points");
    QList<ChartPoint> many;
    QList<ChartPoint> largest;
    // many holds R1..R25 with values 1..25; largest is the expected cut: R25 down to R6, twenty
    // points, largest first.
    for (int i = 1; i <= 25; ++i)
        many.append({u"R%1"_s.arg(i), double(i)});
    for (int i = 25; i >= 6; --i)
        largest.append({u"R%1"_s.arg(i), double(i)});
    QTest::newRow("empty") << QList<ChartPoint>{} << QList<ChartPoint>{};
    QTest::newRow("zeros dropped") << QList<ChartPoint>{{u"a"_s, 0}, {u"b"_s, 3}, {u"c"_s, 0}}
                                   << QList<ChartPoint>{{u"b"_s, 3}};
    QTest::newRow("largest first, ties in order")
        << QList<ChartPoint>{{u"a"_s, 1}, {u"b"_s, 5}, {u"c"_s, 1}, {u"d"_s, 2.5}}
        << QList<ChartPoint>{{u"b"_s, 5}, {u"d"_s, 2.5}, {u"a"_s, 1}, {u"c"_s, 1}};
    QTest::newRow("25 rows keep the 20 largest") << many << largest;
    QList<ChartPoint> zerosAmongMany = many;
    // Thirty zero rows put ahead of the real ones must be dropped before the cut to twenty, or
    // they would crowd out R6..R25.
    for (int i = 0; i < 30; ++i)
        zerosAmongMany.prepend({u"Z%1"_s.arg(i), 0});
    QTest::newRow("zeros do not use up places") << zerosAmongMany << largest;
    // A negative total is not dropped like a zero; sorting by value puts -4 after 2.
    QTest::newRow("negative total kept, last")
        << QList<ChartPoint>{{u"a"_s, -4}, {u"b"_s, 2}} << QList<ChartPoint>{{u"b"_s, 2}, {u"a"_s, -4}};
}

void ChartPointsTest::selection()
{
    QFETCH(QList<ChartPoint>, rows);
    QFETCH(QList<ChartPoint>, points);
    QCOMPARE(SelectChartPoints(rows), points);
}

void ChartPointsTest::legendAndMarkTexts()
{
    const QList<ChartPoint> points{{u"空闲"_s, 3}, {u"占用"_s, 4}, {u"超时"_s, 1}};
    // The total is 3+4+1=8, so 3/8 gives 37.5%, 4/8 gives 50.0% and 1/8 gives 12.5%, always with
    // one decimal.
    QCOMPARE(LegendText(points[0], points), u"空闲 37.5%"_s);
    QCOMPARE(LegendText(points[1], points), u"占用 50.0%"_s);
    QCOMPARE(LegendText(points[2], points), u"超时 12.5%"_s);
    QCOMPARE(MarkText(points[0]), u"空闲 3"_s);
    const ChartPoint cola{u"可乐"_s, 12.5};
    QCOMPARE(MarkText(cola), u"可乐 12.5"_s);
}

// A refund can leave a room's total below zero. The pie draws every slice by
// its size, so the legend gives each point its share of the sizes: the shares
// add up to 100% and match the slices, instead of reading 125% and -25%.
void ChartPointsTest::legendSharesOfNegativeTotals()
{
    const QList<ChartPoint> points{{u"A01"_s, 100}, {u"A02"_s, -20}};
    // Shares use sizes: 100/(100+20)=83.3% and 20/120=16.7%. The mark keeps the sign.
    QCOMPARE(LegendText(points[0], points), u"A01 83.3%"_s);
    QCOMPARE(LegendText(points[1], points), u"A02 16.7%"_s);
    QCOMPARE(MarkText(points[1]), u"A02 -20"_s);
    // The values sum to zero, but the sizes sum to 10, so each gets 50.0% with no division by
    // zero.
    const QList<ChartPoint> even{{u"A01"_s, 5}, {u"A02"_s, -5}};
    QCOMPARE(LegendText(even[0], even), u"A01 50.0%"_s);
    QCOMPARE(LegendText(even[1], even), u"A02 50.0%"_s);
}

void ChartPointsTest::roomStates()
{
    TestProgram program;
    program.createAndOpenDatabase();
    // Six rooms, all named R, are counted by state: three 空闲, two 占用 and one 超时, largest first.
    for (const char16_t* state : {u"空闲", u"占用", u"空闲", u"超时", u"空闲", u"占用"})
        addRoom(u"R"_s, QString::fromUtf16(state));
    QList<ChartPoint> points;
    QString error;
    QVERIFY(LoadRoomStatePoints(&points, &error));
    // No room is booked, so "预订" has no slice.
    QCOMPARE(points, (QList<ChartPoint>{{u"空闲"_s, 3}, {u"占用"_s, 2}, {u"超时"_s, 1}}));
}

void ChartPointsTest::incomeKeepsTheTwentyLargest_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("largest");
    QTest::newRow("rent") << u"房租收入"_s << u"R25 250"_s;
    QTest::newRow("takings") << u"经营收入"_s << u"R25 275"_s;
}

void ChartPointsTest::incomeKeepsTheTwentyLargest()
{
    QFETCH(QString, choice);
    QFETCH(QString, largest);
    TestProgram program;
    program.createAndOpenDatabase();
    for (int i = 1; i <= 25; ++i) {
        // Two-digit names keep the labels sortable. Each room gets two bills, so R25 sums to rent
        // 2*125=250 and total 2*137.5=275. The twentieth largest is R06.
        const QString name = u"R%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        addRoom(name, u"空闲"_s);
        addBill(name, i * 5, i * 5.5);
        addBill(name, i * 5, i * 5.5); // two bills per room are added up
    }
    // A room whose bills sum to zero gets no point. A bill whose room is not in the room table is
    // left out.
    addRoom(u"零"_s, u"空闲"_s);
    addBill(u"零"_s, 0, 0);
    addBill(u"已删除"_s, 900, 900); // a deleted room's bills have no slice
    QList<ChartPoint> points;
    QString error;
    QVERIFY(LoadIncomePoints(IncomeKindFromText(choice), SqlText(), &points, &error));
    QCOMPARE(points.size(), 20);
    QCOMPARE(MarkText(points.first()), largest);
    QCOMPARE(points.last().label, u"R06"_s);
    QVERIFY(!labels(points).contains(u"零"_s));
    QVERIFY(!labels(points).contains(u"已删除"_s));
}

void ChartPointsTest::itemsCountOnlyBilledEntries()
{
    TestProgram program;
    program.createAndOpenDatabase();
    addRoom(u"A01"_s, u"占用"_s);
    const int first = addBill(u"A01"_s, 20, 35);
    const int second = addBill(u"A01"_s, 20, 28);
    QString error;
    QVERIFY(AddCost({0, first, u"A01"_s, u"可乐"_s, 5, QString()}, &error));
    QVERIFY(AddCost({0, first, u"A01"_s, u"手套"_s, 10, QString()}, &error));
    QVERIFY(AddCost({0, second, u"A01"_s, u"可乐"_s, 8, QString()}, &error));
    // A cost with bill key 0 is not yet billed and is ignored. So 可乐 is 5+8=13, 手套 is only 10, and
    // the zero-cost 赠品 is dropped.
    QVERIFY(AddCost({0, 0, u"A01"_s, u"手套"_s, 50, QString()}, &error)); // open, not yet billed
    QVERIFY(AddCost({0, second, u"A01"_s, u"赠品"_s, 0, QString()}, &error));
    QList<ChartPoint> points;
    QVERIFY(LoadIncomePoints(IncomeKind::Items, SqlText(), &points, &error));
    QCOMPARE(points, (QList<ChartPoint>{{u"可乐"_s, 13}, {u"手套"_s, 10}}));
}

void ChartPointsTest::filterValuesAreBound()
{
    TestProgram program;
    program.createAndOpenDatabase();
    addRoom(u"A'01"_s, u"空闲"_s);
    addRoom(u"B02"_s, u"空闲"_s);
    // The quote in the room name and the quote and percent sign in the serial only match because
    // the filter value is bound through ?. The result is just A'01 and no SQL error.
    addBill(u"A'01"_s, 10, 10, u"26%'1"_s);
    addBill(u"B02"_s, 20, 20, u"261212001"_s);
    QList<ChartPoint> points;
    QString error;
    const SqlText filter(u" And (BillSerial = ?)"_s, {u"26%'1"_s});
    QVERIFY2(LoadIncomePoints(IncomeKind::RoomRent, filter, &points, &error), qPrintable(error));
    QCOMPARE(points, (QList<ChartPoint>{{u"A'01"_s, 10}}));
}

QTEST_GUILESS_MAIN(ChartPointsTest)
#include "ChartPointsTest.moc"
