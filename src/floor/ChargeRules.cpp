/*
 * Helpers for room charging: whole seconds between two times, "h:mm:ss" text, started hours billed
 * in full, the room charge under the default BillingRule, price and money labels, and a task's
 * planned begin and end. They are independent free functions with no shared state.
 */
#include "ChargeRules.h"

#include "Amounts.h"
#include "BillingRule.h"
#include "RoomStates.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

qint64 DurationSeconds(const QDateTime& begin, const QDateTime& end)
{
    // The difference is taken in milliseconds and rounded once. Under the default rounding mode,
    // ties go to the even second, so 1500 ms gives 2 and 2500 ms gives 2.
    return qint64(std::nearbyint(begin.msecsTo(end) / 1000.0));
}

QString FormatDuration(qint64 seconds)
{
    const qint64 s = std::abs(seconds);
    return (seconds < 0 ? u"- "_s : QString()) + QString::number(s / 3600) + u':'
           + QString::number(s % 3600 / 60).rightJustified(2, u'0') + u':'
           + QString::number(s % 60).rightJustified(2, u'0');
}

qint64 BillableHours(qint64 seconds)
{
    const qint64 s = std::abs(seconds);
    // A started hour counts in full. 3600 s gives 1, 3601 s gives 1 + 1 = 2, and 0 gives 0.
    return s / 3600 + (s % 3600 > 0 ? 1 : 0);
}

double RoomCharge(const QString& roomType, double price, qint64 durationSeconds)
{
    // The rule passed is a default-constructed BillingRule.
    return RoomCharge(roomType, price, durationSeconds, BillingRule{});
}

QString PriceLabel(const QString& roomType, double price)
{
    return AmountToText(price) + (roomType == room::Timed ? u" 元/小时"_s : u" 元/次"_s);
}

QString MoneyText(double amount)
{
    return QString::number(amount, 'f', 2);
}

PlannedPeriod DefaultPeriod(const QDateTime& now)
{
    // The time is rebuilt from hour, minute and second, so any milliseconds of `now` are dropped.
    const QDateTime begin(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const QTime endTime = begin.time().addSecs(3600);
    // QTime wraps past midnight, so an end clock time earlier than the begin means the next day.
    // For example, 23:30 plus one hour is 00:30, which is earlier than 23:30, so the date moves on
    // by one.
    const QDate endDate = endTime < begin.time() ? begin.date().addDays(1) : begin.date();
    return {begin, QDateTime(endDate, endTime)};
}

PlannedPeriod RunningPeriod(const QDateTime& storedBegin, const QDateTime& storedEnd, const QDateTime& now)
{
    const PlannedPeriod fresh = DefaultPeriod(now);
    return {storedBegin.isValid() ? storedBegin : fresh.begin, storedEnd.isValid() ? storedEnd : fresh.end};
}

QDateTime AddToEnd(const QDateTime& begin, const QDateTime& end, int minutes)
{
    // QTime::addSecs wraps modulo 24 hours. A begin at 22:00 with 180 minutes gives 01:00, kept on
    // the end's own date.
    return QDateTime(end.date(), begin.time().addSecs(minutes * 60));
}

} // namespace gw
