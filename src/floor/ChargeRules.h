#pragma once

#include <QDateTime>
#include <QString>

namespace gw {

// Seconds from begin to end, rounded to the nearest second (negative when the
// end lies before the begin).
qint64 DurationSeconds(const QDateTime& begin, const QDateTime& end);

// "1:30:15", "- 0:10:00", "26:00:00": hours without leading zeros.
QString FormatDuration(qint64 seconds);

// Whole hours of the duration with any started hour counted in full; the sign
// of the duration does not matter and a zero duration bills nothing.
qint64 BillableHours(qint64 seconds);

// The room charge by the hour: billable hours times the price, rounded to the
// fen like every charge, for a room charged by time; the price itself for a
// room charged per use.
double RoomCharge(const QString& roomType, double price, qint64 durationSeconds);

// The price label of a room: "20 元/小时" or "15 元/次".
QString PriceLabel(const QString& roomType, double price);
// Amounts in the room and bill windows' boxes: "0.00".
QString MoneyText(double amount);

// A new task or booking starts now and is planned for one hour; the end date
// moves to tomorrow when that hour passes midnight.
struct PlannedPeriod {
    QDateTime begin;
    QDateTime end;
};
PlannedPeriod DefaultPeriod(const QDateTime& now);

// The times a running task shows: the stored ones; a begin or end that is
// missing or unreadable (invalid here) becomes what a new task starts with.
PlannedPeriod RunningPeriod(const QDateTime& storedBegin, const QDateTime& storedEnd, const QDateTime& now);

// The time-add menu: the end clock time becomes the begin clock time plus the
// amount, modulo 24 hours; the end date is never changed.
QDateTime AddToEnd(const QDateTime& begin, const QDateTime& end, int minutes);

// The time-add menu's items: caption and minutes.
struct TimeAddItem {
    const char16_t* caption;
    int minutes;
};
inline constexpr TimeAddItem TimeAddItems[] = {
    {u"+ 15:00", 15},     {u"+ 20:00", 20},     {u"+ 30:00", 30},     {u"+ 1:00:00", 60},
    {u"+ 2:00:00", 120},  {u"+ 3:00:00", 180},  {u"+ 4:00:00", 240},  {u"+ 5:00:00", 300},
};

} // namespace gw
