#include "Parameters.h"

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
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

bool LoadParameters(int type, QStringList* values, QString* error)
{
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
    const auto taken = nameTaken(listNames(type), value, 0, error);
    if (!taken)
        return ParameterOutcome::Failed;
    if (*taken)
        return ParameterOutcome::Duplicate;
    if (insertRow(Database::connection(), u"Parameter"_s, {{u"ParameterType"_s, type}, {u"ParameterValue"_s, value}},
                  error)
        < 0)
        return ParameterOutcome::Failed;
    return committed(transaction, error);
}

ParameterOutcome RenameParameter(int type, const QString& oldValue, const QString& newValue, QString* error)
{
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
    if (*key == 0)
        return ParameterOutcome::Missing;
    if (!updateRow(Database::connection(), u"Parameter"_s, u"ParameterIndex"_s, *key,
                   {{u"ParameterValue"_s, newValue}}, error))
        return ParameterOutcome::Failed;
    return committed(transaction, error);
}

ParameterOutcome DeleteParameter(int type, const QString& value, QString* error)
{
    const auto key = findKey(type, value, error);
    if (!key)
        return ParameterOutcome::Failed;
    if (*key == 0)
        return ParameterOutcome::Missing;
    QSqlQuery query(Database::connection());
    return runQuery(query, SqlText(u"Delete From Parameter Where ParameterIndex = ?"_s, {*key}), error)
               ? ParameterOutcome::Done
               : ParameterOutcome::Failed;
}

} // namespace gw
