/*
 * Reads one Room row by index into a RoomRecord and checks whether a room has bookings, matched by
 * its name. Both use the shared connection and report database failures through `error`.
 */
#include "RoomRecord.h"

#include "Database.h"
#include "DateText.h"
#include "Query.h"

using namespace Qt::StringLiterals;

namespace gw {

bool LoadRoom(int roomIndex, std::optional<RoomRecord>* room, QString* error)
{
    // Cleared first, so a missing row, which still returns true, leaves `room` empty instead of
    // holding an earlier record.
    room->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select * From Room Where RoomIndex = ?"_s, {roomIndex}), error))
        return false;
    if (!query.next())
        return true;
    RoomRecord r;
    r.index = query.value(u"RoomIndex"_s).toInt();
    r.name = query.value(u"RoomName"_s).toString();
    r.type = query.value(u"RoomType"_s).toString();
    r.price = query.value(u"RoomPrice"_s).toDouble();
    r.remark = query.value(u"RoomRemark"_s).toString();
    r.state = query.value(u"RoomState"_s).toString();
    r.user = query.value(u"RoomUser"_s).toString();
    // Times go through fromDbValue, so any stored text form yields a QDateTime.
    r.begin = fromDbValue(query.value(u"RoomBeginTime"_s));
    r.end = fromDbValue(query.value(u"RoomEndTime"_s));
    r.otherCost = query.value(u"RoomOtherCost"_s).toDouble();
    r.note = query.value(u"RoomNote"_s).toString();
    *room = r;
    return true;
}

std::optional<bool> RoomHasBookings(const QString& roomName, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // A failed query and a missing result row both yield nullopt.
    if (!runQuery(query, SqlText(u"Select Count(*) From Book Where BookRoom = ?"_s, {roomName}), error) || !query.next())
        return std::nullopt;
    return query.value(0).toInt() > 0;
}

} // namespace gw
