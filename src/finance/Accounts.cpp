/*
 * Reads and writes the Account table: finding one account by name, listing a book's account names,
 * and adding, editing and deleting accounts. Each write runs in a Transaction on
 * Database::connection() and commits only after both the row change and its WriteAuditLog entry
 * succeed. Finding, listing, the duplicate-name check and deleting all leave out rows whose
 * AccountIndex is 1 or less. Edit and delete match on both the index and the name the caller read,
 * so a row that was renamed or removed in the meantime gives NotFound and is not overwritten.
 */
#include "Accounts.h"

#include "AmountEntry.h"
#include "AuditLog.h"
#include "Database.h"
#include "MoneyTotals.h"
#include "NameMatch.h"
#include "Query.h"
#include "Rows.h"
#include "Settings.h"
#include "Transaction.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The description nameTaken checks names against. Its last part limits the check to rows with
// AccountIndex above 1, the same rows FindAccount and ListAccountNames read.
const NameColumn accountNames{u"Account"_s, u"AccountName"_s, u"AccountIndex"_s, SqlText(u"(AccountIndex > 1)"_s)};

// Audit text for a type. Any value other than Bank or Cash, NoType included, logs as empty.
QString typeText(int type)
{
    return type == account::Bank ? u"银行帐户"_s : type == account::Cash ? u"现金帐户"_s : QString();
}

// The fields logged for a new account. The name is the log entry's subject, not one of its fields.
QString accountFields(const AccountSettings& settings)
{
    return AuditFields({{u"帐户类型"_s, typeText(settings.type)},
                        {u"期初金额"_s, AuditMoney(settings.base)},
                        {u"备注信息"_s, settings.remark}});
}

} // namespace

// Sets the name to itself, which changes nothing but writes the row, so the row is held as any
// updated row is until the transaction ends. A count of 1 means the row still exists; 0 gives
// false.
std::optional<bool> HoldAccount(int index, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query,
                  SqlText(u"Update Account Set AccountName = AccountName Where AccountIndex = ?"_s, {index}), error))
        return std::nullopt;
    return query.numRowsAffected() == 1;
}

bool FindAccount(const QString& name, std::optional<AccountRecord>* account, QString* error)
{
    // Cleared first, so a name with no match returns true with no account. False means only that
    // the query failed.
    account->reset();
    QSqlQuery query(Database::connection());
    // sameName matches the name without regard to Latin letter case. exactNameFirst puts the exact
    // spelling first and AccountIndex breaks ties, so only the first row, read at 112, is used.
    const SqlText sql = SqlText(u"Select AccountIndex, AccountName, AccountType, AccountBase, AccountRemark "
                                u"From Account Where (AccountIndex > 1) And "_s) +
                        sameName(u"AccountName"_s, name) + SqlText(u" Order By "_s) +
                        exactNameFirst(u"AccountName"_s, name) + SqlText(u", AccountIndex"_s);
    if (!runQuery(query, sql, error))
        return false;
    if (query.next()) {
        AccountRecord record;
        record.index = query.value(0).toInt();
        record.settings.name = query.value(1).toString();
        record.settings.type = query.value(2).toInt();
        record.settings.base = query.value(3).toDouble();
        record.settings.remark = query.value(4).toString();
        *account = record;
    }
    return true;
}

bool ListAccountNames(const SqlText& bookFilter, QStringList* names, QString* error)
{
    // Cleared before the query, so a failed query leaves the list empty.
    names->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // bookFilter is appended straight after the condition, so it must be empty or begin with its
    // own connective, such as " And ...".
    if (!runQuery(query,
                  SqlText(u"Select AccountName From Account Where (AccountIndex > 1)"_s) + bookFilter +
                      SqlText(u" Order By AccountIndex"_s),
                  error))
        return false;
    while (query.next())
        names->append(query.value(0).toString());
    return true;
}

SaveAccountOutcome AddAccount(const AccountSettings& settings, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return SaveAccountOutcome::Failed;
    }
    // The check and the insert share one transaction. An empty optional means the check itself
    // failed.
    const auto taken = nameTaken(accountNames, settings.name, 0, error);
    if (!taken)
        return SaveAccountOutcome::Failed;
    if (*taken)
        return SaveAccountOutcome::DuplicateName;
    // AccountPower is stored as empty text. Returning here, before the commit, leaves the insert
    // uncommitted whether the insert or the audit entry failed.
    if (insertRow(db, u"Account"_s,
                  {{u"AccountName"_s, settings.name},
                   {u"AccountBase"_s, settings.base},
                   {u"AccountRemark"_s, settings.remark},
                   {u"AccountType"_s, settings.type},
                   {u"AccountPower"_s, QString()}},
                  error) < 0
        || !WriteAuditLog(db, u"新增帐户"_s, settings.name, QString(), accountFields(settings), error))
        return SaveAccountOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveAccountOutcome::Failed;
    }
    return SaveAccountOutcome::Saved;
}

SaveAccountOutcome EditAccount(int index, const QString& readName, const AccountSettings& settings,
                               QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return SaveAccountOutcome::Failed;
    }
    // An exact, case-sensitive comparison, so an unchanged name skips the duplicate check
    // entirely. The account's own index is passed, unlike the 0 AddAccount passes.
    if (settings.name != readName) {
        const auto taken = nameTaken(accountNames, settings.name, index, error);
        if (!taken)
            return SaveAccountOutcome::Failed;
        if (*taken)
            return SaveAccountOutcome::DuplicateName;
    }
    std::optional<AccountRecord> stored;
    QSqlQuery query(db);
    // The stored values are read before the update, for the audit comparison, under the same
    // index-and-read-name match the update uses.
    if (!runQuery(query,
                  SqlText(u"Select AccountType, AccountBase, AccountRemark From Account "
                          u"Where (AccountIndex = ?) And (AccountName = ?)"_s,
                          {index, readName}),
                  error))
        return SaveAccountOutcome::Failed;
    if (query.next())
        stored = AccountRecord{index, {readName, query.value(0).toInt(), query.value(1).toDouble(), query.value(2).toString()}};
    // Releases the select's result so the same query object can run the update.
    query.finish();
    if (!runQuery(
            query,
            SqlText(
                u"Update Account Set AccountName = ?, AccountBase = ?, AccountRemark = ?, AccountType = ? "
                u"Where (AccountIndex = ?) And (AccountName = ?)"_s,
                {settings.name, settings.base, settings.remark, settings.type, index, readName}),
            error))
        return SaveAccountOutcome::Failed;
    // A row that was renamed or deleted matches neither the read nor the update, so either sign
    // gives NotFound without a commit.
    if (query.numRowsAffected() != 1 || !stored)
        return SaveAccountOutcome::NotFound;
    // Only fields that differ are logged. When nothing changed, no entry is written but the
    // transaction still commits.
    AuditChanges changes;
    changes.compare(u"帐户名称"_s, readName, settings.name);
    changes.compare(u"帐户类型"_s, typeText(stored->settings.type), typeText(settings.type));
    changes.compare(u"期初金额"_s, stored->settings.base, settings.base);
    changes.compare(u"备注信息"_s, stored->settings.remark, settings.remark);
    if (!changes.isEmpty()
        && !WriteAuditLog(db, u"修改帐户"_s, readName, changes.before(), changes.after(), error))
        return SaveAccountOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveAccountOutcome::Failed;
    }
    return SaveAccountOutcome::Saved;
}

DeleteAccountOutcome DeleteAccount(int index, const QString& readName, QString* error)
{
    // Refused before any transaction is opened, so nothing is read or written.
    if (IsCheckoutAccount(index))
        return DeleteAccountOutcome::CheckoutAccount;
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return DeleteAccountOutcome::Failed;
    }
    QSqlQuery query(db);
    // The delete also requires AccountIndex above 1, so rows 1 and below always give NotFound.
    if (!runQuery(
            query,
            SqlText(
                u"Delete From Account Where (AccountIndex = ?) And (AccountName = ?) And (AccountIndex > 1)"_s,
                {index, readName}),
            error))
        return DeleteAccountOutcome::Failed;
    if (query.numRowsAffected() != 1)
        return DeleteAccountOutcome::NotFound;
    // The receivables and payables these records paid are collected now, because they cannot be
    // found once the records are deleted.
    QList<int> paidOff;
    if (!runQuery(
            query,
            SqlText(
                u"Select Distinct MoneyGetPay From MoneyTable Where (MoneyAccount = ?) And (MoneyGetPay <> 0)"_s,
                {index}),
            error))
        return DeleteAccountOutcome::Failed;
    while (query.next())
        paidOff.append(query.value(0).toInt());
    query.finish();
    // The records go with the account; the log keeps how many and how much.
    if (!runQuery(query,
                  SqlText(u"Select Count(*), Coalesce(Round(Cast(Sum(MoneySum) As Numeric), 2), 0) From MoneyTable Where MoneyAccount = ?"_s,
                          {index}),
                  error)
        || !query.next())
        return DeleteAccountOutcome::Failed;
    const QString before = AuditFields({{u"收支记录"_s, query.value(0).toString() + u"笔"_s},
                                        {u"收支合计"_s, AuditMoney(query.value(1).toDouble())}});
    query.finish();
    if (!runQuery(query, SqlText(u"Delete From MoneyTable Where MoneyAccount = ?"_s, {index}), error))
        return DeleteAccountOutcome::Failed;
    // Runs after the records are deleted, so each recomputation works on the table without them.
    // One failure returns before the commit.
    for (const int getPay : paidOff) {
        if (!RecalcGetPay(getPay, error))
            return DeleteAccountOutcome::Failed;
    }
    if (!WriteAuditLog(db, u"删除帐户"_s, readName, before, QString(), error))
        return DeleteAccountOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return DeleteAccountOutcome::Failed;
    }
    return DeleteAccountOutcome::Deleted;
}

bool IsCheckoutAccount(int index)
{
    bool numeric = false;
    // A blank or non-numeric setting fails toInt, so no account counts as the checkout account.
    // For example " 3 " trims to 3 and matches index 3.
    const int checkoutAccount = readSetting(Setting::AccountForBill).trimmed().toInt(&numeric);
    return numeric && checkoutAccount == index;
}

std::optional<double> OpeningAmountFromText(const QString& text, QString* error)
{
    // MinusAllowed lets an opening amount be negative. Any status other than Valid returns none,
    // with the check's message in error.
    const AmountCheck check = CheckAmountText(text, AmountSign::MinusAllowed);
    if (check.status != AmountCheck::Status::Valid) {
        *error = AmountCheckMessage(check);
        return std::nullopt;
    }
    return check.amount;
}

} // namespace gw
