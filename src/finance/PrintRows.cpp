/*
 * Runs a query and turns each result row into a map from column name to value, in result order.
 */
#include "PrintRows.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace gw {

bool LoadPrintRows(const SqlText& sql, QList<QVariantMap>* rows, QString* error)
{
    // Cleared first, so a failed query leaves `rows` empty.
    rows->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    QStringList columns;
    // Column names are read once through the dialect, before the rows are fetched.
    for (int i = 0; i < query.record().count(); ++i)
        columns << Dialect::resultFieldName(query, i);
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns.at(i), query.value(i));
        rows->append(row);
    }
    return true;
}

} // namespace gw
