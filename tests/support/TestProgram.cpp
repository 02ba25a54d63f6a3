#include "TestProgram.h"

#include "Clock.h"
#include "DatabaseCreator.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Passwords.h"
#include "Query.h"
#include "Rows.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace gw::test {

TestProgram::TestProgram()
{
    UseFastPasswordHashingForTests();
    initProgramGlobals(dir.path(), Clock::today());
    globals().CurrentUser.clear();
    globals().CurrentRights.clear();
    globals().LargeLayout = false;
}

TestProgram::~TestProgram()
{
    Database::close();
}

QString TestProgram::databaseFile() const
{
    return appDir() + u"Glidewarden.db"_s;
}

void TestProgram::createAndOpenDatabase(bool demo)
{
    QString error;
    QVERIFY2(createDatabase(databaseFile(), demo, &error), qPrintable(error));
    QVERIFY2(Database::open(databaseFile(), &error), qPrintable(error));
}

void TestProgram::copyProgramFiles()
{
    const QString built = qEnvironmentVariable("GW_APPDIR");
    QVERIFY2(!built.isEmpty(), "GW_APPDIR names the built program folder");
    for (const QString& folder : {u"Res"_s, u"Frf"_s}) {
        QDir().mkpath(appDir() + folder);
        const QDir source(built + u'/' + folder);
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), appDir() + folder + u'/' + name);
    }
    QFile::copy(built + u"/ShortRing.wav"_s, appDir() + u"ShortRing.wav"_s);
}

int addRoom(const QString& name, const QString& state, const QString& type, const QDateTime& begin,
            const QDateTime& end)
{
    QString error;
    const qint64 key = insertRow(Database::connection(), u"Room"_s,
                                 {{u"RoomName"_s, name},
                                  {u"RoomType"_s, type},
                                  {u"RoomPrice"_s, 20},
                                  {u"RoomState"_s, state},
                                  {u"RoomBeginTime"_s, begin.isValid() ? QVariant(toDbText(begin)) : QVariant()},
                                  {u"RoomEndTime"_s, end.isValid() ? QVariant(toDbText(end)) : QVariant()}},
                                 &error);
    if (key < 0)
        qFatal("addRoom: %s", qPrintable(error));
    return int(key);
}

QVariant scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(Database::connection());
    QString error;
    if (!runQuery(query, SqlText(sql, values), &error) || !query.next())
        qFatal("scalar: %s: %s", qPrintable(sql), qPrintable(error));
    return query.value(0);
}

int countRows(const QString& sql, const QVariantList& values)
{
    return scalar(u"Select Count(*) From ("_s + sql + u") As Counted"_s, values).toInt();
}

} // namespace gw::test
