/*
 * Checks, adds, edits and deletes money records. Each write runs in one transaction that holds the
 * record's account, writes the row, recalculates the linked GetPay entry and writes an audit log
 * entry before committing. Checking stops at the first missing or malformed field with a status
 * that MoneyRecordMessage turns into the text shown. Adding stores an attempt mark with the
 * record, so that pressing again, or a commit whose outcome is unknown, finds the stored record
 * instead of writing it twice. Edits refuse transfer legs both by the reason read first and by the
 * update's own condition; deletes allow them.
 */
#include "MoneyRecords.h"

#include "Accounts.h"
#include "AmountEntry.h"
#include "Amounts.h"
#include "AuditLog.h"
#include "Database.h"
#include "DateText.h"
#include "MoneyTotals.h"
#include "Query.h"
#include "Rows.h"
#include "Serials.h"
#include "StoredMatch.h"
#include "Transaction.h"
#include "Transfer.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

using Status = MoneyRecordResult::Status;

// The result carries only a status and a message; index, serial, amount and account stay at their
// defaults, which is why a Saved result made here is then filled in by the caller.
MoneyRecordResult stop(Status status, const QString& error = {})
{
    MoneyRecordResult result;
    result.status = status;
    result.error = error;
    return result;
}

// Either transfer reason marks a record as one leg of a transfer.
bool isTransferReason(const QString& reason)
{
    return reason == QString::fromUtf16(SameBookTransfer) || reason == QString::fromUtf16(CrossBookTransfer);
}

// The columns the operator may change; the amount in the column of its
// direction, the signed amount in MoneySum.
Columns enteredColumns(const MoneyRecordInput& input, const MoneyRecordResult& checked, const QString& kind)
{
    // Any kind other than the income kind is written as an expense: an expense of 12.5 gives
    // MoneyIn 0, MoneyOut 12.5 and MoneySum -12.5.
    const bool income = kind == QString::fromUtf16(IncomeKind);
    const double amount = checked.amount;
    return {{u"MoneySerial"_s, input.serial},
            {u"MoneyAccount"_s, checked.accountIndex},
            {u"MoneyUser"_s, input.user},
            {u"MoneyCreateTime"_s, toDbText(input.day)},
            {u"MoneyIn"_s, income ? amount : 0.0},
            {u"MoneyOut"_s, income ? 0.0 : amount},
            {u"MoneySum"_s, income ? amount : -amount},
            {u"MoneyReason"_s, input.reason},
            {u"MoneyMan"_s, input.man},
            {u"MoneyType"_s, input.category},
            {u"MoneyToken"_s, input.token},
            {u"MoneyRemark"_s, input.remark}};
}

// EditMoneyRecord pairs old and new values by position in this list, so both must be built from
// this one function in the same order.
QList<std::pair<QString, QString>> moneyFieldList(const QString& kind, const MoneyRecordInput& input,
                                                  const QString& amount)
{
    return {{u"收支"_s, kind},
            {u"单据编号"_s, input.serial},
            {u"帐户名称"_s, input.account},
            {u"业务日期"_s, ShortDateText(input.day)},
            {u"帐款项目"_s, input.reason},
            {u"金额"_s, amount},
            {u"帐款类别"_s, input.category},
            {u"帐款凭证"_s, input.token},
            {u"客户名称"_s, input.user},
            {u"经手人"_s, input.man},
            {u"备注信息"_s, input.remark}};
}

QString moneyFields(const QString& kind, const MoneyRecordInput& input, double amount)
{
    return AuditFields(moneyFieldList(kind, input, AuditMoney(amount)));
}

} // namespace

// Saved and Failed give no text here; a failure's database message travels in result.error.
QString MoneyRecordMessage(const MoneyRecordResult& result)
{
    switch (result.status) {
    case Status::NoAccount:
        return u"请选择一个帐户"_s;
    case Status::NoReason:
        return u"请选择帐款项目"_s;
    case Status::AmountNotNumeric:
        return u"金额格式有误，请重新输入"_s;
    case Status::AmountTooPrecise:
        return u"金额内容可能有误，请重新输入"_s;
    case Status::NoCategory:
        return u"请选择帐款类别"_s;
    case Status::NoToken:
        return u"请选择帐款凭证"_s;
    case Status::AccountMissing:
        return u"找不到所需要的帐户"_s;
    case Status::AmountNoNumber:
        // The amount checker's own message is shown as it is.
        return result.error;
    case Status::NotFound:
        return u"找不到要修改的记录"_s;
    case Status::TransferLeg:
        return u"平调记录只能删除，不能修改"_s;
    case Status::Saved:
    case Status::Failed:
        break;
    }
    return {};
}

MoneyRecordResult CheckMoneyRecord(const MoneyRecordInput& input)
{
    // The checks return at the first failure: an empty account together with an empty reason
    // reports only NoAccount.
    if (input.account.isEmpty())
        return stop(Status::NoAccount);
    if (input.reason.isEmpty())
        return stop(Status::NoReason);
    const AmountCheck amount = CheckAmountText(input.amountText);
    if (amount.status == AmountCheck::Status::NotNumeric)
        return stop(Status::AmountNotNumeric);
    if (amount.status == AmountCheck::Status::TooPrecise)
        return stop(Status::AmountTooPrecise);
    if (input.category.isEmpty())
        return stop(Status::NoCategory);
    if (input.token.isEmpty())
        return stop(Status::NoToken);
    QString error;
    std::optional<AccountRecord> account;
    // A lookup that fails is a read error with its message; a lookup that works but finds nothing
    // is AccountMissing.
    if (!FindAccount(input.account, &account, &error))
        return stop(Status::Failed, error);
    if (!account)
        return stop(Status::AccountMissing);
    MoneyRecordResult result = stop(Status::Saved);
    result.accountIndex = account->index;
    // The amount's value is reported last, after the account.
    if (amount.status == AmountCheck::Status::NoNumber)
        return stop(Status::AmountNoNumber, amount.error);
    result.amount = amount.amount;
    return result;
}

// `readable` separates "no record has this mark" (true, nullopt) from "the table could not be
// read" (false); only the first matching row is used.
std::optional<StoredMoneyAttempt> FindMoneyAttempt(const QString& mark, QString* error, bool* readable)
{
    QSqlQuery query(Database::connection());
    *readable = runQuery(query, SqlText(u"Select MoneyIndex, MoneySerial From MoneyTable Where MoneyAttempt = ?"_s,
                                        {mark}),
                         error);
    if (!*readable || !query.next())
        return std::nullopt;
    return StoredMoneyAttempt{query.value(0).toInt(), query.value(1).toString()};
}

MoneyRecordResult AddMoneyRecord(const MoneyRecordInput& input, const QString& kind, int linkedGetPay,
                                 const QDate& today, const QDate& serialProposedFor)
{
    QSqlDatabase db = Database::connection();
    // A mark carried by the input lets a retry of the same entry be recognised; without one a new
    // mark is made, which no earlier record carries.
    const QString attempt = input.attempt.isEmpty() ? NewAttemptMark() : input.attempt;
    MoneyRecordResult result;
    QString commitError;
    {
        // The transaction ends with this block, so after a commit of unknown outcome the record is
        // looked for again outside it.
        Transaction transaction(db);
        if (!transaction.isActive())
            return stop(Status::Failed, transaction.error());
        result = CheckMoneyRecord(input);
        if (result.status != Status::Saved)
            return result;
        QString error;
        bool readable = false;
        // Pressed again after a commit that went unanswered but landed.
        if (const auto stored = FindMoneyAttempt(attempt, &error, &readable)) {
            result.index = stored->index;
            result.serial = stored->serial;
            result.earlier = true;
            return result;
        }
        // A failed lookup stops the save rather than risk a second copy of a record that may
        // already be stored.
        if (!readable)
            return stop(Status::Failed, error);
        const std::optional<bool> held = HoldAccount(result.accountIndex, &error);
        if (!held)
            return stop(Status::Failed, error);
        // The account was found by the check but can no longer be held, so the save stops as if it
        // were missing.
        if (!*held)
            return stop(Status::AccountMissing);
        MoneyRecordInput written = input;
        // A serial proposed by the program for a date is confirmed for that date, and the serial
        // it returns is the one written and logged; an invalid date keeps the typed serial.
        if (serialProposedFor.isValid()) {
            const std::optional<QString> serial = ConfirmMoneySerial(input.serial, kind, serialProposedFor, &error);
            if (!serial)
                return stop(Status::Failed, error);
            written.serial = *serial;
        }
        Columns columns = enteredColumns(written, result, kind);
        // Columns the operator never enters: the kind, the linked entry, the day of entry, an
        // empty MoneyPower and the mark that later lookups match.
        columns << std::pair{u"MoneyKind"_s, QVariant(kind)}
                << std::pair{u"MoneyGetPay"_s, QVariant(linkedGetPay)}
                << std::pair{u"MoneyRecordTime"_s, QVariant(toDbText(today))}
                << std::pair{u"MoneyPower"_s, QVariant(QString())}
                << std::pair{u"MoneyAttempt"_s, QVariant(attempt)};
        const qint64 index = insertRow(db, u"MoneyTable"_s, columns, &error);
        // The conditions short-circuit, so the audit entry is written only after the insert and
        // the recalculation worked; any failure returns before the commit.
        if (index < 0 || !RecalcGetPay(linkedGetPay, &error)
            || !WriteAuditLog(db, u"新增收支"_s, written.serial, QString(),
                              moneyFields(kind, written, result.amount), &error))
            return stop(Status::Failed, error);
        // A fresh save leaves `earlier` false.
        if (transaction.commit()) {
            result.index = int(index);
            result.serial = written.serial;
            return result;
        }
        // A commit that surely failed reports its own error; only an unknown outcome goes on to
        // look.
        if (!transaction.outcomeUnknown())
            return stop(Status::Failed, transaction.error());
        commitError = transaction.error();
    }
    // The line broke during the COMMIT: the answer is whether the record is there.
    QString lookError;
    bool readable = false;
    if (const auto stored = FindMoneyAttempt(attempt, &lookError, &readable)) {
        result.index = stored->index;
        result.serial = stored->serial;
        result.earlier = true;
        return result;
    }
    // If the lookup worked and found nothing, the commit's error is reported; if it failed, the
    // lookup's error is.
    return stop(Status::Failed, readable ? commitError : lookError);
}

MoneyRecordResult EditMoneyRecord(int index, const MoneyRecordInput& input)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive())
        return stop(Status::Failed, transaction.error());
    MoneyRecordResult result = CheckMoneyRecord(input);
    if (result.status != Status::Saved)
        return result;
    QString error;
    const std::optional<bool> held = HoldAccount(result.accountIndex, &error);
    if (!held)
        return stop(Status::Failed, error);
    if (!*held)
        return stop(Status::AccountMissing);
    QSqlQuery query(db);
    if (!runQuery(
            query,
            SqlText(u"Select MoneyKind, MoneyGetPay, MoneyReason From MoneyTable Where MoneyIndex = ?"_s,
                    {index}),
            &error))
        return stop(Status::Failed, error);
    if (!query.next())
        return stop(Status::NotFound);
    // The kind is kept as the stored value, null included, so the update's condition matches it
    // exactly; the stored kind, not any new one, decides the direction of the new amount.
    const QVariant storedKind = query.value(0);
    const QString kind = storedKind.toString();
    const int linkedGetPay = query.value(1).toInt();
    std::optional<MoneyRecordView> stored;
    // Old values are read before the update for the audit entry; a record whose account no longer
    // exists gives no view.
    if (!LoadMoneyRecord(index, &stored, &error))
        return stop(Status::Failed, error);
    // Both legs of a transfer carry one amount; changing one alone breaks the pair.
    if (isTransferReason(query.value(2).toString()))
        return stop(Status::TransferLeg);
    // The query is reused for the update, so its result set is released first.
    query.finish();

    const Columns columns = enteredColumns(input, result, kind);
    QStringList assignments;
    SqlText sql;
    for (const auto& [name, value] : columns) {
        assignments << name + u" = ?"_s;
        sql.values << value;
    }
    // Only the record read above, and only while it is still no transfer leg;
    // a record without a kind or a reason is one too.
    sql.text = u"Update MoneyTable Set "_s + assignments.join(u", "_s) + u" Where (MoneyIndex = ?) And "_s;
    // Values follow the placeholders in order: the column values, then the index, then those of
    // the kind condition, then the two transfer reasons.
    sql.values << index;
    sql += EqualsStored(u"MoneyKind"_s, storedKind);
    sql += SqlText(u" And ((MoneyReason Is Null) Or (MoneyReason Not In (?, ?)))"_s,
                   {QString::fromUtf16(SameBookTransfer), QString::fromUtf16(CrossBookTransfer)});
    if (!runQuery(query, sql, &error))
        return stop(Status::Failed, error);
    // A record deleted meanwhile, or changed to another kind or to a transfer leg, matches nothing
    // and is reported as not found.
    if (query.numRowsAffected() != 1)
        return stop(Status::NotFound);
    if (!RecalcGetPay(linkedGetPay, &error))
        return stop(Status::Failed, error);
    // A record whose account is gone has no view; its edit is logged against empty old values.
    const auto oldFields = stored ? moneyFieldList(kind, stored->input, AuditMoney(TextToAmount(stored->amountText)))
                                  : QList<std::pair<QString, QString>>();
    const auto newFields = moneyFieldList(kind, input, AuditMoney(result.amount));
    AuditChanges changes;
    // Old and new fields are paired by position; with no old view every old value is empty.
    for (qsizetype i = 0; i < newFields.size(); ++i)
        changes.compare(newFields[i].first, i < oldFields.size() ? oldFields[i].second : QString(), newFields[i].second);
    // When the comparison records no change, no audit entry is written.
    if (!changes.isEmpty()
        && !WriteAuditLog(db, u"修改收支"_s, stored ? stored->input.serial : input.serial, changes.before(),
                          changes.after(), &error))
        return stop(Status::Failed, error);
    if (!transaction.commit())
        return stop(Status::Failed, transaction.error());
    result.index = index;
    return result;
}

// Reads the link and serial before deleting, since they are needed for the recalculation and the
// log once the row is gone.
DeleteMoneyOutcome DeleteMoneyRecord(int index, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return DeleteMoneyOutcome::Failed;
    }
    QSqlQuery query(db);
    if (!runQuery(query, SqlText(u"Select MoneyGetPay, MoneySerial From MoneyTable Where MoneyIndex = ?"_s, {index}),
                  error))
        return DeleteMoneyOutcome::Failed;
    if (!query.next())
        return DeleteMoneyOutcome::NotFound;
    const int linkedGetPay = query.value(0).toInt();
    const QString serial = query.value(1).toString();
    query.finish();
    std::optional<MoneyRecordView> stored;
    if (!LoadMoneyRecord(index, &stored, error))
        return DeleteMoneyOutcome::Failed;
    if (!runQuery(query, SqlText(u"Delete From MoneyTable Where MoneyIndex = ?"_s, {index}), error))
        return DeleteMoneyOutcome::Failed;
    // Another session deleting the row after it was read leaves nothing to delete, reported as not
    // found.
    if (query.numRowsAffected() != 1)
        return DeleteMoneyOutcome::NotFound;
    // The logged amount is the unsigned amount of the view; without a view the log has no old
    // values.
    const QString before =
        stored ? moneyFields(stored->kind, stored->input, TextToAmount(stored->amountText)) : QString();
    if (!RecalcGetPay(linkedGetPay, error) || !WriteAuditLog(db, u"删除收支"_s, serial, before, QString(), error))
        return DeleteMoneyOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return DeleteMoneyOutcome::Failed;
    }
    return DeleteMoneyOutcome::Deleted;
}

std::optional<bool> MoneyRecordExists(int index, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select Count(*) From MoneyTable Where MoneyIndex = ?"_s, {index}),
                  error) ||
        !query.next())
        return std::nullopt;
    // Nullopt means the count could not be read, not that the record is absent.
    return query.value(0).toInt() > 0;
}

bool LoadMoneyRecord(int index, std::optional<MoneyRecordView>* record, QString* error)
{
    // Reset first, so a failed read and a missing record both leave no view; only the return value
    // tells them apart.
    record->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(
            query,
            SqlText(u"Select MoneyKind, MoneyGetPay, MoneySerial, AccountName, MoneyUser, MoneyCreateTime, "
                    u"MoneySum, MoneyReason, MoneyMan, MoneyType, MoneyToken, MoneyRemark "
                    u"From Account, MoneyTable Where (AccountIndex = MoneyAccount) And (MoneyIndex = ?)"_s,
                    {index}),
            error))
        return false;
    // No row is not an error: the record is gone, or its account is, since the select joins the
    // two.
    if (!query.next())
        return true;
    MoneyRecordView view;
    view.index = index;
    view.kind = query.value(0).toString();
    view.linkedGetPay = query.value(1).toInt();
    view.accountName = query.value(3).toString();
    const double sum = query.value(6).toDouble();
    // The amount text is of the magnitude; a sum of -12.5 gives the same text as 12.5, the
    // direction being in the kind.
    view.amountText = AmountToText(sum >= 0 ? sum : -sum);
    view.reason = query.value(7).toString();
    view.isTransferLeg = isTransferReason(view.reason);
    view.input = {query.value(2).toString(),
                  view.accountName,
                  query.value(4).toString(),
                  fromDbValue(query.value(5)).date(),
                  view.reason,
                  view.amountText,
                  query.value(9).toString(),
                  query.value(10).toString(),
                  query.value(8).toString(),
                  query.value(11).toString()};
    *record = view;
    return true;
}

QString GetPayKindFor(const QString& kind)
{
    // Any kind other than the income kind maps to "应付".
    return kind == QString::fromUtf16(IncomeKind) ? u"应收"_s : u"应付"_s;
}

std::optional<bool> HasGetPay(const QString& customer, const QString& kind, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // Only entries with an index above 1 are counted.
    if (!runQuery(query,
                  SqlText(u"Select Count(*) From GetPay Where (GetPayUser = ?) And (GetPayKind = ?) And "
                          u"(GetPayIndex > 1)"_s,
                          {customer, GetPayKindFor(kind)}),
                  error) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toInt() > 0;
}

} // namespace gw
