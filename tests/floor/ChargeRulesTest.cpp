/*
 * Checks the charging helpers as plain functions, with no database. The duration test chains them
 * on each data row: seconds measured between a begin and an end become duration text, then a
 * charge by charge type, then money text. Further tests cover the period proposed for a new task,
 * moving a planned end by a number of minutes, and the price caption. Each expected value is
 * written out in the rows, so every row reads as a worked example.
 */
#include "ChargeRules.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;

class ChargeRulesTest : public QObject {
    Q_OBJECT
private slots:
    void durationAndCharge_data();
    void durationAndCharge();
    void newTaskAtHalfPastEleven();
    void timeAddChangesTheClockTimeOnly_data();
    void timeAddChangesTheClockTimeOnly();
    void priceLabel();
};

void ChargeRulesTest::durationAndCharge_data()
{
    QTest::addColumn<QTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<double>("charge");
    // Every row begins at its given clock time on this day; only the end, the charge type and the
    // price vary.
    const QDate day(2026, 12, 11);
    const QString timed = u"计时收费"_s;
    QTest::newRow("one hour") << QTime(10, 0) << QDateTime(day, QTime(11, 0)) << timed << 20.0 << u"1:00:00"_s << 20.0;
    // Timed charging bills each started hour: 3601 seconds count as two hours, so 2 × 20 = 40.
    QTest::newRow("a second more bills two hours")
        << QTime(10, 0) << QDateTime(day, QTime(11, 0, 1)) << timed << 20.0 << u"1:00:01"_s << 40.0;
    // Two and a half hours round up to three, giving 3 × 20 = 60.
    QTest::newRow("two and a half hours") << QTime(10, 0) << QDateTime(day, QTime(12, 30)) << timed << 20.0 << u"2:30:00"_s
                                          << 60.0;
    // A zero-length period bills nothing, not one hour.
    QTest::newRow("no time") << QTime(10, 0) << QDateTime(day, QTime(10, 0)) << timed << 20.0 << u"0:00:00"_s << 0.0;
    // The end lies ten minutes before the begin. The text keeps the '- ' sign, but the charge uses
    // the length, one started hour at 20.
    QTest::newRow("end before begin bills its length")
        << QTime(10, 0) << QDateTime(day, QTime(9, 50)) << timed << 20.0 << u"- 0:10:00"_s << 20.0;
    // From 10:00 to 12:00 on the next day is 26 hours, and 26 × 10 = 260; hours are not capped at
    // a day.
    QTest::newRow("over a day") << QTime(10, 0) << QDateTime(day.addDays(1), QTime(12, 0)) << timed << 10.0
                                << u"26:00:00"_s << 260.0;
    // 1:30:15 rounds up to two hours at 12.5, giving 25.
    QTest::newRow("90 min 15 s") << QTime(10, 0) << QDateTime(day, QTime(11, 30, 15)) << timed << 12.5 << u"1:30:15"_s
                                 << 25.0;
    // Per-use charging returns the price whatever the eight hours measured.
    QTest::newRow("per use ignores the times")
        << QTime(10, 0) << QDateTime(day, QTime(18, 0)) << u"计次收费"_s << 15.0 << u"8:00:00"_s << 15.0;
}

void ChargeRulesTest::durationAndCharge()
{
    QFETCH(QTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(QString, type);
    QFETCH(double, price);
    QFETCH(QString, duration);
    QFETCH(double, charge);
    const qint64 seconds = DurationSeconds(QDateTime(QDate(2026, 12, 11), begin), end);
    QCOMPARE(FormatDuration(seconds), duration);
    QCOMPARE(RoomCharge(type, price, seconds), charge);
    // MoneyText must print exactly two decimals, the same as QString::number with 'f' and 2.
    QCOMPARE(MoneyText(charge), QString::number(charge, 'f', 2));
}

void ChargeRulesTest::newTaskAtHalfPastEleven()
{
    // The milliseconds are dropped from the begin, and the one-hour end crosses midnight into the
    // next year.
    const PlannedPeriod period = DefaultPeriod(QDateTime(QDate(2026, 12, 31), QTime(23, 30, 12, 345)));
    QCOMPARE(period.begin, QDateTime(QDate(2026, 12, 31), QTime(23, 30, 12)));
    QCOMPARE(period.end, QDateTime(QDate(2027, 1, 1), QTime(0, 30, 12)));
    QCOMPARE(FormatDuration(DurationSeconds(period.begin, period.end)), u"1:00:00"_s);
}

void ChargeRulesTest::timeAddChangesTheClockTimeOnly_data()
{
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QDateTime>("newEnd");
    QTest::addColumn<QString>("duration");
    const QDate day(2026, 12, 11);
    // The new end takes the begin's clock time plus the minutes but keeps the old end's date.
    // 23:30 + 60 minutes gives 00:30 on the same day, half an hour before the begin, hence '-
    // 23:00:00'.
    QTest::newRow("+ 1:00:00 at 23:30, same end date")
        << QDateTime(day, QTime(23, 30)) << QDateTime(day, QTime(23, 45)) << 60 << QDateTime(day, QTime(0, 30))
        << u"- 23:00:00"_s;
    // Here the old end's date is the next day, so 23:30 + 15 minutes lands at 23:45 on that day,
    // 24:15:00 after the begin.
    QTest::newRow("+ 15:00 keeps the next-day end date")
        << QDateTime(day, QTime(23, 30)) << QDateTime(day.addDays(1), QTime(0, 30)) << 15
        << QDateTime(day.addDays(1), QTime(23, 45)) << u"24:15:00"_s;
    // Apart from its date, the old end plays no part: 10:00 + 120 minutes gives 12:00 again.
    QTest::newRow("counted from the begin, not the end")
        << QDateTime(day, QTime(10, 0)) << QDateTime(day, QTime(12, 0)) << 120 << QDateTime(day, QTime(12, 0))
        << u"2:00:00"_s;
    // 300 minutes from 9:15:30 is 14:15:30; the seconds are kept.
    QTest::newRow("+ 5:00:00") << QDateTime(day, QTime(9, 15, 30)) << QDateTime(day, QTime(9, 20)) << 300
                               << QDateTime(day, QTime(14, 15, 30)) << u"5:00:00"_s;
}

void ChargeRulesTest::timeAddChangesTheClockTimeOnly()
{
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(int, minutes);
    QFETCH(QDateTime, newEnd);
    QFETCH(QString, duration);
    const QDateTime result = AddToEnd(begin, end, minutes);
    QCOMPARE(result, newEnd);
    QCOMPARE(FormatDuration(DurationSeconds(begin, result)), duration);
}

void ChargeRulesTest::priceLabel()
{
    // A timed price is labelled per hour and a per-use price per use; 20 prints as '20', not
    // '20.00'.
    QCOMPARE(PriceLabel(u"计时收费"_s, 20), u"20 元/小时"_s);
    QCOMPARE(PriceLabel(u"计次收费"_s, 12.5), u"12.5 元/次"_s);
}

QTEST_GUILESS_MAIN(ChargeRulesTest)
#include "ChargeRulesTest.moc"
