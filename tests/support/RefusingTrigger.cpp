/*
 * Builds one trigger statement for SQLite, or a function plus a trigger for PostgreSQL, chosen by
 * the given connection's dialect. The statements run in order on that connection, stopping at the
 * first failure.
 */
#include "RefusingTrigger.h"

#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace gw::test {

bool addRefusingTrigger(QSqlDatabase db, const QString& name, const QString& event, const QString& message,
                        const QString& condition)
{
    QStringList statements;
    // The caller's event text goes directly after the trigger name, so it must carry the timing
    // and table, as in Before Insert On AuditLog; the function is named name_refuse.
    if (Dialect::isPostgres(db)) {
        // A PostgreSQL trigger runs a function; the message stays a literal
        // of the test's own.
        statements << u"Create Function %1_refuse() Returns Trigger Language plpgsql As $$"
                      " Begin Raise Exception '%2'; End $$"_s.arg(name, message)
                   << u"Create Trigger %1 %2 For Each Row %3 Execute Function %1_refuse()"_s.arg(
                          name, event, condition.isEmpty() ? QString() : u"When (%1)"_s.arg(condition));
    } else {
        // SQLite takes the When clause before the Begin body, and Raise(Abort, ...) aborts the
        // statement with the message as its error.
        statements << u"Create Trigger %1 %2 %3 Begin Select Raise(Abort, '%4'); End"_s.arg(
            name, event, condition.isEmpty() ? QString() : u"When %1"_s.arg(condition), message);
    }
    QSqlQuery query(db);
    for (const QString& statement : std::as_const(statements)) {
        // Returning at the first failure means a PostgreSQL trigger is never created after its
        // function failed.
        if (!query.exec(statement)) {
            qWarning("addRefusingTrigger: %s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

} // namespace gw::test
