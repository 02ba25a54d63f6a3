/*
 * Moves an amount between two accounts as two MoneyTable legs, negative on the source and positive
 * on the destination, with one audit row, all in one transaction. Each press carries an attempt
 * mark written into both legs, so a repeated press, or a commit whose answer was lost, is settled
 * by looking for the out leg. The steps run in order: checks that need no database, an
 * earlier-save lookup, find and hold the source, the balance test, find and hold the destination,
 * then the writes and the commit.
 */
#include "Transfer.h"

#include "Accounts.h"
#include "AmountEntry.h"
#include "Amounts.h"
#include "AuditLog.h"
#include "Database.h"
#include "DateText.h"
#include "MoneyRecords.h"
#include "MoneyTotals.h"
#include "Rows.h"
#include "SavableText.h"
#include "Transaction.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

using Status = TransferResult::Status;

TransferResult stop(Status status, const QString& error = {})
{
    return TransferResult{status, error};
}

// The marks of a transfer's two legs.
QString outMark(const QString& attempt)
{
    return attempt + u"/out"_s;
}

QString inMark(const QString& attempt)
{
    return attempt + u"/in"_s;
}

// Saved with earlier set tells the caller that this press wrote nothing new.
TransferResult savedEarlier()
{
    TransferResult result{Status::Saved, {}};
    result.earlier = true;
    return result;
}

// The record time is the day of entry and the creation time the business day; the sign of the
// amount tells the legs apart.
Columns leg(const QString& kind, int account, const QString& user, double amount, const QString& reason,
            const TransferRequest& request, const QDate& today, const QString& mark)
{
    return {{u"MoneyKind"_s, kind},
            {u"MoneyAttempt"_s, mark},
            {u"MoneyAccount"_s, account},
            {u"MoneyRecordTime"_s, toDbText(today)},
            {u"MoneyCreateTime"_s, toDbText(request.day)},
            {u"MoneyReason"_s, reason},
            {u"MoneySum"_s, amount},
            {u"MoneyUser"_s, user},
            {u"MoneyPower"_s, QString()},
            {u"MoneyRemark"_s, request.remark}};
}

} // namespace

// OverBalance has no message here; it is the one refusal that allowOverBalance can pass on a
// second try.
QString TransferMessage(const TransferResult& result)
{
    switch (result.status) {
    case Status::NoSource:
        return u"请选择调出帐户"_s;
    case Status::NoDestination:
        return u"请选择调入帐户"_s;
    case Status::SameAccount:
        return u"调出帐户和调入帐户不能相同"_s;
    case Status::AmountNotNumeric:
        return u"金额格式有误，请重新输入"_s;
    case Status::AmountTooPrecise:
        return u"金额内容可能有误，请重新输入"_s;
    case Status::AmountNoNumber:
        return result.error;
    case Status::SourceMissing:
        return u"找不到调出帐户"_s;
    case Status::DestinationMissing:
        return u"找不到调入帐户"_s;
    case Status::Saved:
    case Status::OverBalance:
    case Status::Failed:
        break;
    }
    return {};
}

TransferResult RunTransfer(const TransferRequest& request, const QDate& today, bool allowOverBalance)
{
    if (request.source.isEmpty())
        return stop(Status::NoSource);
    if (request.destination.isEmpty())
        return stop(Status::NoDestination);
    if (request.source == request.destination)
        return stop(Status::SameAccount);
    const AmountCheck check = CheckAmountText(request.amountText);
    switch (check.status) {
    case AmountCheck::Status::NotNumeric:
        return stop(Status::AmountNotNumeric);
    case AmountCheck::Status::TooPrecise:
        return stop(Status::AmountTooPrecise);
    case AmountCheck::Status::NoNumber:
        return stop(Status::AmountNoNumber, check.error);
    case AmountCheck::Status::Valid:
        break;
    }
    const double amount = check.amount;
    // The caller must pass the same mark on a repeated press; a new mark each time would never
    // find the earlier legs.
    const QString attempt = request.attempt.isEmpty() ? NewAttemptMark() : request.attempt;
    // Refused before the balance question: answering it would change nothing.
    if (!IsSavableText(request.remark))
        return stop(Status::Failed, UnsavableTextMessage());

    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive())
        return stop(Status::Failed, transaction.error());
    QString error;
    bool readable = false;
    // Pressed again after a commit that went unanswered but landed: before
    // the balance, which already holds the amount moved.
    if (FindMoneyAttempt(outMark(attempt), &error, &readable))
        return savedEarlier();
    // A failed lookup is told apart from "not found" by readable; only a failed lookup stops here.
    if (!readable)
        return stop(Status::Failed, error);
    std::optional<AccountRecord> source;
    if (!FindAccount(request.source, &source, &error))
        return stop(Status::Failed, error);
    if (!source)
        return stop(Status::SourceMissing);
    // Held before its balance is read: two desks drawing on one account take
    // turns, and neither spends what the other already has.
    std::optional<bool> held = HoldAccount(source->index, &error);
    if (!held)
        return stop(Status::Failed, error);
    if (!*held)
        return stop(Status::SourceMissing);
    // The balance counts records up to the transfer's day, not today.
    const std::optional<qint64> money = AccountMoneyUpTo(source->index, request.day, &error);
    if (!money)
        return stop(Status::Failed, error);
    // Compared in millionths of a yuan: the amount has at most two decimals and
    // the records are summed in fen, so exactly the balance is never "above".
    const Micros available = ToMicros(source->settings.base) + FenToMicros(*money);
    // allowOverBalance waives only this test; every other check still applies.
    if (ToMicros(amount) > available && !allowOverBalance)
        return stop(Status::OverBalance);
    std::optional<AccountRecord> destination;
    if (!FindAccount(request.destination, &destination, &error))
        return stop(Status::Failed, error);
    if (!destination)
        return stop(Status::DestinationMissing);
    // Two names that differ only in case reach one account.
    if (destination->index == source->index)
        return stop(Status::SameAccount);
    // The source is always held before the destination.
    held = HoldAccount(destination->index, &error);
    if (!held)
        return stop(Status::Failed, error);
    if (!*held)
        return stop(Status::DestinationMissing);

    // Two accounts whose settings share a type get the same-book reason, otherwise the cross-book
    // one; both reasons contain the word the report's transfer filter looks for.
    const QString reason = QString::fromUtf16(
        source->settings.type == destination->settings.type ? SameBookTransfer : CrossBookTransfer);
    // The chain stops at the first failing write and returns that write's error; the out leg names
    // the destination, the in leg the source.
    if (insertRow(db, u"MoneyTable"_s,
                  leg(u"财务支出"_s, source->index, u"调出->"_s + destination->settings.name, -amount, reason,
                      request, today, outMark(attempt)),
                  &error) < 0 ||
        insertRow(db, u"MoneyTable"_s,
                  leg(u"财务收入"_s, destination->index, source->settings.name + u"->调入"_s, amount, reason,
                      request, today, inMark(attempt)),
                  &error) < 0 ||
        !WriteAuditLog(db, u"转帐"_s, source->settings.name + u"->"_s + destination->settings.name, QString(),
                       AuditFields({{u"调出帐户"_s, source->settings.name},
                                    {u"调入帐户"_s, destination->settings.name},
                                    {u"金额"_s, AuditMoney(amount)},
                                    {u"业务日期"_s, ShortDateText(request.day)},
                                    {u"备注信息"_s, request.remark}}),
                       &error))
        return stop(Status::Failed, error);
    if (transaction.commit())
        return stop(Status::Saved);
    // Any other commit failure is a plain failure with the transaction's error.
    if (!transaction.outcomeUnknown())
        return stop(Status::Failed, transaction.error());
    // The line broke during the COMMIT: the answer is whether the legs are there.
    QString lookError;
    if (FindMoneyAttempt(outMark(attempt), &lookError, &readable))
        return savedEarlier();
    // When the lookup itself failed its error is shown; when it ran and found no leg, the commit's
    // error is.
    return stop(Status::Failed, readable ? transaction.error() : lookError);
}

} // namespace gw
