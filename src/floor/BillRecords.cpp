/*
 * Reads and writes rows of the Bill table and sums the amounts of its Cost lines. LoadBill maps
 * one row into a BillRecord and treats a missing row as success with no record. SaveBill and
 * StoreBillAmounts each start a transaction, read the stored bill again, update it, and write an
 * audit entry for the fields that differ, using the labels the bill window shows. They commit only
 * after both the update and the log succeed.
 */
#include "BillRecords.h"

#include "AuditLog.h"
#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "Rows.h"
#include "Transaction.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Each field the bill window edits, under the label the window shows it with.
AuditChanges billChanges(const BillRecord& before, const BillRecord& after)
{
    AuditChanges changes;
    changes.compare(u"帐单编号"_s, before.serial, after.serial);
    changes.compare(u"房间名称"_s, before.roomName, after.roomName);
    changes.compare(u"房间类型"_s, before.roomType, after.roomType);
    changes.compare(u"房主名称"_s, before.roomUser, after.roomUser);
    changes.compare(u"房租单价"_s, before.roomPrice, after.roomPrice);
    // Times are compared as their database text, so the log holds the same form that is stored.
    changes.compare(u"开始时间"_s, toDbText(before.begin), toDbText(after.begin));
    changes.compare(u"结束时间"_s, toDbText(before.end), toDbText(after.end));
    changes.compare(u"房租金额"_s, before.roomCost, after.roomCost);
    changes.compare(u"其他消费"_s, before.otherCost, after.otherCost);
    changes.compare(u"金额合计"_s, before.totalCost, after.totalCost);
    changes.compare(u"备注信息"_s, before.remark, after.remark);
    return changes;
}

} // namespace

int BillUnitOf(const QSqlRecord& bill)
{
    // Bills from before the unit was kept, and files without the column, were charged by the hour.
    const int column = bill.indexOf(u"BillUnit"_s);
    // A record without the column reads as unit 0.
    const int unit = column < 0 ? 0 : bill.value(column).toInt();
    // Zero or negative becomes 60: a stored 0 or -5 gives 60, and 30 gives 30.
    return unit > 0 ? unit : 60;
}

bool LoadBill(int billIndex, std::optional<BillRecord>* bill, QString* error)
{
    // Cleared first, so a missing row returns true with no record, and a failed query leaves no
    // record from an earlier call.
    bill->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select * From Bill Where BillIndex = ?"_s, {billIndex}), error))
        return false;
    if (!query.next())
        return true;
    BillRecord b;
    b.index = query.value(u"BillIndex"_s).toInt();
    b.serial = query.value(u"BillSerial"_s).toString();
    b.created = fromDbValue(query.value(u"BillCreateTime"_s));
    b.begin = fromDbValue(query.value(u"BillBeginTime"_s));
    b.end = fromDbValue(query.value(u"BillEndTime"_s));
    b.roomName = query.value(u"BillRoomName"_s).toString();
    b.roomUser = query.value(u"BillRoomUser"_s).toString();
    b.roomPrice = query.value(u"BillRoomPrice"_s).toDouble();
    b.roomType = query.value(u"BillRoomType"_s).toString();
    b.roomCost = query.value(u"BillRoomCost"_s).toDouble();
    b.otherCost = query.value(u"BillOtherCost"_s).toDouble();
    b.totalCost = query.value(u"BillTotalCost"_s).toDouble();
    b.remark = query.value(u"BillRemark"_s).toString();
    // The whole record is passed so that BillUnitOf can check whether the column exists.
    b.unitMinutes = BillUnitOf(query.record());
    *bill = b;
    return true;
}

std::optional<double> BillLinesTotal(int billIndex, QString* error)
{
    QSqlQuery query(Database::connection());
    // PostgreSQL rounds to a number of places only a decimal value.
    if (!runQuery(query,
                  SqlText(u"Select Round(Cast(Sum(CostMoney) As Numeric), 2) From Cost Where CostBill = ?"_s, {billIndex}),
                  error)
        || !query.next())
        return std::nullopt;
    return query.value(0).toDouble();
}

WriteOutcome SaveBill(int billIndex, const BillRecord& bill, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<BillRecord> stored;
    // The stored bill is read after the transaction starts, and it supplies the audit's
    // before-values and the serial the entry is filed under.
    if (!LoadBill(billIndex, &stored, error))
        return WriteOutcome::Failed;
    // A vanished bill returns before any write and without a commit.
    if (!stored)
        return WriteOutcome::NotFound;
    // The creation time and the billing unit are not in the update, so both keep their stored
    // values.
    if (!updateRow(db, u"Bill"_s, u"BillIndex"_s, billIndex,
                   {{u"BillSerial"_s, bill.serial},
                    {u"BillRoomName"_s, bill.roomName},
                    {u"BillRoomType"_s, bill.roomType},
                    {u"BillRoomUser"_s, bill.roomUser},
                    {u"BillRoomPrice"_s, bill.roomPrice},
                    {u"BillBeginTime"_s, toDbText(bill.begin)},
                    {u"BillEndTime"_s, toDbText(bill.end)},
                    {u"BillRoomCost"_s, bill.roomCost},
                    {u"BillOtherCost"_s, bill.otherCost},
                    {u"BillTotalCost"_s, bill.totalCost},
                    {u"BillRemark"_s, bill.remark}},
                   error))
        return WriteOutcome::Failed;
    const AuditChanges changes = billChanges(*stored, bill);
    // An entry is written only when some field differs. A failed log returns before the commit, so
    // the update is not committed.
    if (!changes.isEmpty()
        && !WriteAuditLog(db, u"修改帐单"_s, u"帐单 "_s + stored->serial, changes.before(), changes.after(), error))
        return WriteOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

WriteOutcome StoreBillAmounts(int billIndex, double otherCost, double totalCost, QString* error)
{
    // The total is written from the window's boxes, so it can differ from the
    // stored one by more than the line just changed: logged as a bill edit.
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<BillRecord> stored;
    if (!LoadBill(billIndex, &stored, error))
        return WriteOutcome::Failed;
    if (!stored)
        return WriteOutcome::NotFound;
    QSqlQuery query(db);
    if (!runQuery(query,
                  SqlText(u"Update Bill Set BillOtherCost = ?, BillTotalCost = ? Where BillIndex = ?"_s,
                          {otherCost, totalCost, billIndex}),
                  error))
        return WriteOutcome::Failed;
    // A copy of the stored bill with only the two amounts replaced, so the audit lists at most
    // those two fields.
    BillRecord written = *stored;
    written.otherCost = otherCost;
    written.totalCost = totalCost;
    const AuditChanges changes = billChanges(*stored, written);
    if (!changes.isEmpty()
        && !WriteAuditLog(db, u"修改帐单"_s, u"帐单 "_s + stored->serial, changes.before(), changes.after(), error))
        return WriteOutcome::Failed;
    // Both the amount update and its log entry are committed together or not at all.
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

} // namespace gw
