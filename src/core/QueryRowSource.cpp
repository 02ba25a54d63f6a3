#include "QueryRowSource.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace gw {

QueryRowSource::QueryRowSource(const SqlText& statement) : sql(statement), query(Database::connection())
{
    // PostgreSQL's driver streams a forward-only result row by row over the
    // connection, and the next statement on it (a footer's totals, a look-up)
    // throws the unread rest away: there the whole result is taken at once.
    query.setForwardOnly(!Dialect::isPostgres(Database::connection()));
}

std::unique_ptr<QueryRowSource> QueryRowSource::open(const SqlText& sql, QString* error)
{
    std::unique_ptr<QueryRowSource> source(new QueryRowSource(sql));
    if (!source->run(error))
        return nullptr;
    source->ahead = source->readRow();
    if (!source->ahead)
        source->release();
    return source;
}

bool QueryRowSource::run(QString* error)
{
    if (!runQuery(query, sql, error))
        return false;
    // The names once: QSqlRecord builds a whole field for each name asked.
    const QSqlRecord record = query.record();
    names.clear();
    for (int i = 0; i < record.count(); ++i)
        names << Dialect::resultFieldName(query, i);
    return true;
}

std::optional<QVariantMap> QueryRowSource::readRow()
{
    if (!query.next()) {
        ended = true;
        return std::nullopt;
    }
    QVariantMap row;
    for (int i = 0; i < names.size(); ++i)
        row.insert(names[i], query.value(i));
    return row;
}

void QueryRowSource::release()
{
    // The row read ahead is read again with the rest.
    ahead.reset();
    query.finish();
}

bool QueryRowSource::resume()
{
    QString error;
    if (!run(&error)) {
        fail(error);
        return false;
    }
    // The rows given are skipped when they are still the same rows: the one
    // given last is where it was, with the same values.
    bool same = true;
    if (given > 0) {
        for (qsizetype skipped = 0; same && skipped < given - 1; ++skipped)
            same = query.next();
        const std::optional<QVariantMap> last = same ? readRow() : std::nullopt;
        same = last && *last == lastGiven;
    }
    if (!same) {
        // Another desk added or deleted rows before that place: from the start.
        if (!run(&error)) {
            fail(error);
            return false;
        }
        given = 0;
        restarted = true;
    }
    ended = false;
    ahead = readRow();
    return true;
}

void QueryRowSource::fail(const QString& error)
{
    failed = error.isEmpty() ? u"query failed"_s : error;
    qWarning("A list could not be read again: %s", qUtf8Printable(failed));
    ended = true;
    ahead.reset();
    query.finish();
}

QList<QVariantMap> QueryRowSource::next(int count)
{
    QList<QVariantMap> rows;
    restarted = false;
    if (ended && !ahead)
        return rows;
    // Released while rows were left: the query again, past the rows given.
    if (!ahead && !query.isActive() && !resume())
        return rows;
    while (rows.size() < count && ahead) {
        rows.append(std::move(*ahead));
        ahead = readRow();
    }
    given += rows.size();
    if (!rows.isEmpty())
        lastGiven = rows.last();
    // Every row read: the engine lets the statement go.
    if (ended)
        query.finish();
    return rows;
}

} // namespace gw
