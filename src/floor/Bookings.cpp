/*
 * Reads and writes rows of the Book table and keeps the room's booked state in step with them.
 * Each write runs inside one Transaction and commits only after every step succeeds. AddBooking
 * and DeleteBooking lock the room row first, then change Book, move the room between idle and
 * booked with a conditional update, and write an audit entry. EditBooking updates the row and logs
 * only the fields whose stored text changed.
 */
#include "Bookings.h"

#include "AuditLog.h"
#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "RoomGuard.h"
#include "RoomStates.h"
#include "Rows.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

BookingRecord bookingFrom(const QSqlQuery& query)
{
    BookingRecord b;
    // Columns are read by name because the queries select every column.
    b.index = query.value(u"BookIndex"_s).toInt();
    b.room = query.value(u"BookRoom"_s).toString();
    b.begin = fromDbValue(query.value(u"BookBeginTime"_s));
    b.end = fromDbValue(query.value(u"BookEndTime"_s));
    b.useTime = query.value(u"BookUseTime"_s).toString();
    b.remark = query.value(u"BookRemark"_s).toString();
    return b;
}

Columns bookingColumns(const BookingRecord& booking)
{
    // The key is not among the columns: an insert leaves it to the database, and an update names
    // it separately.
    return {{u"BookRoom"_s, booking.room},
            {u"BookBeginTime"_s, toDbText(booking.begin)},
            {u"BookEndTime"_s, toDbText(booking.end)},
            {u"BookUseTime"_s, booking.useTime},
            {u"BookRemark"_s, booking.remark}};
}

// Moves the room between idle and booked: `from` becomes `to`, other states stay.
bool moveState(int roomIndex, const char16_t* from, const char16_t* to, QString* error)
{
    QSqlQuery query(Database::connection());
    // The state condition in the Where clause makes this a no-op for a room in any other state;
    // zero updated rows is not an error.
    return runQuery(query,
                    SqlText(u"Update Room Set RoomState = ? Where RoomIndex = ? And RoomState = ?"_s,
                            {QString::fromUtf16(to), roomIndex, QString::fromUtf16(from)}),
                    error);
}

QString bookingFields(const BookingRecord& booking)
{
    // The room is not among the fields; callers put it in the audit target text.
    return AuditFields({{u"开始时间"_s, toDbText(booking.begin)},
                        {u"结束时间"_s, toDbText(booking.end)},
                        {u"时间长度"_s, booking.useTime},
                        {u"备注信息"_s, booking.remark}});
}

} // namespace

bool LoadBookingsOf(const QString& roomName, QList<BookingRecord>* bookings, QString* error)
{
    bookings->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // Matched by name, so rooms sharing a name also share their bookings here.
    if (!runQuery(query, SqlText(u"Select * From Book Where BookRoom = ? Order By BookIndex"_s, {roomName}), error))
        return false;
    while (query.next())
        bookings->append(bookingFrom(query));
    return true;
}

bool LoadBooking(int bookIndex, std::optional<BookingRecord>* booking, QString* error)
{
    booking->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select * From Book Where BookIndex = ?"_s, {bookIndex}), error))
        return false;
    // No matching row still returns true with the optional empty, so callers can tell a failed
    // read from a missing booking.
    if (query.next())
        *booking = bookingFrom(query);
    return true;
}

bool AddBooking(int roomIndex, const BookingRecord& booking, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    // Held first, so that a checkout or a booking change of another desk
    // either sees this booking or waits for it (see below and Checkout).
    if (!LockRoomRow(Database::connection(), roomIndex, error)
        || insertRow(Database::connection(), u"Book"_s, bookingColumns(booking), error) < 0
        || !moveState(roomIndex, room::Idle, room::Booked, error)
        || !WriteAuditLog(Database::connection(), u"新增预订"_s, u"房间 "_s + booking.room, QString(),
                          bookingFields(booking), error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

WriteOutcome EditBooking(int bookIndex, const BookingRecord& booking, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<BookingRecord> stored;
    // Read inside the transaction, so the audit's old values are the ones this update replaces.
    if (!LoadBooking(bookIndex, &stored, error))
        return WriteOutcome::Failed;
    if (!stored)
        return WriteOutcome::NotFound;
    if (!updateRow(Database::connection(), u"Book"_s, u"BookIndex"_s, bookIndex, bookingColumns(booking), error))
        return WriteOutcome::Failed;
    AuditChanges changes;
    changes.compare(u"房间名称"_s, stored->room, booking.room);
    changes.compare(u"开始时间"_s, toDbText(stored->begin), toDbText(booking.begin));
    changes.compare(u"结束时间"_s, toDbText(stored->end), toDbText(booking.end));
    changes.compare(u"时间长度"_s, stored->useTime, booking.useTime);
    changes.compare(u"备注信息"_s, stored->remark, booking.remark);
    // No audit entry is written when nothing changed. The target names the room the booking had
    // before the edit.
    if (!changes.isEmpty()
        && !WriteAuditLog(Database::connection(), u"修改预订"_s, u"房间 "_s + stored->room, changes.before(),
                          changes.after(), error))
        return WriteOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

WriteOutcome DeleteBooking(int roomIndex, int bookIndex, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<RoomRecord> room;
    std::optional<BookingRecord> stored;
    // Held before the bookings are counted: a booking another desk adds
    // meanwhile is counted, or waits and then turns the idle room booked again.
    if (!LockRoomRow(Database::connection(), roomIndex, error) || !LoadRoom(roomIndex, &room, error)
        || !LoadBooking(bookIndex, &stored, error))
        return WriteOutcome::Failed;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Delete From Book Where BookIndex = ?"_s, {bookIndex}), error))
        return WriteOutcome::Failed;
    // Zero affected rows means the booking was already gone; then no audit is written, but the
    // room state is still rechecked and NotFound is returned after commit.
    const bool deleted = query.numRowsAffected() > 0;
    if (deleted
        && !WriteAuditLog(Database::connection(), u"删除预订"_s, u"房间 "_s + stored->room, bookingFields(*stored),
                          QString(), error))
        return WriteOutcome::Failed;
    // An unknown room index leaves the state untouched.
    if (room) {
        // Counted by the room's name after the delete; an empty result means the count itself
        // failed.
        const auto booked = RoomHasBookings(room->name, error);
        if (!booked)
            return WriteOutcome::Failed;
        // Only a room still marked booked becomes idle, and only when no booking of its name
        // remains.
        if (!*booked && !moveState(roomIndex, room::Booked, room::Idle, error))
            return WriteOutcome::Failed;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return deleted ? WriteOutcome::Done : WriteOutcome::NotFound;
}

} // namespace gw
