#include "RoomCatalogue.h"

#include "Database.h"
#include "NameMatch.h"
#include "Query.h"
#include "RoomStates.h"
#include "Rows.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const NameColumn roomNames{u"Room"_s, u"RoomName"_s, u"RoomIndex"_s, {}};

Columns settingColumns(const RoomSettings& settings)
{
    return {{u"RoomName"_s, settings.name},
            {u"RoomType"_s, settings.type},
            {u"RoomPrice"_s, settings.price},
            {u"RoomRemark"_s, settings.remark}};
}

} // namespace

SaveRoomOutcome AddRoom(const RoomSettings& settings, QString* error)
{
    const auto taken = nameTaken(roomNames, settings.name, 0, error);
    if (!taken)
        return SaveRoomOutcome::Failed;
    if (*taken)
        return SaveRoomOutcome::DuplicateName;
    Columns columns = settingColumns(settings);
    columns.append({u"RoomState"_s, QString::fromUtf16(room::Idle)});
    columns.append({u"RoomOtherCost"_s, 0});
    return insertRow(Database::connection(), u"Room"_s, columns, error) >= 0 ? SaveRoomOutcome::Saved
                                                                             : SaveRoomOutcome::Failed;
}

SaveRoomOutcome EditRoom(int roomIndex, const RoomSettings& settings, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    std::optional<RoomRecord> room;
    if (!transaction.isActive() || !LoadRoom(roomIndex, &room, error))
        return SaveRoomOutcome::Failed;
    if (!room)
        return SaveRoomOutcome::NotFound;
    if (room->name != settings.name) {
        const auto taken = nameTaken(roomNames, settings.name, roomIndex, error);
        if (!taken)
            return SaveRoomOutcome::Failed;
        if (*taken)
            return SaveRoomOutcome::DuplicateName;
        const char16_t* const renames[] = {
            u"Update Bill Set BillRoomName = ? Where BillRoomName = ?",
            u"Update Book Set BookRoom = ? Where BookRoom = ?",
            u"Update Cost Set CostRoom = ? Where CostRoom = ?",
        };
        QSqlQuery query(db);
        for (const char16_t* rename : renames) {
            if (!runQuery(query, SqlText(QString::fromUtf16(rename), {settings.name, room->name}), error))
                return SaveRoomOutcome::Failed;
        }
    }
    if (!updateRow(db, u"Room"_s, u"RoomIndex"_s, roomIndex, settingColumns(settings), error))
        return SaveRoomOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveRoomOutcome::Failed;
    }
    return SaveRoomOutcome::Saved;
}

WriteOutcome DeleteRoom(int roomIndex, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Delete From Room Where RoomIndex = ?"_s, {roomIndex}), error))
        return WriteOutcome::Failed;
    return query.numRowsAffected() > 0 ? WriteOutcome::Done : WriteOutcome::NotFound;
}

} // namespace gw
