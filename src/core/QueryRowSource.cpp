#include "QueryRowSource.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlRecord>

namespace gw {

QueryRowSource::QueryRowSource() : query(Database::connection())
{
    // PostgreSQL's driver streams a forward-only result row by row over the
    // connection, and the next statement on it (a footer's totals, a look-up)
    // throws the unread rest away: there the whole result is taken at once.
    query.setForwardOnly(!Dialect::isPostgres(Database::connection()));
}

std::unique_ptr<QueryRowSource> QueryRowSource::open(const SqlText& sql, QString* error)
{
    std::unique_ptr<QueryRowSource> source(new QueryRowSource);
    if (!runQuery(source->query, sql, error))
        return nullptr;
    return source;
}

QList<QVariantMap> QueryRowSource::next(int count)
{
    QList<QVariantMap> rows;
    if (!query.isActive())
        return rows;
    // The names once per batch: QSqlRecord builds a whole field for each name asked.
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << Dialect::resultFieldName(query, i);
    while (rows.size() < count && query.next()) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names[i], query.value(i));
        rows.append(std::move(row));
    }
    // Done: let the engine release the statement.
    if (rows.size() < count)
        query.finish();
    return rows;
}

} // namespace gw
