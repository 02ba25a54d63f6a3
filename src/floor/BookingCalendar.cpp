/*
 * Turns booking periods into calendar cells and loads what the calendar shows. BookedHours clips a
 * booking to one day and lists each hour from the clipped begin to the clipped end. BookedDays
 * applies that hour test to every date the booking spans within the month, so both views agree.
 * The loaders read room names and overlapping bookings, skipping keys of 1 or below. marksPerRoom
 * folds each booking's cells into the sorted, duplicate-free list of every row carrying its room
 * name.
 */
#include "BookingCalendar.h"

#include "Database.h"
#include "DateText.h"
#include "Query.h"

#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The day starts at 0:00:01 so that a booking ending at 0:00:00 does not reach hour 0. For a
// booking from 22:00 to next midnight, the next day clips to from = 0:00:01 > to = 0:00:00, giving
// no hours.
const QTime firstSecond(0, 0, 1);
const QTime lastSecond(23, 59, 59);

// Adds `value` to a sorted list unless it is there already.
void addMark(QList<int>* marks, int value)
{
    // lower_bound finds the ascending insertion point, which also reveals an equal value already
    // present.
    const auto at = std::lower_bound(marks->begin(), marks->end(), value);
    if (at == marks->end() || *at != value)
        marks->insert(at, value);
}

template <typename MarksOf>
QList<QList<int>> marksPerRoom(const QStringList& rooms, const QList<BookingRecord>& bookings,
                               MarksOf marksOf)
{
    // One list per room, left empty for rooms with no booking, so the result always has as many
    // rows as rooms.
    QList<QList<int>> rows(rooms.size());
    for (const BookingRecord& booking : bookings) {
        const QList<int> marks = marksOf(booking);
        if (marks.isEmpty())
            continue;
        // Two rooms may share a name; each of their rows shows the booking.
        for (qsizetype row = 0; row < rooms.size(); ++row) {
            if (rooms[row] != booking.room)
                continue;
            for (int mark : marks)
                addMark(&rows[row], mark);
        }
    }
    return rows;
}

} // namespace

QList<int> BookedHours(const QDateTime& begin, const QDateTime& end, const QDate& day)
{
    if (!begin.isValid() || !end.isValid() || !day.isValid())
        return {};
    // Both ends are inclusive by hour. A booking from 9:30 to 11:00 on the day gives from 9:30 and
    // to 11:00, so hours 9, 10 and 11 are all marked.
    const QDateTime from = std::max(begin, QDateTime(day, firstSecond));
    const QDateTime to = std::min(end, QDateTime(day, lastSecond));
    // A booking wholly outside the day, or one whose end is before its begin, clips to an empty
    // range.
    if (from > to)
        return {};
    QList<int> hours;
    for (int hour = from.time().hour(); hour <= to.time().hour(); ++hour)
        hours.append(hour);
    return hours;
}

QList<int> BookedDays(const QDateTime& begin, const QDateTime& end, int year, int month)
{
    const QDate first(year, month, 1);
    if (!begin.isValid() || !end.isValid() || !first.isValid())
        return {};
    // The month's last date is one day before the next month's first; for February 2024 that is
    // March 1 less one day, the 29th.
    const QDate last = first.addMonths(1).addDays(-1);
    QList<int> days;
    // Only the days between the booking's two dates can be touched; the two end
    // days are checked hour by hour so that the month agrees with the day view.
    for (QDate day = std::max(first, begin.date()); day <= std::min(last, end.date()); day = day.addDays(1)) {
        // For a booking from January 30 22:00 to February 2 0:00, February's loop covers the 1st
        // and 2nd. The 2nd yields no hours, so only day 1 is listed.
        if (!BookedHours(begin, end, day).isEmpty())
            days.append(day.day());
    }
    return days;
}

bool LoadCalendarRooms(QStringList* rooms, QString* error)
{
    // Emptied before the query so a failure leaves no stale names.
    rooms->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select RoomName From Room Where RoomIndex > 1 Order By RoomIndex"_s),
                  error))
        return false;
    while (query.next())
        rooms->append(query.value(0).toString());
    return true;
}

bool LoadCalendarBookings(const QDateTime& from, const QDateTime& to, QList<BookingRecord>* bookings,
                          QString* error)
{
    bookings->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // Stored times sort as text in their canonical form. A booking overlaps the
    // period when it begins before the period ends and ends after it begins.
    if (!runQuery(query,
                  SqlText(u"Select BookIndex, BookRoom, BookBeginTime, BookEndTime From Book"
                          " Where (BookIndex > 1) And (BookBeginTime <= ?) And (BookEndTime >= ?)"
                          " Order By BookIndex"_s,
                          {toDbText(to), toDbText(from)}),
                  error))
        return false;
    // Only key, room and the two times are read; useTime and remark stay empty, as the calendar
    // needs no more.
    while (query.next()) {
        BookingRecord booking;
        booking.index = query.value(0).toInt();
        booking.room = query.value(1).toString();
        booking.begin = fromDbValue(query.value(2));
        booking.end = fromDbValue(query.value(3));
        bookings->append(booking);
    }
    return true;
}

bool LoadDayBookings(const QDate& day, QList<BookingRecord>* bookings, QString* error)
{
    // The same 0:00:01 to 23:59:59 bounds that BookedHours clips to, so loading and marking agree
    // on which bookings touch the day.
    return LoadCalendarBookings(QDateTime(day, firstSecond), QDateTime(day, lastSecond), bookings, error);
}

bool LoadMonthBookings(const QDate& day, QList<BookingRecord>* bookings, QString* error)
{
    const QDate first(day.year(), day.month(), 1);
    // From the first second of day 1 to the last second of the month's last day.
    return LoadCalendarBookings(QDateTime(first, firstSecond),
                                QDateTime(first.addMonths(1).addDays(-1), lastSecond), bookings, error);
}

QList<QList<int>> DayMarks(const QStringList& rooms, const QList<BookingRecord>& bookings, const QDate& day)
{
    return marksPerRoom(rooms, bookings,
                        [&](const BookingRecord& b) { return BookedHours(b.begin, b.end, day); });
}

QList<QList<int>> MonthMarks(const QStringList& rooms, const QList<BookingRecord>& bookings,
                             const QDate& dayInMonth)
{
    return marksPerRoom(rooms, bookings, [&](const BookingRecord& b) {
        return BookedDays(b.begin, b.end, dayInMonth.year(), dayInMonth.month());
    });
}

} // namespace gw
