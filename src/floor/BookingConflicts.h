#pragma once

#include "Bookings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace gw {

// Two periods overlap when each begins before the other ends; a period that
// ends exactly when the other begins does not overlap it.
bool PeriodsOverlap(const QDateTime& begin, const QDateTime& end, const QDateTime& otherBegin,
                    const QDateTime& otherEnd);

// The earliest booking of the room that overlaps [begin, end], leaving out the
// booking `exceptBookIndex` (the one being edited; 0 for none). `conflict`
// stays empty when there is none. Bookings never stop anything: the caller
// asks the operator and goes on when told to.
bool FindBookingConflict(const QString& roomName, const QDateTime& begin, const QDateTime& end,
                         int exceptBookIndex, std::optional<BookingRecord>* conflict, QString* error);

// "该时段已有预订：2026-12-12 10:00–2026-12-12 12:00，仍要保存吗？" when a booking
// is saved, "…，仍要继续吗？" when a task is started or adjusted.
QString BookingSaveConflictQuestion(const BookingRecord& conflict);
QString TaskConflictQuestion(const BookingRecord& conflict);
// The title of both questions.
inline constexpr char16_t ConflictTitle[] = u"预订冲突";

// Where two bookings of the same room overlap: one record per overlapping
// pair, holding the room and the shared period.
QList<BookingRecord> BookingOverlaps(const QList<BookingRecord>& bookings);

// The calendar cells (hours of the day, days of the month) in which two
// bookings of the room overlap, per room row as DayMarks and MonthMarks give them.
QList<QList<int>> DayConflicts(const QStringList& rooms, const QList<BookingRecord>& bookings,
                               const QDate& day);
QList<QList<int>> MonthConflicts(const QStringList& rooms, const QList<BookingRecord>& bookings,
                                 const QDate& dayInMonth);

} // namespace gw
