/*
 * Checks the serial makers against a fresh database for each test. Bill serials count the day's
 * bills. Money serials count per kind, either by day or by a running number that a setting
 * selects. Both makers step past a number already in use. The helpers insert rows straight into
 * the tables, so each case sets up exactly the serials the maker will see.
 */
#include "Database.h"
#include "Query.h"
#include "Rows.h"
#include "Serials.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

class SerialsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void billSerialCountsTheDay_data();
    void billSerialCountsTheDay();
    void billSerialSkipsATakenNumber();
    void moneySerialByDate();
    void moneySerialByNumber();
    void moneySerialSkipsATakenNumber();

private:
    void addBill(const QString& serial);
    void addMoney(const QString& kind, const QString& serial);
    std::unique_ptr<TestProgram> program;
    // The date every serial is made for; its yyMMdd form, 090701, is the date part that the
    // expected serials carry.
    const QDate day{2009, 7, 1};
};

void SerialsTest::init()
{
    // A new program and database for every test, so rows added by one test never shift the counts
    // of another.
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void SerialsTest::cleanup()
{
    program.reset();
}

void SerialsTest::addBill(const QString& serial)
{
    QString error;
    QVERIFY2(insertRow(Database::connection(), u"Bill"_s, {{u"BillSerial"_s, serial}}, &error) > 0, qPrintable(error));
}

void SerialsTest::addMoney(const QString& kind, const QString& serial)
{
    QString error;
    QVERIFY2(insertRow(Database::connection(), u"MoneyTable"_s, {{u"MoneyKind"_s, kind}, {u"MoneySerial"_s, serial}}, &error) > 0,
             qPrintable(error));
}

void SerialsTest::billSerialCountsTheDay_data()
{
    QTest::addColumn<int>("billsToday");
    QTest::addColumn<QString>("serial");
    QTest::newRow("first of the day") << 0 << u"090701001"_s;
    QTest::newRow("twelfth") << 11 << u"090701012"_s;
    // The counter is padded to three digits but not cut at three: with 999 bills today the next is
    // 1000, so the serial grows to ten characters.
    QTest::newRow("thousandth has four digits") << 999 << u"0907011000"_s;
}

void SerialsTest::billSerialCountsTheDay()
{
    QFETCH(int, billsToday);
    QFETCH(QString, serial);
    // Counting all bills would give 003 in the first row; the expected 001 shows that only serials
    // of 090701 are counted.
    addBill(u"090630001"_s); // an earlier day does not count
    addBill(u"090630002"_s);
    for (int i = 1; i <= billsToday; ++i)
        addBill(u"090701"_s + QString::number(i).rightJustified(3, u'0'));
    QString error;
    QCOMPARE(MakeBillSerial(day, &error).value_or(u"failed: "_s + error), serial);
}

void SerialsTest::billSerialSkipsATakenNumber()
{
    addBill(u"090701001"_s);
    addBill(u"090701003"_s); // 002 was deleted: counting gives 003, which is taken
    QString error;
    // Two bills counted give 003, which exists, so the maker moves on to 004 rather than reusing
    // the gap at 002.
    QCOMPARE(MakeBillSerial(day, &error).value_or(QString()), u"090701004"_s);
}

void SerialsTest::moneySerialByDate()
{
    QString error;
    // With no income rows yet, the income kind gets sequence 01 after its SR prefix and the yyMMdd
    // date.
    QCOMPARE(MakeMoneySerial(u"财务收入"_s, day, &error).value_or(QString()), u"SR09070101"_s);
    addMoney(u"财务支出"_s, u"ZC09070101"_s);
    addMoney(u"财务支出"_s, u"ZC09070102"_s);
    addMoney(u"财务收入"_s, u"SR09063001"_s);
    // Two expenditure rows of the day give 03; neither they nor the income row of 090630 raise the
    // income count, which stays at 01 below.
    QCOMPARE(MakeMoneySerial(u"财务支出"_s, day, &error).value_or(QString()), u"ZC09070103"_s);
    QCOMPARE(MakeMoneySerial(u"财务收入"_s, day, &error).value_or(QString()), u"SR09070101"_s);
}

void SerialsTest::moneySerialByNumber()
{
    // Switches money serials to a six-digit running number per kind, no longer tied to a date.
    QVERIFY(writeSetting(Setting::MoneyIndex, u"按数字生成编号"_s));
    for (int i = 1; i <= 41; ++i)
        addMoney(u"财务收入"_s, u"SR"_s + QString::number(i).rightJustified(6, u'0'));
    addMoney(u"财务支出"_s, u"ZC000001"_s);
    QString error;
    QCOMPARE(MakeMoneySerial(u"财务收入"_s, day, &error).value_or(QString()), u"SR000042"_s);
    // Five years later the expenditure kind still continues from its single row, so the date plays
    // no part in this mode.
    QCOMPARE(MakeMoneySerial(u"财务支出"_s, day.addYears(5), &error).value_or(QString()), u"ZC000002"_s);
}

void SerialsTest::moneySerialSkipsATakenNumber()
{
    addMoney(u"财务收入"_s, u"SR09070101"_s);
    addMoney(u"财务收入"_s, u"SR09070103"_s);
    QString error;
    // Date mode first: two rows of the day give 03, which is taken, so the result is 04.
    QCOMPARE(MakeMoneySerial(u"财务收入"_s, day, &error).value_or(QString()), u"SR09070104"_s);
    // The two date-style serials stay in the table and keep counting toward the kind after the
    // switch.
    QVERIFY(writeSetting(Setting::MoneyIndex, u"按数字生成编号"_s));
    addMoney(u"财务收入"_s, u"SR000004"_s); // three income records: 000004 is next, but taken
    QCOMPARE(MakeMoneySerial(u"财务收入"_s, day, &error).value_or(QString()), u"SR000005"_s);
}

QTEST_GUILESS_MAIN(SerialsTest)
#include "SerialsTest.moc"
