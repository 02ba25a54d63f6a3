#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace gw {

// One row of Room as the room windows read it.
struct RoomRecord {
    int index = 0;
    QString name;
    QString type;
    double price = 0;
    QString remark;
    QString state;
    QString user;
    QDateTime begin;
    QDateTime end;
    double otherCost = 0;
    QString note;
};

// False on a database failure; `room` stays empty when no row has the key.
bool LoadRoom(int roomIndex, std::optional<RoomRecord>* room, QString* error);

// Whether the room has any booking row, whatever its dates.
std::optional<bool> RoomHasBookings(const QString& roomName, QString* error);

// How a write that first looks its row up ended.
// OtherDesk: another desk changed the row since this desk read it; nothing
// was written.
enum class WriteOutcome { Done, NotFound, OtherDesk, Failed };

} // namespace gw
