/*
 * Creates a uniquely named PostgreSQL database for the lifetime of a test object and drops it
 * afterwards. Each administrative statement goes through onServer, which opens a temporary named
 * connection to the server's default database, runs the statement and disconnects. tables()
 * likewise opens a short-lived connection to the scratch database to list its tables.
 */
#include "ScratchServerDatabase.h"

#include "Database.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

// Runs one statement on the server's default database (PGDATABASE), outside
// any transaction as CREATE and DROP DATABASE need.
void onServer(const QString& statement)
{
    const QString name = u"scratch-admin"_s;
    {
        QString error;
        if (!Database::connectTo({Engine::PostgreSQL, QString()}, name, &error))
            qFatal("scratch database: %s", qPrintable(error));
        QSqlQuery query(QSqlDatabase::database(name, false));
        if (!query.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    }
    Database::disconnect(name);
}

} // namespace

ScratchServerDatabase::ScratchServerDatabase()
    : ScratchServerDatabase(QString())
{
}

ScratchServerDatabase::ScratchServerDatabase(const QString& options)
{
    static int counter = 0;
    // The process id plus a per-process counter keep names distinct across concurrent test
    // processes and repeated objects: gwscratch_4321_1, then gwscratch_4321_2.
    databaseName = u"gwscratch_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
    // The options are appended after the name unchanged, as with the encoding and collation clause
    // that LetterRulesDatabase passes.
    onServer(u"CREATE DATABASE "_s + databaseName + (options.isEmpty() ? QString() : u" "_s + options));
}

ScratchServerDatabase::~ScratchServerDatabase()
{
    // WITH (FORCE) ends any sessions still connected so they cannot block the drop, and IF EXISTS
    // tolerates a database that is already gone.
    onServer(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(databaseName));
}

QStringList ScratchServerDatabase::tables() const
{
    const QString name = u"scratch-look"_s;
    QStringList found;
    {
        QString error;
        if (!Database::connectTo(target(), name, &error))
            qFatal("scratch database: %s", qPrintable(error));
        found = QSqlDatabase::database(name, false).tables();
    }
    Database::disconnect(name);
    // Sorting makes the list comparable regardless of the order the driver returns.
    found.sort();
    return found;
}

} // namespace gw::test
