/*
 * Looks up Account rows by index and by name for the settings window, each on the shared database
 * connection. A missing row leaves the optional empty and still returns true.
 */
#include "AccountLookup.h"

#include "Database.h"
#include "Query.h"

using namespace Qt::StringLiterals;

namespace gw {

bool LoadAccountNames(QStringList* names, QString* error)
{
    // Cleared first, so a failed query leaves an empty list.
    names->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // Rows with an AccountIndex of 1 or less are left out.
    if (!runQuery(query, SqlText(u"Select AccountName From Account Where AccountIndex > 1 Order By AccountIndex"_s), error))
        return false;
    while (query.next())
        names->append(query.value(0).toString());
    return true;
}

bool AccountNameOf(int accountIndex, std::optional<QString>* name, QString* error)
{
    name->reset();
    QSqlQuery query(Database::connection());
    // There is no index limit here, unlike the list, so any stored index finds its name.
    if (!runQuery(query, SqlText(u"Select AccountName From Account Where AccountIndex = ?"_s, {accountIndex}), error))
        return false;
    if (query.next())
        *name = query.value(0).toString();
    return true;
}

bool AccountIndexOf(const QString& name, std::optional<int>* index, QString* error)
{
    index->reset();
    QSqlQuery query(Database::connection());
    // Duplicate names resolve to the lowest index above 1.
    if (!runQuery(query,
                  SqlText(u"Select AccountIndex From Account Where AccountName = ? And AccountIndex > 1 Order By AccountIndex"_s,
                          {name}),
                  error))
        return false;
    if (query.next())
        *index = query.value(0).toInt();
    return true;
}

} // namespace gw
