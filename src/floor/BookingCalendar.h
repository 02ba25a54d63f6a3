#pragma once

#include "Bookings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace gw {

// Which cells of the booking calendar a booking marks. Whole dates are
// compared, so a booking that spans a month boundary or several weeks shows on
// every day it covers.

// The hours (0-23) of `day` that the booking covers: from the later of its
// begin and 0:00:01 to the earlier of its end and 23:59:59, both hours
// inclusive. A booking that ends exactly at midnight covers nothing of the day
// that midnight starts.
QList<int> BookedHours(const QDateTime& begin, const QDateTime& end, const QDate& day);

// The days (1-31) of the month on which BookedHours is not empty.
QList<int> BookedDays(const QDateTime& begin, const QDateTime& end, int year, int month);

// Every room but the reserved one, in key order: the calendar's rows.
bool LoadCalendarRooms(QStringList* rooms, QString* error);
// The bookings overlapping [from, to], in key order.
bool LoadCalendarBookings(const QDateTime& from, const QDateTime& to, QList<BookingRecord>* bookings,
                          QString* error);
// The bookings touching the day, or the month, of `day`.
bool LoadDayBookings(const QDate& day, QList<BookingRecord>* bookings, QString* error);
bool LoadMonthBookings(const QDate& day, QList<BookingRecord>* bookings, QString* error);

// For every room row, the marked columns (hours for the day, days for the
// month), each listed once and in order. A booking is matched to every row
// whose room name equals its room; a booking of no listed room marks nothing.
QList<QList<int>> DayMarks(const QStringList& rooms, const QList<BookingRecord>& bookings, const QDate& day);
QList<QList<int>> MonthMarks(const QStringList& rooms, const QList<BookingRecord>& bookings,
                             const QDate& dayInMonth);

} // namespace gw
