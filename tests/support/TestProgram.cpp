/*
 * Gives each test a program folder in a temporary directory and, on request, a database: a SQLite
 * file there, or on PostgreSQL a database with a name unique to the process, made through a
 * short-lived admin connection and dropped with FORCE when the TestProgram is destroyed.
 * createAndOpenDatabase calls createServerDatabase first, then builds and opens the schema at
 * databaseTarget(). Second-desk connections are remembered so the destructor can close them before
 * the drop. The free helpers work on Database::connection() and end the test program with qFatal
 * when a statement fails.
 */
#include "TestProgram.h"

#include "Clock.h"
#include "DatabaseCreator.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Passwords.h"
#include "Query.h"
#include "Rows.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

// The server's maintenance database (the PG* variables name it) creates and
// drops the test databases.
bool onServer(const QString& statement, QString* error)
{
    const QString name = u"gwtest-admin"_s;
    if (!Database::connectTo({Engine::PostgreSQL, QString()}, name, error))
        return false;
    bool done = false;
    {
        // The query lives in its own block so it is destroyed before Database::disconnect removes
        // the connection it runs on.
        QSqlQuery query(QSqlDatabase::database(name, false));
        done = query.exec(statement);
        if (!done)
            *error = query.lastError().text();
    }
    Database::disconnect(name);
    return done;
}

} // namespace

bool onPostgres()
{
    return qEnvironmentVariable("GW_TEST_ENGINE") == u"PostgreSQL"_s;
}

TestProgram::TestProgram()
{
    UseFastPasswordHashingForTests();
    initProgramGlobals(dir.path(), Clock::today());
    // Each test starts with no current user, no rights and the small layout, whatever an earlier
    // TestProgram left in the globals.
    globals().CurrentUser.clear();
    globals().CurrentRights.clear();
    globals().LargeLayout = false;
}

TestProgram::~TestProgram()
{
    // The program's connection and every second desk are closed before the drop below, which acts
    // on this same database; FORCE ends any sessions still open.
    Database::close();
    for (const QString& desk : std::as_const(desks))
        Database::disconnect(desk);
    if (!serverDatabase.isEmpty()) {
        QString error;
        // A failed drop only warns, because a destructor cannot fail the test; the database then
        // stays on the server.
        if (!onServer(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(serverDatabase), &error))
            qWarning("could not drop the test database %s: %s", qPrintable(serverDatabase), qPrintable(error));
    }
}

QString TestProgram::databaseFile() const
{
    return appDir() + u"Glidewarden.db"_s;
}

void TestProgram::createAndOpenDatabase(bool demo)
{
    createServerDatabase();
    // A QVERIFY2 failure inside createServerDatabase only returns from that function, so it is
    // checked here before anything is built.
    if (QTest::currentTestFailed())
        return;
    QString error;
    QVERIFY2(createDatabase(databaseTarget(), demo, &error), qPrintable(error));
    QVERIFY2(Database::open(databaseTarget(), &error), qPrintable(error));
    if (onPostgres()) {
        // The program's windows then open the configured database: this one.
        writeSetting(Setting::DatabaseEngine, QString::fromUtf16(option::EnginePostgres));
        writeSetting(Setting::DatabaseConnection, databaseTarget().location);
    }
}

void TestProgram::createServerDatabase()
{
    // Returns at once on SQLite, and when this program already made its database, so a second call
    // keeps the first name.
    if (!onPostgres() || !serverDatabase.isEmpty())
        return;
    // Unique per process and program, so that test programs running side by
    // side never meet. No server fails the test: a run without one must not
    // pass for a run against one.
    static int made = 0;
    // Example: in process 4321 the second database made by any TestProgram is gwtest_4321_2,
    // because the counter is shared by every instance in the process.
    const QString name = u"gwtest_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++made);
    // template0 is the template PostgreSQL accepts when the encoding and locale differ from the
    // cluster's defaults.
    QString error;
    // UTF8 and byte order whatever the cluster was made with, as the program needs.
    QVERIFY2(onServer(u"CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"_s.arg(name), &error),
             qPrintable(error));
    // Reached only when the CREATE succeeded, since QVERIFY2 returns on failure, so the destructor
    // never drops a database that was not made.
    serverDatabase = name;
}

DatabaseTarget TestProgram::databaseTarget() const
{
    // On PostgreSQL the dbname is empty until createServerDatabase has run.
    if (onPostgres())
        return {Engine::PostgreSQL, u"dbname="_s + serverDatabase};
    return {Engine::SQLite, databaseFile()};
}

QSqlDatabase TestProgram::connectSecondDesk(const QString& name)
{
    QString error;
    // A failed connection aborts the whole test program rather than failing one test.
    if (!Database::connectTo(databaseTarget(), name, &error))
        qFatal("connectSecondDesk: %s", qPrintable(error));
    // Kept so the destructor disconnects it before the server database is dropped.
    desks << name;
    return QSqlDatabase::database(name, false);
}

void TestProgram::copyProgramFiles()
{
    const QString built = qEnvironmentVariable("GW_APPDIR");
    // When GW_APPDIR is unset, QVERIFY2 returns from this function and nothing is copied.
    QVERIFY2(!built.isEmpty(), "GW_APPDIR names the built program folder");
    for (const QString& folder : {u"Res"_s, u"Frf"_s}) {
        QDir().mkpath(appDir() + folder);
        const QDir source(built + u'/' + folder);
        // QFile::copy does not overwrite, so a file already in the temporary folder is kept; a
        // failed copy is ignored.
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), appDir() + folder + u'/' + name);
    }
    QFile::copy(built + u"/ShortRing.wav"_s, appDir() + u"ShortRing.wav"_s);
}

int addRoom(const QString& name, const QString& state, const QString& type, const QDateTime& begin,
            const QDateTime& end)
{
    QString error;
    // RoomPrice is always 20, and an invalid begin or end is stored as NULL: addRoom("A1", state)
    // leaves both times NULL.
    const qint64 key = insertRow(Database::connection(), u"Room"_s,
                                 {{u"RoomName"_s, name},
                                  {u"RoomType"_s, type},
                                  {u"RoomPrice"_s, 20},
                                  {u"RoomState"_s, state},
                                  {u"RoomBeginTime"_s, begin.isValid() ? QVariant(toDbText(begin)) : QVariant()},
                                  {u"RoomEndTime"_s, end.isValid() ? QVariant(toDbText(end)) : QVariant()}},
                                 &error);
    // A negative key means the insert failed; otherwise the key is narrowed to int.
    if (key < 0)
        qFatal("addRoom: %s", qPrintable(error));
    return int(key);
}

QVariant scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(Database::connection());
    QString error;
    // A failing statement, or one that yields no row, aborts the program; otherwise the first
    // column of the first row is returned.
    if (!runQuery(query, SqlText(sql, values), &error) || !query.next())
        qFatal("scalar: %s: %s", qPrintable(sql), qPrintable(error));
    return query.value(0);
}

QVariant dropProgramSession(QSqlDatabase other)
{
    // The backend process id of the program's own connection, read through that connection while
    // it is still alive.
    const QVariant pid = scalar(u"Select pg_backend_pid()"_s);
    QSqlQuery end(other);
    // The cast matches the bound id to pg_terminate_backend's integer parameter; 5000 is the
    // timeout in milliseconds that it waits for the session to end.
    if (!end.prepare(u"Select pg_terminate_backend(Cast(? As Integer), 5000)"_s))
        return {};
    end.addBindValue(pid);
    // A failed prepare or exec, or a false result, returns an invalid QVariant.
    if (!end.exec() || !end.next() || !end.value(0).toBool())
        return {};
    return pid;
}

int countRows(const QString& sql, const QVariantList& values)
{
    // Any SELECT is counted by wrapping it as a subquery, which PostgreSQL requires to carry an
    // alias: "Select * From Room" becomes "Select Count(*) From (Select * From Room) As Counted".
    return scalar(u"Select Count(*) From ("_s + sql + u") As Counted"_s, values).toInt();
}

} // namespace gw::test
