#pragma once

#include "RoomGuard.h"

namespace gw {

// The note box's placeholder, stored as an empty note.
inline constexpr char16_t NotePlaceholder[] = u"（备注信息）";

struct TaskInput {
    QString customer;
    QDateTime begin;
    QDateTime end;
    double otherCost = 0; // snapshot of the room's open consumption
    QString note;
};

// Starts a task, or adjusts the running one: the room becomes "占用" with the
// customer, times, consumption snapshot and note. The caller has checked that
// the end does not lie before the begin. With `seen`, only while the room is
// still as the desk saw it (OtherDesk otherwise); without, as it is stored.
WriteOutcome BeginTask(int roomIndex, const TaskInput& task, const std::optional<SeenRoom>& seen, QString* error);
WriteOutcome BeginTask(int roomIndex, const TaskInput& task, QString* error);

// Ends the task without a bill: "预订" when the room has bookings, else
// "空闲". Nothing else of the room changes; its open consumption stays open.
// `seen` as for BeginTask.
WriteOutcome EndTask(int roomIndex, const std::optional<SeenRoom>& seen, QString* error);
WriteOutcome EndTask(int roomIndex, QString* error);

} // namespace gw
