/*
 * Guards a room write against changes made by another desk since the room was read. UpdateSeenRoom
 * reads the row's state and task times and returns Changed at once if they differ from the
 * SeenRoom. Otherwise it runs an update whose Where clause repeats those checks, so a row changed
 * between the read and the write stays untouched and is also reported as Changed. outcomeOf maps
 * the guard result onto the WriteOutcome that the task functions return.
 */
#include "RoomGuard.h"

#include "DateText.h"
#include "Query.h"
#include "RoomStates.h"
#include "StoredMatch.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Both Occupied and Overtime count as running, so the timer's switch from one to the other is not
// taken for another desk's change.
bool isRunning(const QString& state)
{
    return state == room::Occupied || state == room::Overtime;
}

// The same task to the second, whatever text form the time was stored in.
bool sameMoment(const QVariant& stored, const QDateTime& seen)
{
    return toDbText(fromDbValue(stored)) == toDbText(seen);
}

// The stored value as read, so that the update matches it byte for byte.
SqlText andEqualsStored(const QString& column, const QVariant& stored)
{
    return SqlText(u" And "_s) + EqualsStored(column, stored);
}

} // namespace

bool SeenRoom::running() const
{
    return isRunning(state);
}

SeenRoom SeenRoom::of(const RoomRecord& room)
{
    return {room.state, room.begin, room.end};
}

GuardOutcome UpdateSeenRoom(QSqlDatabase db, int roomIndex, const SeenRoom& seen, const Columns& columns,
                            QString* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runQuery(query,
                  SqlText(u"Select RoomState, RoomBeginTime, RoomEndTime From Room Where RoomIndex = ?"_s, {roomIndex}),
                  error))
        return GuardOutcome::Failed;
    // No row has this index: Gone, which outcomeOf reports as NotFound.
    if (!query.next())
        return GuardOutcome::Gone;
    const QString state = query.value(0).toString();
    const QVariant begin = query.value(1);
    const QVariant end = query.value(2);
    // Releases the read's result before the same query object runs the update.
    query.finish();

    SqlText condition(u" Where (RoomIndex = ?)"_s, {roomIndex});
    // While a task ran, the state need only still be a running one, but begin and end must name
    // the same task.
    if (seen.running()) {
        if (!isRunning(state) || !sameMoment(begin, seen.begin) || !sameMoment(end, seen.end))
            return GuardOutcome::Changed;
        condition += SqlText(u" And (RoomState In (?, ?))"_s,
                             {QString::fromUtf16(room::Occupied), QString::fromUtf16(room::Overtime)});
        condition += andEqualsStored(u"RoomBeginTime"_s, begin);
        condition += andEqualsStored(u"RoomEndTime"_s, end);
    } else {
        // With no task seen, any state difference is a change, e.g. Idle seen but Booked stored.
        if (state != seen.state)
            return GuardOutcome::Changed;
        condition += SqlText(u" And (RoomState = ?)"_s, {seen.state});
    }
    // Checked again by the update itself: another desk may have written the
    // row since the read above, and the update sees its committed row.
    SqlText update(u"Update Room Set "_s);
    // An empty column list still needs a write to take the row lock; assigning RoomState to itself
    // changes no value.
    if (columns.isEmpty()) {
        update.text += u"RoomState = RoomState"_s;
    } else {
        QStringList assignments;
        for (const auto& [name, value] : columns) {
            assignments << name + u" = ?"_s;
            update.values << value;
        }
        update.text += assignments.join(u", "_s);
    }
    if (!runQuery(query, update + condition, error))
        return GuardOutcome::Failed;
    // Zero rows means the Where clause no longer matched because the row moved on after the read
    // above.
    return query.numRowsAffected() == 1 ? GuardOutcome::Holds : GuardOutcome::Changed;
}

bool LockRoomRow(QSqlDatabase db, int roomIndex, QString* error)
{
    QSqlQuery query(db);
    return runQuery(query, SqlText(u"Update Room Set RoomState = RoomState Where RoomIndex = ?"_s, {roomIndex}), error);
}

WriteOutcome outcomeOf(GuardOutcome guard)
{
    switch (guard) {
    case GuardOutcome::Holds:
        return WriteOutcome::Done;
    case GuardOutcome::Changed:
        return WriteOutcome::OtherDesk;
    case GuardOutcome::Gone:
        return WriteOutcome::NotFound;
    case GuardOutcome::Failed:
        break;
    }
    return WriteOutcome::Failed;
}

} // namespace gw
