#include "ShiftFigures.h"
#include "Database.h"
#include "Rows.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The takings a shift close shows: each bill's stored amounts rounded to the
// fen the way the drawer count rounds a typed amount, half a fen away from
// zero, whichever engine holds the bills. A server that rounded half a fen
// to even would show a shift a fen short of the same bills in a file.
class ShiftFiguresTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void billAmountsRoundToTheFen_data();
    void billAmountsRoundToTheFen();
    void eachBillIsRoundedBeforeTheSum();

private:
    void addBill(double room, double other);
    std::unique_ptr<TestProgram> program;
    const QString desk = u"一号收银台"_s;
    const QDateTime now{QDate(2026, 12, 11), QTime(22, 0)};
};

void ShiftFiguresTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void ShiftFiguresTest::cleanup()
{
    program.reset();
}

void ShiftFiguresTest::addBill(double room, double other)
{
    QString error;
    QVERIFY2(insertRow(Database::connection(), u"Bill"_s,
                       {{u"BillSerial"_s, u"261211001"_s},
                        {u"BillCreateTime"_s, u"2026-12-11 21:00:00"_s},
                        {u"BillRoomCost"_s, room},
                        {u"BillOtherCost"_s, other},
                        {u"BillTotalCost"_s, room + other},
                        {u"BillDesk"_s, desk}},
                       &error) > 0,
             qPrintable(error));
}

void ShiftFiguresTest::billAmountsRoundToTheFen_data()
{
    QTest::addColumn<double>("room");
    QTest::addColumn<double>("other");
    QTest::addColumn<qint64>("roomFen");
    QTest::addColumn<qint64>("otherFen");
    QTest::addColumn<qint64>("totalFen");
    // Half a fen, exact in binary: rounded up, never to the even fen.
    QTest::newRow("half a fen") << 0.125 << 10.125 << qint64(13) << qint64(1013) << qint64(1025);
    QTest::newRow("half a fen in the total") << 0.625 << 2.5 << qint64(63) << qint64(250) << qint64(313);
    QTest::newRow("whole fen") << 30.1 << 0.2 << qint64(3010) << qint64(20) << qint64(3030);
}

void ShiftFiguresTest::billAmountsRoundToTheFen()
{
    QFETCH(double, room);
    QFETCH(double, other);
    addBill(room, other);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, now, &error);
    QVERIFY2(figures, qPrintable(error));
    QCOMPARE(figures->billCount, 1);
    QFETCH(qint64, roomFen);
    QFETCH(qint64, otherFen);
    QFETCH(qint64, totalFen);
    QCOMPARE(figures->roomFen, roomFen);
    QCOMPARE(figures->otherFen, otherFen);
    QCOMPARE(figures->totalFen, totalFen);
}

// Three bills of 0.125 are 13 fen each as their slips say, 39 together, not
// the 38 of their rounded sum.
void ShiftFiguresTest::eachBillIsRoundedBeforeTheSum()
{
    for (int i = 0; i < 3; ++i)
        addBill(0.125, 0);
    QString error;
    const auto figures = LoadShiftFigures(Database::connection(), desk, now, &error);
    QVERIFY2(figures, qPrintable(error));
    QCOMPARE(figures->billCount, 3);
    QCOMPARE(figures->roomFen, qint64(39));
    QCOMPARE(figures->totalFen, qint64(39));
}

QTEST_MAIN(ShiftFiguresTest)
#include "ShiftFiguresTest.moc"
