/*
 * Finds the checkout account and checks a room out in one database transaction. RunCheckout first
 * rejects amounts that are not countable and a missing or unreadable account. It then claims the
 * room with a guarded update, which sets it idle and zeroes its consumption snapshot. When the
 * window's view is given, it checks that the open consumption still matches the window's amount.
 * Next it writes the bill, its unit, the income record, the move of open entries onto the bill,
 * the booked state when bookings exist, and an audit row. Every failure returns before the commit.
 */
#include "Checkout.h"

#include "AmountLimit.h"
#include "Amounts.h"
#include "AuditLog.h"
#include "CostEntries.h"
#include "Database.h"
#include "DateText.h"
#include "Desk.h"
#include "Globals.h"
#include "Query.h"
#include "RoomRecord.h"
#include "RoomStates.h"
#include "Rows.h"
#include "Serials.h"
#include "Settings.h"
#include "Transaction.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

std::optional<int> CheckoutAccount(QString* error)
{
    bool numeric = false;
    // The setting is trimmed and must parse as an integer above 1. A value such as "1" or "abc"
    // gives nullopt and leaves `error` untouched, which RunCheckout reads as a missing account.
    const int account = readSetting(Setting::AccountForBill).trimmed().toInt(&numeric);
    if (!numeric || account <= 1)
        return std::nullopt;
    QSqlQuery query(Database::connection());
    // A failed query fills `error`. A count of 0 returns nullopt with `error` left as it was.
    if (!runQuery(query, SqlText(u"Select Count(*) From Account Where AccountIndex = ?"_s, {account}), error)
        || !query.next() || query.value(0).toInt() == 0)
        return std::nullopt;
    return account;
}

CheckoutResult RunCheckout(int roomIndex, const CheckoutAmounts& amounts, const QDateTime& now)
{
    // Without a seen task, the guard compares against the room as loaded inside the transaction.
    return RunCheckout(roomIndex, amounts, now, std::nullopt);
}

CheckoutResult RunCheckout(int roomIndex, const CheckoutAmounts& amounts, const QDateTime& now,
                           const std::optional<SeenRoom>& seen)
{
    CheckoutResult result;
    // The callee has already written `result.error`. This lambda only marks the result Failed and
    // returns it by reference.
    const auto fail = [&result]() -> CheckoutResult& {
        result.status = CheckoutResult::Status::Failed;
        return result;
    };
    // A bill past the limit could be neither edited nor written out in words.
    for (const double amount : {amounts.roomCost, amounts.otherCost, amounts.totalCost}) {
        // All three amounts are checked before any database access, so a refusal writes nothing.
        if (!IsCountableAmount(amount)) {
            result.status = CheckoutResult::Status::AmountNotCountable;
            result.error = InvalidAmountText(AmountToText(amount));
            return result;
        }
    }
    const std::optional<int> account = CheckoutAccount(&result.error);
    if (!account) {
        // A failed read (a lost connection, say) is no missing account: the
        // operator is not sent to the settings for one that exists.
        if (!result.error.isEmpty())
            return fail();
        result.status = CheckoutResult::Status::AccountMissing;
        return result;
    }

    QSqlDatabase db = Database::connection();
    // Each return below happens before `commit`, so none of the rows written so far are committed.
    Transaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.error();
        return fail();
    }
    std::optional<RoomRecord> room;
    // LoadRoom reports a read failure by returning false. A room that does not exist comes back as
    // an empty optional.
    if (!LoadRoom(roomIndex, &room, &result.error))
        return fail();
    if (!room) {
        result.status = CheckoutResult::Status::RoomNotFound;
        return result;
    }
    // Only a running task is checked out. The claim comes before the bill and
    // the income record: a desk that loses it writes neither.
    SeenRoom task = seen.value_or(SeenRoom::of(*room));
    // The state the guard compares against is forced to occupied. A task not seen as running is
    // therefore matched against an occupied room, not against whatever state it showed.
    if (!task.running())
        task.state = QString::fromUtf16(room::Occupied);
    // The claim and the reset to idle with RoomOtherCost 0 are one write. Changed means another
    // desk altered the room first, so nothing else is written.
    switch (UpdateSeenRoom(db, roomIndex, task,
                           {{u"RoomState"_s, QString::fromUtf16(room::Idle)}, {u"RoomOtherCost"_s, 0}},
                           &result.error)) {
    case GuardOutcome::Holds:
        break;
    case GuardOutcome::Changed:
        result.status = CheckoutResult::Status::OtherDesk;
        return result;
    case GuardOutcome::Gone:
        result.status = CheckoutResult::Status::RoomNotFound;
        return result;
    case GuardOutcome::Failed:
        return fail();
    }
    // The window charges the consumption it showed. An entry another desk
    // added or changed meanwhile would otherwise go onto the bill uncharged;
    // entries are added with the room row locked, so this sum is final.
    if (seen) {
        const std::optional<double> open = OpenCostTotal(room->name, &result.error);
        if (!open)
            return fail();
        // The amounts are compared in whole fen. For example, 10.1 and 10.10 both give 1010 and
        // pass. Open entries of 10.20 against a window showing 10.10 give 1020 ≠ 1010 and end as
        // OtherDesk.
        if (std::llround(*open * 100) != std::llround(amounts.otherCost * 100)) {
            result.status = CheckoutResult::Status::OtherDesk;
            return result;
        }
    }
    // MakeBillSerial takes the checkout date, so the serial is derived from today's date.
    const std::optional<QString> billSerial = MakeBillSerial(now.date(), &result.error);
    if (!billSerial)
        return fail();
    // Begin and end are stored as NULL when the room's times are invalid. The room's name, user,
    // price, type and note are copied so the bill stands apart from the room row.
    const qint64 bill = insertRow(db, u"Bill"_s,
                                  {{u"BillSerial"_s, *billSerial},
                                   {u"BillCreateTime"_s, toDbText(now)},
                                   {u"BillBeginTime"_s, room->begin.isValid() ? QVariant(toDbText(room->begin)) : QVariant()},
                                   {u"BillEndTime"_s, room->end.isValid() ? QVariant(toDbText(room->end)) : QVariant()},
                                   {u"BillRoomName"_s, room->name},
                                   {u"BillRoomUser"_s, room->user},
                                   {u"BillRoomPrice"_s, room->price},
                                   {u"BillRoomType"_s, room->type},
                                   {u"BillRoomCost"_s, amounts.roomCost},
                                   {u"BillOtherCost"_s, amounts.otherCost},
                                   {u"BillTotalCost"_s, amounts.totalCost},
                                   {u"BillRemark"_s, room->note},
                                   {u"BillUser"_s, globals().CurrentUser},
                                   {u"BillDesk"_s, CurrentDesk()}},
                                  &result.error);
    if (bill < 0)
        return fail();
    // The bill keeps the unit it was charged by, for its ticket and its window.
    if (!updateRow(db, u"Bill"_s, u"BillIndex"_s, bill, {{u"BillUnit"_s, amounts.unitMinutes}}, &result.error))
        return fail();
    const QString income = u"财务收入"_s;
    const std::optional<QString> moneySerial = MakeMoneySerial(income, now.date(), &result.error);
    if (!moneySerial)
        return fail();
    // The income row records the total as both in and sum with 0 out. It is dated by `now`'s date
    // only, and its remark carries the bill serial to tie the two records together.
    if (insertRow(db, u"MoneyTable"_s,
                  {{u"MoneyKind"_s, income},
                   {u"MoneyGetPay"_s, 0},
                   {u"MoneySerial"_s, *moneySerial},
                   {u"MoneyAccount"_s, *account},
                   {u"MoneyUser"_s, u"消费顾客"_s},
                   {u"MoneyRecordTime"_s, toDbText(now.date())},
                   {u"MoneyCreateTime"_s, toDbText(now.date())},
                   {u"MoneyIn"_s, amounts.totalCost},
                   {u"MoneyOut"_s, 0},
                   {u"MoneySum"_s, amounts.totalCost},
                   {u"MoneyReason"_s, u"销售收入"_s},
                   {u"MoneyMan"_s, QString()},
                   {u"MoneyType"_s, u"现金"_s},
                   {u"MoneyToken"_s, u"收据"_s},
                   {u"MoneyRemark"_s, u"对应单据："_s + *billSerial},
                   {u"MoneyPower"_s, QString()}},
                  &result.error)
        < 0)
        return fail();
    QSqlQuery query(db);
    // Open entries are those with CostBill 0 for this room's name. They are matched by name, not
    // by room index, and all of them become lines of the new bill.
    if (!runQuery(query,
                  SqlText(u"Update Cost Set CostBill = ? Where (CostBill = 0) And (CostRoom = ?)"_s, {bill, room->name}),
                  &result.error))
        return fail();
    // Counted with the room held, so that a booking added by another desk is
    // either seen here or waits and then finds the room idle.
    const auto booked = RoomHasBookings(room->name, &result.error);
    if (!booked)
        return fail();
    // This overrides the idle state written by the claim. It runs only when bookings exist.
    if (*booked
        && !updateRow(db, u"Room"_s, u"RoomIndex"_s, roomIndex, {{u"RoomState"_s, QString::fromUtf16(room::Booked)}},
                      &result.error))
        return fail();
    QList<std::pair<QString, QString>> fields{{u"房间名称"_s, room->name},
                                              {u"房租收费"_s, AuditMoney(amounts.roomCost)}};
    // The computed charge is logged only when it differs from the charged one at the log's money
    // precision.
    if (amounts.computedRoomCost && AuditMoney(*amounts.computedRoomCost) != AuditMoney(amounts.roomCost))
        fields.append({u"计算房租"_s, AuditMoney(*amounts.computedRoomCost)});
    fields.append({{u"其他消费"_s, AuditMoney(amounts.otherCost)},
                   {u"金额合计"_s, AuditMoney(amounts.totalCost)},
                   {u"收支记录"_s, *moneySerial}});
    if (!WriteAuditLog(db, u"结帐"_s, u"帐单 "_s + *billSerial, QString(), AuditFields(fields), &result.error))
        return fail();
    // A failed commit reports the transaction's own error, and nothing is counted as done.
    if (!transaction.commit()) {
        result.error = transaction.error();
        return fail();
    }
    result.status = CheckoutResult::Status::Done;
    // The bill index from the insert is narrowed to int for the result.
    result.billIndex = int(bill);
    result.billSerial = *billSerial;
    return result;
}

} // namespace gw
