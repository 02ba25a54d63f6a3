/*
 * Installs a trigger on the program's shared connection that aborts chosen writes, in SQLite or
 * PostgreSQL syntax according to the connection's dialect. The local exec runs each statement
 * unprepared and, on failure, puts the statement and the driver's text into `error`.
 */
#include "FailingWrites.h"

#include "Database.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

bool exec(const QString& sql, QString* error)
{
    // Triggers are DDL, which PostgreSQL will not prepare: plain text only.
    QSqlQuery query(Database::connection());
    if (query.exec(sql))
        return true;
    *error = sql + u": "_s + query.lastError().text();
    return false;
}

} // namespace

bool failWrites(const QString& name, const QString& event, const QString& table, const QString& condition,
                const QString& message, QString* error)
{
    // Doubling single quotes makes the message a valid SQL literal: it's full becomes 'it''s
    // full'.
    const QString quoted = u"'"_s + QString(message).replace(u"'"_s, u"''"_s) + u"'"_s;
    if (!Dialect::isPostgres(Database::connection())) {
        const QString when = condition.isEmpty() ? QString() : u" When "_s + condition;
        return exec(u"Create Trigger %1 Before %2 On %3%4 Begin Select Raise(Abort, %5); End"_s.arg(
                        name, event, table, when, quoted),
                    error);
    }
    // PostgreSQL runs a trigger's body as a function of its own.
    const QString when = condition.isEmpty() ? QString() : u" When (%1)"_s.arg(condition);
    // The function must exist before the trigger that calls it, and && skips creating the trigger
    // if the function failed; both share `name`.
    return exec(u"Create Function %1() Returns Trigger Language plpgsql As $$ Begin Raise Exception %2; End $$"_s.arg(
                    name, quoted),
                error)
           && exec(u"Create Trigger %1 Before %2 On %3 For Each Row%4 Execute Function %1()"_s.arg(name, event,
                                                                                                   table, when),
                   error);
}

} // namespace gw::test
