#pragma once

#include "DatabaseTarget.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace gw::test {

// True when the test runs against PostgreSQL (GW_TEST_ENGINE=PostgreSQL, the
// server of the PG* variables) rather than a SQLite file.
bool onPostgres();

// A program folder of its own for one test: a temporary AppDir with the
// pictures of the real program folder, the globals pointing into it and,
// on request, a new database opened as the program's connection.
class TestProgram {
public:
    TestProgram();
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    QString appDir() const { return dir.path() + QLatin1Char('/'); }
    QString databaseFile() const;

    // Creates the database (optionally with demo data) and opens it: on SQLite
    // Glidewarden.db in appDir(), on PostgreSQL a new database of its own on
    // the server, dropped again when the program ends.
    void createAndOpenDatabase(bool demo = false);
    // PostgreSQL: the empty database of this program on the server, made once
    // (createAndOpenDatabase builds in it); nothing on SQLite.
    void createServerDatabase();
    // The database createAndOpenDatabase made.
    DatabaseTarget databaseTarget() const;
    // A second connection to the same database, as another desk has it;
    // closed when the program ends.
    QSqlDatabase connectSecondDesk(const QString& name);
    // Copies Res/, Frf/ and the ring sound of the built program folder.
    void copyProgramFiles();

private:
    QTemporaryDir dir;
    QString serverDatabase; // PostgreSQL: the database this program made
    QStringList desks;
};

// Appends a room and returns its key.
int addRoom(const QString& name, const QString& state, const QString& type = QStringLiteral("计时收费"),
            const QDateTime& begin = {}, const QDateTime& end = {});
// The number of rows of a query with bound values.
int countRows(const QString& sql, const QVariantList& values = {});
QVariant scalar(const QString& sql, const QVariantList& values = {});
// PostgreSQL: ends the session of the program's connection from `other`, as a
// server restart does, waiting until it is gone. Its process id, or an invalid
// value when it could not be ended.
QVariant dropProgramSession(QSqlDatabase other);

} // namespace gw::test
