#include "Transaction.h"

#include "Database.h"

#include <QMultiHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The connections with an open Transaction (one program, one thread).
QMultiHash<QString, const Transaction*>& openTransactions()
{
    static QMultiHash<QString, const Transaction*> open;
    return open;
}

std::function<bool(Transaction::CommitStage)>& commitHook()
{
    static std::function<bool(Transaction::CommitStage)> hook;
    return hook;
}

// Whether the connection still reaches its server after a failed COMMIT: then
// the server has rolled the transaction back and said why.
bool stillConnected(QSqlDatabase db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery probe(db);
    return probe.exec(u"Select 1"_s);
}

} // namespace

void Transaction::setCommitHookForTests(std::function<bool(CommitStage)> hook)
{
    commitHook() = std::move(hook);
}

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
    if (commitHook())
        commitHook()(CommitStage::Sending);
    bool committed = database.commit();
    if (!committed)
        errorText = database.lastError().text();
    if (commitHook() && commitHook()(CommitStage::Answered) && committed) {
        committed = false;
        errorText = u"server closed the connection unexpectedly"_s;
    }
    if (committed)
        return true;
    // SQLite answers every COMMIT; a server whose line broke may have
    // committed before its answer was lost.
    unknownOutcome = database.driver() && database.driver()->dbmsType() == QSqlDriver::PostgreSQL &&
                     !stillConnected(database);
    database.rollback();
    return false;
}

QString NewAttemptMark()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace gw
