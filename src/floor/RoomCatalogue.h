#pragma once

#include "RoomRecord.h"

namespace gw {

// The standing parameters of a room, as the room information window edits them.
struct RoomSettings {
    QString name;
    QString type;
    double price = 0;
    QString remark;
};

enum class SaveRoomOutcome { Saved, DuplicateName, NotFound, Failed };

// A new room, always idle. Refused when another room has the name, compared
// without regard to Latin letter case; a room may be renamed to another case
// of its own name.
SaveRoomOutcome AddRoom(const RoomSettings& settings, QString* error);

// Changes the room. A new name is carried into every bill, booking and
// consumption entry of the old name, closed bills included, in the same
// transaction as the room row. The state is never changed here.
SaveRoomOutcome EditRoom(int roomIndex, const RoomSettings& settings, QString* error);

// Deletes the room whatever its state; its bookings, entries and bills keep the name.
WriteOutcome DeleteRoom(int roomIndex, QString* error);

} // namespace gw
