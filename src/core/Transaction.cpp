#include "Transaction.h"

#include "Database.h"

#include <QSqlError>

namespace gw {

Transaction::Transaction(QSqlDatabase db) : database(std::move(db))
{
    active = database.transaction();
    if (!active)
        errorText = database.lastError().text();
}

Transaction::Transaction() : Transaction(Database::connection()) {}

Transaction::~Transaction()
{
    if (active)
        database.rollback();
}

bool Transaction::commit()
{
    if (!active)
        return false;
    active = false;
    if (database.commit())
        return true;
    errorText = database.lastError().text();
    database.rollback();
    return false;
}

} // namespace gw
