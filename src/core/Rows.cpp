#include "Rows.h"

#include "Query.h"
#include "Schema.h"
#include "SqlDialect.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The table's key column; empty for a table without one.
QString keyColumnOf(const QString& table)
{
    for (const Schema::Table& each : Schema::tables()) {
        if (table.compare(QString::fromUtf16(each.name), Qt::CaseInsensitive) != 0)
            continue;
        for (const Schema::Column& column : each.columns) {
            if (column.type == Schema::ColumnType::Key)
                return QString::fromUtf16(column.name);
        }
    }
    return {};
}

} // namespace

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
    if (!Dialect::isPostgres(db)) {
        if (!runQuery(query, sql, error))
            return -1;
        return query.lastInsertId().toLongLong();
    }
    // Qt asks PostgreSQL for the session's last sequence value, which fails,
    // and spoils the transaction, when the row came with its key; the row's
    // own key is the answer anyway.
    const QString key = keyColumnOf(table);
    if (key.isEmpty())
        return runQuery(query, sql, error) ? 0 : -1;
    sql.text += u" RETURNING "_s + key;
    if (!runQuery(query, sql, error))
        return -1;
    if (!query.next()) {
        *error = u"新记录没有编号"_s;
        return -1;
    }
    return query.value(0).toLongLong();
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
