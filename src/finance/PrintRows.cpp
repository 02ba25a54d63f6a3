#include "PrintRows.h"

#include "Database.h"
#include "Query.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace gw {

bool LoadPrintRows(const SqlText& sql, QList<QVariantMap>* rows, QString* error)
{
    rows->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    const QSqlRecord record = query.record();
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        rows->append(row);
    }
    return true;
}

} // namespace gw
