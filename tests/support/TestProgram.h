#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace gw::test {

// A program folder of its own for one test: a temporary AppDir with the
// pictures of the real program folder, the globals pointing into it and,
// on request, a new database opened as the program's connection.
class TestProgram {
public:
    TestProgram();
    ~TestProgram();

    QString appDir() const { return dir.path() + QLatin1Char('/'); }
    QString databaseFile() const;

    // Creates Glidewarden.db (optionally with demo data) and opens it.
    void createAndOpenDatabase(bool demo = false);
    // Copies Res/, Frf/ and the ring sound of the built program folder.
    void copyProgramFiles();

private:
    QTemporaryDir dir;
};

// Appends a room and returns its key.
int addRoom(const QString& name, const QString& state, const QString& type = QStringLiteral("计时收费"),
            const QDateTime& begin = {}, const QDateTime& end = {});
// The number of rows of a query with bound values.
int countRows(const QString& sql, const QVariantList& values = {});
QVariant scalar(const QString& sql, const QVariantList& values = {});

} // namespace gw::test
