#include "Rows.h"

#include "Query.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace gw {

qint64 insertRow(QSqlDatabase db, const QString& table, const Columns& columns, QString* error)
{
    QStringList names;
    QStringList marks;
    SqlText sql;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << u"?"_s;
        sql.values << value;
    }
    sql.text = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, names.join(u", "_s), marks.join(u", "_s));
    QSqlQuery query(db);
    if (!runQuery(query, sql, error))
        return -1;
    return query.lastInsertId().toLongLong();
}

bool updateRow(QSqlDatabase db, const QString& table, const QString& keyColumn, qint64 key,
               const Columns& columns, QString* error)
{
    QStringList assignments;
    SqlText sql;
    for (const auto& [name, value] : columns) {
        assignments << name + u" = ?"_s;
        sql.values << value;
    }
    sql.text = u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(table, assignments.join(u", "_s), keyColumn);
    sql.values << key;
    QSqlQuery query(db);
    return runQuery(query, sql, error);
}

} // namespace gw
