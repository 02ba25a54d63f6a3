#include "BillingRule.h"
#include "ChargeRules.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Billing by the hour, the half hour or the quarter, with free minutes.
class BillingRuleTest : public QObject {
    Q_OBJECT
private slots:
    void unitsAndCharge_data();
    void unitsAndCharge();
    void halfAFenRoundsUpAtEveryPrice();
    void finerPricesRoundToTheFen();
    void defaultsAreTheHourlyRule();
    void perUseIgnoresUnitAndGrace();
    void optionsAsTheFileHoldsThem_data();
    void optionsAsTheFileHoldsThem();
    void unitTexts();
};

void BillingRuleTest::unitsAndCharge_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("grace");
    QTest::addColumn<double>("price");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<double>("charge");
    const auto hms = [](int h, int m, int s = 0) { return qint64(h) * 3600 + m * 60 + s; };
    QTest::newRow("nothing bills nothing") << qint64(0) << 30 << 5 << 20.0 << qint64(0) << 0.0;
    QTest::newRow("hour, 1:00:00") << hms(1, 0) << 60 << 0 << 20.0 << qint64(1) << 20.0;
    QTest::newRow("hour, 1:00:01") << hms(1, 0, 1) << 60 << 0 << 20.0 << qint64(2) << 40.0;
    QTest::newRow("hour, 1:03 with 5 free") << hms(1, 3) << 60 << 5 << 20.0 << qint64(1) << 20.0;
    QTest::newRow("hour, 1:05 with 5 free") << hms(1, 5) << 60 << 5 << 20.0 << qint64(1) << 20.0;
    QTest::newRow("hour, 1:05:01 with 5 free") << hms(1, 5, 1) << 60 << 5 << 20.0 << qint64(2) << 40.0;
    QTest::newRow("hour, 0:03 with 5 free bills one") << hms(0, 3) << 60 << 5 << 20.0 << qint64(1) << 20.0;
    QTest::newRow("half hour, 0:03 with 5 free bills one")
        << hms(0, 3) << 30 << 5 << 20.0 << qint64(1) << 10.0;
    QTest::newRow("half hour, 0:30") << hms(0, 30) << 30 << 0 << 20.0 << qint64(1) << 10.0;
    QTest::newRow("half hour, 0:31") << hms(0, 31) << 30 << 0 << 20.0 << qint64(2) << 20.0;
    QTest::newRow("half hour, 1:03 with 5 free") << hms(1, 3) << 30 << 5 << 20.0 << qint64(2) << 20.0;
    QTest::newRow("half hour, 2:30, odd price") << hms(2, 30) << 30 << 0 << 25.0 << qint64(5) << 62.5;
    QTest::newRow("quarter, 0:01") << hms(0, 1) << 15 << 0 << 20.0 << qint64(1) << 5.0;
    QTest::newRow("quarter, 1:16") << hms(1, 16) << 15 << 0 << 20.0 << qint64(6) << 30.0;
    QTest::newRow("quarter, 1:16 with 2 free") << hms(1, 16) << 15 << 2 << 20.0 << qint64(5) << 25.0;
    // 3 quarters of 19.99 an hour: 14.9925, to the fen 14.99.
    QTest::newRow("quarter, rounded to the fen") << hms(0, 45) << 15 << 0 << 19.99 << qint64(3) << 14.99;
    // 1 quarter of 10.1: 2.525, up to 2.53 (2.525 is stored a hair above).
    QTest::newRow("quarter, half a fen") << hms(0, 10) << 15 << 0 << 10.1 << qint64(1) << 2.53;
    // 3 quarters of 10.1: 7.575, up to 7.58 like one quarter (7.575 is stored a hair below).
    QTest::newRow("quarter, three halves of a fen") << hms(0, 45) << 15 << 0 << 10.1 << qint64(3) << 7.58;
    QTest::newRow("end before begin counts its length")
        << -hms(0, 40) << 30 << 0 << 20.0 << qint64(2) << 20.0;
    QTest::newRow("grace longer than the task") << hms(0, 20) << 15 << 30 << 20.0 << qint64(1) << 5.0;
}

void BillingRuleTest::unitsAndCharge()
{
    QFETCH(qint64, seconds);
    QFETCH(int, unit);
    QFETCH(int, grace);
    QFETCH(double, price);
    QFETCH(qint64, units);
    QFETCH(double, charge);
    const BillingRule rule{unit, grace};
    QCOMPARE(BillableUnits(seconds, rule), units);
    QCOMPARE(MoneyText(RoomCharge(u"计时收费"_s, price, seconds, rule)), MoneyText(charge));
    QCOMPARE(RoomCharge(u"计时收费"_s, price, seconds, rule), charge);
}

// Every price from 0.01 to 200.00 and 1 to 12 units of a quarter, a half
// hour or an hour, against the charge worked out in whole numbers: price in fen times the
// minutes over 60, half a fen and more rounding up. The double nearest to a
// charge such as 7.575 lies below it, so a rounding of doubles goes both ways.
void BillingRuleTest::halfAFenRoundsUpAtEveryPrice()
{
    int wrong = 0;
    QString firstWrong;
    for (const int unit : {15, 30, 60}) {
        for (qint64 priceFen = 1; priceFen <= 20000; ++priceFen) {
            for (qint64 units = 1; units <= 12; ++units) {
                const qint64 minutes = units * unit;
                // fen = priceFen * minutes / 60, half up: (2 * priceFen * minutes + 60) / 120
                const qint64 expectedFen = (2 * priceFen * minutes + 60) / 120;
                const double charge =
                    RoomCharge(u"计时收费"_s, double(priceFen) / 100, minutes * 60, BillingRule{unit, 0});
                const QString expected = u"%1.%2"_s.arg(expectedFen / 100).arg(expectedFen % 100, 2, 10, QChar(u'0'));
                if (charge != double(expectedFen) / 100 || MoneyText(charge) != expected) {
                    if (wrong++ == 0)
                        firstWrong = u"%1 fen, %2 x %3 minutes: %4, not %5"_s.arg(priceFen).arg(units).arg(unit).arg(
                            MoneyText(charge), expected);
                }
            }
        }
    }
    QVERIFY2(wrong == 0, qPrintable(u"%1 charges wrong, first %2"_s.arg(wrong).arg(firstWrong)));
}

// A price with more places than the fen: 0.0001 to 200.0000 in steps of odd
// ten-thousandths, 1 to 12 units of every length, against whole numbers: the
// price in ten-thousandths times the minutes over 60, to the fen, half up.
// 10.105 for one hour is 10.11, not the 10.10 of the double nearest 10.105.
void BillingRuleTest::finerPricesRoundToTheFen()
{
    QCOMPARE(MoneyText(RoomCharge(u"计时收费"_s, 10.105, 3600, BillingRule{})), u"10.11"_s);
    int wrong = 0;
    QString firstWrong;
    for (const int unit : {15, 30, 60}) {
        for (qint64 priceParts = 1; priceParts <= 2000000; priceParts += 37) {
            for (qint64 units = 1; units <= 12; ++units) {
                const qint64 minutes = units * unit;
                // fen = priceParts / 100 * minutes / 60, half up
                const qint64 expectedFen = (2 * priceParts * minutes + 6000) / 12000;
                const double charge =
                    RoomCharge(u"计时收费"_s, double(priceParts) / 10000, minutes * 60, BillingRule{unit, 0});
                if (charge != double(expectedFen) / 100) {
                    if (wrong++ == 0)
                        firstWrong = u"%1/10000, %2 x %3 minutes: %4, not %5"_s.arg(priceParts).arg(units).arg(unit).arg(
                            MoneyText(charge), MoneyText(double(expectedFen) / 100));
                }
            }
        }
    }
    QVERIFY2(wrong == 0, qPrintable(u"%1 charges wrong, first %2"_s.arg(wrong).arg(firstWrong)));
}

// The defaults count every started hour, and the charge of the old three-part
// call is the same one, rounded to the fen: 33.333 for two hours is 66.67.
void BillingRuleTest::defaultsAreTheHourlyRule()
{
    const BillingRule defaults;
    for (qint64 seconds = -7300; seconds <= 4 * 3600 + 2; seconds += 7) {
        for (const qint64 priceParts : {0, 125000, 199900, 333330}) {
            const double price = double(priceParts) / 10000;
            const qint64 hours = BillableHours(seconds);
            QCOMPARE(BillableUnits(seconds, defaults), hours);
            const double exact = double((2 * priceParts * hours + 100) / 200) / 100;
            QCOMPARE(RoomCharge(u"计时收费"_s, price, seconds, defaults), exact);
            QCOMPARE(RoomCharge(u"计时收费"_s, price, seconds), exact);
        }
    }
    QCOMPARE(RoomCharge(u"计时收费"_s, 33.333, 2 * 3600), 66.67);
}

void BillingRuleTest::perUseIgnoresUnitAndGrace()
{
    QCOMPARE(RoomCharge(u"计次收费"_s, 15.0, 3 * 3600, BillingRule{15, 10}), 15.0);
    QCOMPARE(RoomCharge(u"计次收费"_s, 15.0, 0, BillingRule{30, 0}), 15.0);
}

void BillingRuleTest::optionsAsTheFileHoldsThem_data()
{
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<QString>("graceText");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("grace");
    QTest::newRow("no keys: the defaults") << QString() << QString() << 60 << 0;
    QTest::newRow("half hour, 5 free") << u"30分钟"_s << u"5"_s << 30 << 5;
    QTest::newRow("quarter") << u"15分钟"_s << u"0"_s << 15 << 0;
    QTest::newRow("hour") << u"1小时"_s << u" 3 "_s << 60 << 3;
    QTest::newRow("unknown texts: the defaults") << u"20分钟"_s << u"五"_s << 60 << 0;
    QTest::newRow("negative grace: the default") << u"30分钟"_s << u"-5"_s << 30 << 0;
}

void BillingRuleTest::optionsAsTheFileHoldsThem()
{
    QFETCH(QString, unitText);
    QFETCH(QString, graceText);
    QFETCH(int, unit);
    QFETCH(int, grace);
    TestProgram program;
    if (!unitText.isNull())
        QVERIFY(writeSetting(Setting::BillingUnit, unitText));
    if (!graceText.isNull())
        QVERIFY(writeSetting(Setting::GraceMinutes, graceText));
    const BillingRule rule = CurrentBillingRule();
    QCOMPARE(rule.unitMinutes, unit);
    QCOMPARE(rule.graceMinutes, grace);
}

void BillingRuleTest::unitTexts()
{
    QCOMPARE(UnitText(60), u"1小时"_s);
    QCOMPARE(UnitText(30), u"30分钟"_s);
    QCOMPARE(UnitText(15), u"15分钟"_s);
    QCOMPARE(UnitMinutesOf(u"30分钟"_s), 30);
    QCOMPARE(UnitMinutesOf(u"15分钟"_s), 15);
    QCOMPARE(UnitMinutesOf(u"1小时"_s), 60);
}

QTEST_GUILESS_MAIN(BillingRuleTest)
#include "BillingRuleTest.moc"
