/*
 * Finds overlapping bookings, both when a booking is about to be saved and when the calendar is
 * coloured. FindBookingConflict scans every booking of one room and keeps the earliest-beginning
 * overlap. BookingOverlaps turns a list into one shared period per overlapping same-room pair.
 * DayConflicts and MonthConflicts feed those shared periods through the ordinary mark rules, so
 * conflicts map to cells exactly as bookings do.
 */
#include "BookingConflicts.h"

#include "BookingCalendar.h"
#include "DateText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

QString periodText(const BookingRecord& booking)
{
    const QString form = u"yyyy-MM-dd HH:mm"_s;
    // Shown to the minute, so two periods that differ only in seconds read the same.
    return booking.begin.toString(form) + u'–' + booking.end.toString(form);
}

} // namespace

bool PeriodsOverlap(const QDateTime& begin, const QDateTime& end, const QDateTime& otherBegin,
                    const QDateTime& otherEnd)
{
    // Strict comparisons: for 10:00–12:00 and 12:00–13:00, 10:00 < 13:00 holds but 12:00 > 12:00
    // fails, so there is no overlap.
    return begin < otherEnd && end > otherBegin;
}

bool FindBookingConflict(const QString& roomName, const QDateTime& begin, const QDateTime& end,
                         int exceptBookIndex, std::optional<BookingRecord>* conflict, QString* error)
{
    conflict->reset();
    QList<BookingRecord> bookings;
    if (!LoadBookingsOf(roomName, &bookings, error))
        return false;
    // Read back through the stored text form, so that a period compares with
    // the bookings to the second, as they are kept.
    const QDateTime from = fromDbValue(toDbText(begin));
    const QDateTime to = fromDbValue(toDbText(end));
    for (const BookingRecord& booking : bookings) {
        // Keys of 1 or below are skipped, as in the calendar loaders.
        if (booking.index <= 1 || booking.index == exceptBookIndex)
            continue;
        if (!PeriodsOverlap(from, to, booking.begin, booking.end))
            continue;
        // On equal begins the first found stays, which is the lowest key because LoadBookingsOf
        // returns them in key order.
        if (!*conflict || booking.begin < (*conflict)->begin)
            *conflict = booking;
    }
    return true;
}

QString BookingSaveConflictQuestion(const BookingRecord& conflict)
{
    return u"该时段已有预订："_s + periodText(conflict) + u"，仍要保存吗？"_s;
}

QString TaskConflictQuestion(const BookingRecord& conflict)
{
    return u"该时段已有预订："_s + periodText(conflict) + u"，仍要继续吗？"_s;
}

QList<BookingRecord> BookingOverlaps(const QList<BookingRecord>& bookings)
{
    QList<BookingRecord> overlaps;
    // Every pair is compared, so three mutually overlapping bookings give three records. Each
    // shared period is never empty, because the overlap test is strict.
    for (qsizetype i = 0; i < bookings.size(); ++i) {
        for (qsizetype j = i + 1; j < bookings.size(); ++j) {
            const BookingRecord& a = bookings[i];
            const BookingRecord& b = bookings[j];
            if (a.room != b.room || !PeriodsOverlap(a.begin, a.end, b.begin, b.end))
                continue;
            BookingRecord shared;
            shared.room = a.room;
            shared.begin = std::max(a.begin, b.begin);
            shared.end = std::min(a.end, b.end);
            overlaps.append(shared);
        }
    }
    return overlaps;
}

QList<QList<int>> DayConflicts(const QStringList& rooms, const QList<BookingRecord>& bookings,
                               const QDate& day)
{
    // The shared periods carry the room name, so DayMarks matches them to rows exactly as it
    // matches bookings.
    return DayMarks(rooms, BookingOverlaps(bookings), day);
}

QList<QList<int>> MonthConflicts(const QStringList& rooms, const QList<BookingRecord>& bookings,
                                 const QDate& dayInMonth)
{
    return MonthMarks(rooms, BookingOverlaps(bookings), dayInMonth);
}

} // namespace gw
