/*
 * Adds, edits and deletes rooms, each inside a single Transaction that writes an audit log entry
 * and is committed only at the end. Each early return leaves the transaction uncommitted and
 * reports its result as a SaveRoomOutcome or WriteOutcome, with the details in *error. Name
 * uniqueness goes through nameTaken on roomNames, and a rename on edit rewrites the room name
 * stored in Bill, Book and Cost before the Room row is updated.
 */
#include "RoomCatalogue.h"

#include "AuditLog.h"
#include "Database.h"
#include "NameMatch.h"
#include "Query.h"
#include "RoomGuard.h"
#include "RoomStates.h"
#include "Rows.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Describes the Room name and key columns to nameTaken.
const NameColumn roomNames{u"Room"_s, u"RoomName"_s, u"RoomIndex"_s, {}};

// Used by both add and edit; RoomState and RoomOtherCost are set only in AddRoom, so an edit never
// touches them.
Columns settingColumns(const RoomSettings& settings)
{
    return {{u"RoomName"_s, settings.name},
            {u"RoomType"_s, settings.type},
            {u"RoomPrice"_s, settings.price},
            {u"RoomRemark"_s, settings.remark}};
}

// The name is left out because each audit call passes it separately as the subject.
QString settingFields(const RoomSettings& settings)
{
    return AuditFields({{u"房间类型"_s, settings.type},
                        {u"价格设置"_s, AuditMoney(settings.price)},
                        {u"备注信息"_s, settings.remark}});
}

} // namespace

SaveRoomOutcome AddRoom(const RoomSettings& settings, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return SaveRoomOutcome::Failed;
    }
    // The third argument is the room to leave out of the check: AddRoom passes 0, while EditRoom
    // passes the room itself. An empty optional means the query failed.
    const auto taken = nameTaken(roomNames, settings.name, 0, error);
    if (!taken)
        return SaveRoomOutcome::Failed;
    if (*taken)
        return SaveRoomOutcome::DuplicateName;
    Columns columns = settingColumns(settings);
    columns.append({u"RoomState"_s, QString::fromUtf16(room::Idle)});
    columns.append({u"RoomOtherCost"_s, 0});
    // A negative result from insertRow means the insert failed.
    if (insertRow(db, u"Room"_s, columns, error) < 0
        || !WriteAuditLog(db, u"新增房间"_s, settings.name, QString(), settingFields(settings), error))
        return SaveRoomOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveRoomOutcome::Failed;
    }
    return SaveRoomOutcome::Saved;
}

SaveRoomOutcome EditRoom(int roomIndex, const RoomSettings& settings, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    std::optional<RoomRecord> room;
    // The rename carries the old name over to bills, bookings and
    // consumption; another desk renaming the same room meanwhile would leave
    // them under a name the room no longer has, so the row is held first.
    if (!transaction.isActive() || !LockRoomRow(db, roomIndex, error) || !LoadRoom(roomIndex, &room, error))
        return SaveRoomOutcome::Failed;
    if (!room)
        return SaveRoomOutcome::NotFound;
    // An unchanged name skips both the clash check and the renames; a change of case alone still
    // runs them, with the room itself left out of the check.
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
            // Binds the new name, then the old one; renaming A01 to B01 runs Update Bill Set
            // BillRoomName = 'B01' Where BillRoomName = 'A01', and the same for Book and Cost.
            if (!runQuery(query, SqlText(QString::fromUtf16(rename), {settings.name, room->name}), error))
                return SaveRoomOutcome::Failed;
        }
    }
    if (!updateRow(db, u"Room"_s, u"RoomIndex"_s, roomIndex, settingColumns(settings), error))
        return SaveRoomOutcome::Failed;
    AuditChanges changes;
    changes.compare(u"房间名称"_s, room->name, settings.name);
    changes.compare(u"房间类型"_s, room->type, settings.type);
    changes.compare(u"价格设置"_s, room->price, settings.price);
    changes.compare(u"备注信息"_s, room->remark, settings.remark);
    // Saving unchanged settings writes no audit row.
    if (!changes.isEmpty()
        && !WriteAuditLog(db, u"修改房间"_s, room->name, changes.before(), changes.after(), error))
        return SaveRoomOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveRoomOutcome::Failed;
    }
    return SaveRoomOutcome::Saved;
}

WriteOutcome DeleteRoom(int roomIndex, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<RoomRecord> room;
    // Read without a row lock; a row deleted in the meantime shows up as zero affected rows and is
    // reported as NotFound.
    if (!LoadRoom(roomIndex, &room, error))
        return WriteOutcome::Failed;
    if (!room)
        return WriteOutcome::NotFound;
    QSqlQuery query(db);
    if (!runQuery(query, SqlText(u"Delete From Room Where RoomIndex = ?"_s, {roomIndex}), error))
        return WriteOutcome::Failed;
    if (query.numRowsAffected() == 0)
        return WriteOutcome::NotFound;
    // Records every stored setting and the state at deletion time, taken from the row read above.
    const QString before = settingFields({room->name, room->type, room->price, room->remark})
                           + u"；房间状态："_s + room->state;
    if (!WriteAuditLog(db, u"删除房间"_s, room->name, before, QString(), error))
        return WriteOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

} // namespace gw
