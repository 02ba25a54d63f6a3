/*
 * On PostgreSQL, a transaction-scoped advisory lock keyed by hashtext of the name; any other
 * driver returns true without locking.
 */
#include "LockUntilCommit.h"

#include "Query.h"

#include <QSqlDriver>

using namespace Qt::StringLiterals;

namespace gw::Dialect {

bool lockUntilCommit(QSqlDatabase db, const QString& name, QString* error)
{
    if (db.driverName() != u"QPSQL"_s)
        return true;
    QSqlQuery query(db);
    return runQuery(query, SqlText(u"Select pg_advisory_xact_lock(hashtext(?))"_s, {name}), error);
}

} // namespace gw::Dialect
