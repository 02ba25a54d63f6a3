#pragma once

#include "RoomRecord.h"
#include "Rows.h"

#include <QSqlDatabase>

namespace gw {

// Said when a write is refused because another desk changed the room after
// this desk read it.
inline constexpr char16_t OtherDeskMessage[] = u"该房间已被其他前台操作，请刷新后重试";

// What a desk read of a room: its state and, while a task ran, which task
// (its begin and planned end).
struct SeenRoom {
    QString state;
    QDateTime begin;
    QDateTime end;

    bool running() const;
    static SeenRoom of(const RoomRecord& room);
};

enum class GuardOutcome { Holds, Changed, Gone, Failed };

// Writes `columns` into the room's row, inside the caller's transaction, only
// while the row is still as the desk saw it: the same state when no task ran
// (idle or booked); when one ran, still a running one (the timer may have
// turned it overtime) with the same begin and planned end. The row stays
// locked until the transaction ends, so a second desk writing the same room
// waits and then finds it changed. Empty `columns` only lock the row.
GuardOutcome UpdateSeenRoom(QSqlDatabase db, int roomIndex, const SeenRoom& seen, const Columns& columns,
                            QString* error);

// Locks the room's row until the transaction ends, whatever it holds (a
// change of the room's bookings moves its state by what the bookings are
// after the change). False on failure; a missing room is no failure.
bool LockRoomRow(QSqlDatabase db, int roomIndex, QString* error);

// Gone as NotFound, Changed as OtherDesk, Failed as Failed.
WriteOutcome outcomeOf(GuardOutcome guard);

} // namespace gw
