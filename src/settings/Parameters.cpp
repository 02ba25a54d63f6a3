/*
 * Keeps the six finance lists in the Parameter table: rows grouped by ParameterType and keyed by
 * ParameterIndex. Add, rename and delete each run in one Transaction. They check the name or look
 * up the key, change the row, write an audit row and commit through committed(). Any step that
 * fails returns Failed before the commit. Lookups go through findKey, which prefers the exact
 * spelling over a match that differs only in letter case.
 */
#include "Parameters.h"

#include "AuditLog.h"
#include "Database.h"
#include "NameMatch.h"
#include "Query.h"
#include "Rows.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// One parameter list: names are unique within their type only.
NameColumn listNames(int type)
{
    // Table, name column, key column and a filter to this type, as nameTaken expects them.
    return {u"Parameter"_s, u"ParameterValue"_s, u"ParameterIndex"_s, SqlText(u"(ParameterType = ?)"_s, {type})};
}

// The key of the entry (0 when there is none): the exact spelling first, else
// one that differs only in Latin letter case.
std::optional<int> findKey(int type, const QString& value, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query,
                  SqlText(u"Select ParameterIndex From Parameter Where (ParameterType = ?) And "_s, {type})
                      + sameName(u"ParameterValue"_s, value) + SqlText(u" Order By "_s)
                      + exactNameFirst(u"ParameterValue"_s, value) + SqlText(u", ParameterIndex"_s),
                  error))
        return std::nullopt;
    // A query error gives nullopt, while no matching row gives 0, so callers can tell failure from
    // absence. With "Abc" under key 2 and "abc" under key 5, "abc" finds 5, and "ABC" matches
    // neither exactly and finds 2, the lower key.
    return query.next() ? query.value(0).toInt() : 0;
}

// The list's caption on the page "财务设置", the object of its log rows.
QString listCaption(int type)
{
    static const QStringList captions{u"支出种类"_s,     u"收入种类"_s, u"款项类别"_s,
                                      u"款项凭证"_s,     u"客户名称列表"_s, u"业务员列表"_s};
    // A type outside 0 to 5 is logged under its number.
    return type >= 0 && type < captions.size() ? captions[type] : QString::number(type);
}

QString nameField(const QString& value)
{
    return AuditFields({{u"名称"_s, value}});
}

} // namespace

bool LoadParameters(int type, QStringList* values, QString* error)
{
    // Emptied first, so the list is empty after a failed query.
    values->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query,
                  SqlText(u"Select ParameterValue From Parameter Where ParameterType = ? Order By ParameterIndex"_s, {type}),
                  error))
        return false;
    while (query.next())
        values->append(query.value(0).toString());
    return true;
}

namespace {

ParameterOutcome committed(Transaction& transaction, QString* error)
{
    if (transaction.commit())
        return ParameterOutcome::Done;
    *error = transaction.error();
    return ParameterOutcome::Failed;
}

} // namespace

std::optional<bool> ParameterExists(int type, const QString& value, QString* error)
{
    const auto key = findKey(type, value, error);
    if (!key)
        return std::nullopt;
    // Keys are taken to be positive, since findKey uses 0 for "not found".
    return *key > 0;
}

ParameterOutcome AddParameter(int type, const QString& value, QString* error)
{
    // One transaction, so the name found free is still free when it is written.
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return ParameterOutcome::Failed;
    }
    // Key 0 excludes no row, so any entry of this type with the same name, in any letter case,
    // makes it a Duplicate.
    const auto taken = nameTaken(listNames(type), value, 0, error);
    if (!taken)
        return ParameterOutcome::Failed;
    if (*taken)
        return ParameterOutcome::Duplicate;
    if (insertRow(Database::connection(), u"Parameter"_s, {{u"ParameterType"_s, type}, {u"ParameterValue"_s, value}},
                  error)
            < 0
        || !WriteAuditLog(Database::connection(), u"新增参数"_s, listCaption(type), QString(), nameField(value), error))
        return ParameterOutcome::Failed;
    return committed(transaction, error);
}

ParameterOutcome RenameParameter(int type, const QString& oldValue, const QString& newValue, QString* error)
{
    // Only identical text is Unchanged. A case change goes on through the rename.
    if (newValue == oldValue)
        return ParameterOutcome::Unchanged;
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return ParameterOutcome::Failed;
    }
    const auto key = findKey(type, oldValue, error);
    if (!key)
        return ParameterOutcome::Failed;
    // The entry itself does not count, so it may change the case of its own name.
    const auto taken = nameTaken(listNames(type), newValue, *key, error);
    if (!taken)
        return ParameterOutcome::Failed;
    if (*taken)
        return ParameterOutcome::Duplicate;
    // The name check runs before this, so when the old entry is gone and the new name is taken,
    // the result is Duplicate rather than Missing.
    if (*key == 0)
        return ParameterOutcome::Missing;
    if (!updateRow(Database::connection(), u"Parameter"_s, u"ParameterIndex"_s, *key,
                   {{u"ParameterValue"_s, newValue}}, error)
        || !WriteAuditLog(Database::connection(), u"修改参数"_s, listCaption(type), nameField(oldValue),
                          nameField(newValue), error))
        return ParameterOutcome::Failed;
    return committed(transaction, error);
}

ParameterOutcome DeleteParameter(int type, const QString& value, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return ParameterOutcome::Failed;
    }
    const auto key = findKey(type, value, error);
    if (!key)
        return ParameterOutcome::Failed;
    if (*key == 0)
        return ParameterOutcome::Missing;
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // The log names the entry as stored, which may differ in letter case from `value`.
    if (!runQuery(query, SqlText(u"Select ParameterValue From Parameter Where ParameterIndex = ?"_s, {*key}), error)
        || !query.next())
        return ParameterOutcome::Failed;
    const QString stored = query.value(0).toString();
    // Releases the result of the select before the same query object runs the delete.
    query.finish();
    if (!runQuery(query, SqlText(u"Delete From Parameter Where ParameterIndex = ?"_s, {*key}), error)
        || !WriteAuditLog(Database::connection(), u"删除参数"_s, listCaption(type), nameField(stored), QString(),
                          error))
        return ParameterOutcome::Failed;
    return committed(transaction, error);
}

} // namespace gw
