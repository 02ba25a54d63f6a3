#include "Transaction.h"

#include "Database.h"

#include <QMultiHash>
#include <QSqlError>

namespace gw {

namespace {

// The connections with an open Transaction (one program, one thread).
QMultiHash<QString, const Transaction*>& openTransactions()
{
    static QMultiHash<QString, const Transaction*> open;
    return open;
}

} // namespace

Transaction::Transaction(QSqlDatabase db) : database(std::move(db))
{
    active = database.transaction();
    // A server that restarted since the last statement fails the BEGIN;
    // nothing has been done yet, so after connecting again it simply begins.
    if (!active && Database::reconnectIfLost(database.driver()))
        active = database.transaction();
    if (active)
        openTransactions().insert(database.connectionName(), this);
    else
        errorText = database.lastError().text();
}

Transaction::Transaction() : Transaction(Database::connection()) {}

Transaction::~Transaction()
{
    if (active) {
        finish();
        database.rollback();
    }
}

bool Transaction::isOpenOn(const QSqlDatabase& db)
{
    return openTransactions().contains(db.connectionName());
}

void Transaction::finish()
{
    active = false;
    openTransactions().remove(database.connectionName(), this);
}

bool Transaction::commit()
{
    if (!active)
        return false;
    finish();
    if (database.commit())
        return true;
    errorText = database.lastError().text();
    database.rollback();
    return false;
}

} // namespace gw
