/*
 * Gives the few engine-specific SQL pieces as functions that check the connection's driver name
 * and return either the SQLite form or the PostgreSQL one. Locks, key counters and table lists run
 * their own queries through one prepare-bind-exec helper that reports the driver's error text.
 * Result column names read from PostgreSQL are mapped back to the schema's spelling through a
 * lower-case lookup built once from every schema column.
 */
#include "SqlDialect.h"

#include "Schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace gw::Dialect {

namespace {

// Binds the values to the "?" placeholders in order; on a failed prepare or exec it sets error to
// the driver's text and returns false, otherwise the query is left ready for next().
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error)
{
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

// Every column name of the schema, by its lower-case form.
const QHash<QString, QString>& schemaNames()
{
    // Built on first use and kept for the program's life; of two columns whose names differ only
    // in case, the one the schema lists last wins.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> all;
        for (const Schema::Table& table : Schema::tables()) {
            for (const Schema::Column& column : table.columns) {
                const QString name = QString::fromUtf16(column.name);
                all.insert(name.toLower(), name);
            }
        }
        return all;
    }();
    return names;
}

} // namespace

bool isPostgres(const QSqlDatabase& db)
{
    return db.driverName() == u"QPSQL"_s;
}

QString fenOf(Engine engine, const QString& amount)
{
    // Rounds half away from zero by hand: for -0.125 yuan, Abs(x * 100) is 12.5, plus 0.5 floors
    // to 13, and Sign gives -13, as SQLite's Round(-12.5) does.
    if (engine == Engine::PostgreSQL)
        return u"Cast(Sign(%1) * Floor(Abs(%1 * 100) + 0.5) As BigInt)"_s.arg(amount);
    return u"Cast(Round(%1 * 100) As BigInt)"_s.arg(amount);
}

QString fenOf(const QSqlDatabase& db, const QString& amount)
{
    return fenOf(isPostgres(db) ? Engine::PostgreSQL : Engine::SQLite, amount);
}

bool lockUntilCommit(QSqlDatabase db, const QString& name, QString* error)
{
    if (!isPostgres(db))
        return true;
    QSqlQuery query(db);
    // Waits while another session holds the lock and releases it at commit or rollback; the name
    // is hashed to the lock's integer key, so names with the same hash share one lock.
    return run(query, u"Select pg_advisory_xact_lock(hashtext(Cast(? As Text)))"_s, {name}, error);
}

bool tryLockSession(QSqlDatabase db, const QString& name, bool* acquired, QString* error)
{
    *acquired = true;
    if (!isPostgres(db))
        return true;
    QSqlQuery query(db);
    if (!run(query, u"Select pg_try_advisory_lock(hashtext(Cast(? As Text)))"_s, {name}, error))
        return false;
    // The call returns one boolean row: true when taken now, false when another session holds the
    // lock.
    if (!query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *acquired = query.value(0).toBool();
    return true;
}

void unlockSession(QSqlDatabase db, const QString& name)
{
    if (!isPostgres(db))
        return;
    QSqlQuery query(db);
    QString ignored;
    // The outcome is not reported; unlocking a name this session does not hold only returns false.
    run(query, u"Select pg_advisory_unlock(hashtext(Cast(? As Text)))"_s, {name}, &ignored);
}

QString resultFieldName(const QSqlQuery& query, int column)
{
    const QString name = query.record().fieldName(column);
    // Other drivers keep the spelling the SQL wrote, so the name is returned as read.
    if (!query.driver() || query.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return name;
    // A name with any capital letter cannot have been folded, so it was quoted.
    if (name != name.toLower())
        return name; // quoted in the SQL: as written
    if (const auto known = schemaNames().constFind(name); known != schemaNames().constEnd())
        return known.value();
    // An alias of the query's own ("As DayTotal"): its spelling in the text.
    const QRegularExpression written(u"\\b"_s + QRegularExpression::escape(name) + u"\\b"_s,
                                     QRegularExpression::CaseInsensitiveOption);
    // Whole-word, case-insensitive: field "daytotal" in "Sum(x) As DayTotal" gives "DayTotal"; the
    // first such word in the text wins.
    if (const QRegularExpressionMatch match = written.match(query.lastQuery()); match.hasMatch())
        return match.captured(0);
    return name;
}

QStringList tableNames(const QSqlDatabase& db)
{
    if (!isPostgres(db))
        return db.tables();
    QSqlQuery query(db);
    QStringList names;
    // Kinds 'r' and 'p' are plain and partitioned tables; pg_table_is_visible keeps the ones the
    // search path reaches without a schema prefix. A failed query gives an empty list.
    if (!query.exec(u"Select c.relname From pg_catalog.pg_class c"
                    " Where c.relkind In ('r', 'p') And pg_catalog.pg_table_is_visible(c.oid)"_s))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QSqlRecord tableRecord(const QSqlDatabase& db, const QString& table)
{
    return db.record(isPostgres(db) ? table.toLower() : table);
}

std::optional<qint64> keyCounter(QSqlDatabase db, const QString& table, const QString& keyColumn, QString* error)
{
    QSqlQuery query(db);
    if (!isPostgres(db)) {
        // sqlite_sequence holds the last key handed out and has no row for a table that never
        // handed one out, so the next key is seq + 1, or 1.
        if (!run(query, u"Select seq From sqlite_sequence Where name = ?"_s, {table}, error))
            return std::nullopt;
        return query.next() ? query.value(0).toLongLong() + 1 : 1;
    }
    // Names are lowered as PostgreSQL stores unquoted ones; the function returns the sequence's
    // qualified name.
    if (!run(query, u"Select pg_get_serial_sequence(Cast(? As Text), Cast(? As Text))"_s,
             {table.toLower(), keyColumn.toLower()}, error) ||
        !query.next()) {
        // When no driver message was set, the error names the table.
        if (error->isEmpty())
            *error = u"数据表 %1 没有编号计数器"_s.arg(table);
        return std::nullopt;
    }
    const QString sequence = query.value(0).toString();
    // The name comes from the server, quoted as it needs to be.
    if (!run(query, u"Select last_value, is_called From "_s + sequence, {}, error) || !query.next())
        return std::nullopt;
    const qint64 last = query.value(0).toLongLong();
    // is_called false means last_value has not been handed out yet and is itself next: after
    // setval(s, 5, false) the next key is 5; once 5 is used, 6.
    return query.value(1).toBool() ? last + 1 : last;
}

bool setKeyCounter(QSqlDatabase db, const QString& table, const QString& keyColumn, qint64 value, QString* error)
{
    QSqlQuery query(db);
    if (!isPostgres(db)) {
        if (!run(query, u"Delete From sqlite_sequence Where name = ?"_s, {table}, error))
            return false;
        // Deleting first covers a table with no row yet; seq is value - 1 because SQLite hands out
        // seq + 1, so value 100 stores 99.
        return run(query, u"Insert Into sqlite_sequence (name, seq) Values (?, ?)"_s, {table, value - 1}, error);
    }
    // The false argument makes value itself the next key, as keyCounter reads it.
    return run(query,
               u"Select setval(pg_get_serial_sequence(Cast(? As Text), Cast(? As Text)), Cast(? As BigInt), false)"_s,
               {table.toLower(), keyColumn.toLower(), value}, error);
}

} // namespace gw::Dialect
