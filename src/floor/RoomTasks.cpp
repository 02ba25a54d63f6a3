/*
 * Starts, adjusts and ends a room's task, each inside one transaction on the shared connection.
 * Each function loads the room, then writes through UpdateSeenRoom, so a stale desk view yields
 * OtherDesk and nothing is written. Without a SeenRoom, the row as just loaded serves as the view.
 * Audit entries go into the same transaction, and only a successful commit returns Done.
 */
#include "RoomTasks.h"

#include "AuditLog.h"
#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "RoomStates.h"
#include "Rows.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Audit text for customer, begin and end. The times are in their database text form, so the before
// and after texts compare as stored.
QString taskFields(const QString& customer, const QDateTime& begin, const QDateTime& end)
{
    return AuditFields({{u"顾客"_s, customer}, {u"开始时间"_s, toDbText(begin)}, {u"结束时间"_s, toDbText(end)}});
}

} // namespace

WriteOutcome BeginTask(int roomIndex, const TaskInput& task, QString* error)
{
    return BeginTask(roomIndex, task, std::nullopt, error);
}

WriteOutcome BeginTask(int roomIndex, const TaskInput& task, const std::optional<SeenRoom>& seen, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<RoomRecord> room;
    if (!LoadRoom(roomIndex, &room, error))
        return WriteOutcome::Failed;
    if (!room)
        return WriteOutcome::NotFound;
    // A note left as the placeholder text is stored empty.
    const QString note = task.note == QStringView(NotePlaceholder) ? QString() : task.note;
    // All six columns go in one guarded update, and RoomState becomes Occupied even when an
    // Overtime room's times are only adjusted.
    const WriteOutcome written = outcomeOf(UpdateSeenRoom(db, roomIndex, seen.value_or(SeenRoom::of(*room)),
                                                          {{u"RoomState"_s, QString::fromUtf16(room::Occupied)},
                                                           {u"RoomUser"_s, task.customer},
                                                           {u"RoomBeginTime"_s, toDbText(task.begin)},
                                                           {u"RoomEndTime"_s, toDbText(task.end)},
                                                           {u"RoomOtherCost"_s, task.otherCost},
                                                           {u"RoomNote"_s, note}},
                                                          error));
    if (written != WriteOutcome::Done)
        return written;
    // A start and every move of a running task's customer or times is logged;
    // "调整计时" pressed for a new note or snapshot alone changes no charge.
    const bool running = room->state == QStringView(room::Occupied) || room->state == QStringView(room::Overtime);
    const QString after = taskFields(task.customer, task.begin, task.end);
    // A start always logs the prior state and the new task. An adjustment logs only when customer,
    // begin or end differ from the stored ones.
    if (!running) {
        if (!WriteAuditLog(db, u"开始计时"_s, room->name, u"房间状态："_s + room->state,
                           after + u"；房间状态："_s + QString::fromUtf16(room::Occupied), error))
            return WriteOutcome::Failed;
    } else if (const QString before = taskFields(room->user, room->begin, room->end);
               before != after && !WriteAuditLog(db, u"调整计时"_s, room->name, before, after, error)) {
        return WriteOutcome::Failed;
    }
    // Only here do the update and its log take effect; any earlier return leaves both uncommitted.
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

WriteOutcome EndTask(int roomIndex, QString* error)
{
    return EndTask(roomIndex, std::nullopt, error);
}

WriteOutcome EndTask(int roomIndex, const std::optional<SeenRoom>& seen, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<RoomRecord> room;
    if (!LoadRoom(roomIndex, &room, error))
        return WriteOutcome::Failed;
    if (!room)
        return WriteOutcome::NotFound;
    // The row is held first, so that a booking another desk adds meanwhile is
    // either counted below or waits and then finds the room idle.
    const WriteOutcome held = outcomeOf(UpdateSeenRoom(db, roomIndex, seen.value_or(SeenRoom::of(*room)), {}, error));
    if (held != WriteOutcome::Done)
        return held;
    // Counted after the lock and inside the same transaction: one booking row makes the room
    // Booked, none makes it Idle.
    const auto booked = RoomHasBookings(room->name, error);
    if (!booked)
        return WriteOutcome::Failed;
    const QString state = QString::fromUtf16(*booked ? room::Booked : room::Idle);
    // Written without a guard because this transaction already holds the row. The log records the
    // ended task with its old state, and the new state.
    if (!updateRow(db, u"Room"_s, u"RoomIndex"_s, roomIndex, {{u"RoomState"_s, state}}, error)
        || !WriteAuditLog(db, u"取消任务"_s, room->name,
                          taskFields(room->user, room->begin, room->end) + u"；房间状态："_s + room->state,
                          u"房间状态："_s + state, error))
        return WriteOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

} // namespace gw
