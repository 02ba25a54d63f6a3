#include "RoomTasks.h"

#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "RoomStates.h"
#include "Rows.h"

using namespace Qt::StringLiterals;

namespace gw {

WriteOutcome BeginTask(int roomIndex, const TaskInput& task, QString* error)
{
    std::optional<RoomRecord> room;
    if (!LoadRoom(roomIndex, &room, error))
        return WriteOutcome::Failed;
    if (!room)
        return WriteOutcome::NotFound;
    const QString note = task.note == QStringView(NotePlaceholder) ? QString() : task.note;
    const bool ok = updateRow(Database::connection(), u"Room"_s, u"RoomIndex"_s, roomIndex,
                              {{u"RoomState"_s, QString::fromUtf16(room::Occupied)},
                               {u"RoomUser"_s, task.customer},
                               {u"RoomBeginTime"_s, toDbText(task.begin)},
                               {u"RoomEndTime"_s, toDbText(task.end)},
                               {u"RoomOtherCost"_s, task.otherCost},
                               {u"RoomNote"_s, note}},
                              error);
    return ok ? WriteOutcome::Done : WriteOutcome::Failed;
}

WriteOutcome EndTask(int roomIndex, QString* error)
{
    std::optional<RoomRecord> room;
    if (!LoadRoom(roomIndex, &room, error))
        return WriteOutcome::Failed;
    if (!room)
        return WriteOutcome::NotFound;
    const auto booked = RoomHasBookings(room->name, error);
    if (!booked)
        return WriteOutcome::Failed;
    const QString state = QString::fromUtf16(*booked ? room::Booked : room::Idle);
    return updateRow(Database::connection(), u"Room"_s, u"RoomIndex"_s, roomIndex, {{u"RoomState"_s, state}}, error)
               ? WriteOutcome::Done
               : WriteOutcome::Failed;
}

} // namespace gw
