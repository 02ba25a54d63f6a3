#include "DataFolder.h"
#include "ExcelExport.h"
#include "Globals.h"
#include "Maintenance.h"
#include "ReportTemplate.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace gw;

// Portable and installed modes: which one a program folder is in, and where
// every file the program reads or writes is then found.
class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modeFollowsTheMarker();
    void userDataFolder_data();
    void userDataFolder();
    void withoutHomeTheUserDatabaseNamesIt_data();
    void withoutHomeTheUserDatabaseNamesIt();
    void pathsOfEveryFile_data();
    void pathsOfEveryFile();
    void optionsAreWrittenToTheDataFolder();
    void templateCopyInTheDataFolderIsUsed();
    void brokenTemplateCopyIsNamedInFull();

private:
    void writeFile(const QString& path, const QByteArray& content);

    std::unique_ptr<QTemporaryDir> appTemp;
    std::unique_ptr<QTemporaryDir> homeTemp;
    QString appDir;  // with a trailing separator
    QString userDir; // $XDG_DATA_HOME/Glidewarden/
    QByteArray savedXdg;
    QByteArray savedHome;
};

void DataFolderTest::init()
{
    savedXdg = qgetenv("XDG_DATA_HOME");
    savedHome = qgetenv("HOME");
    appTemp = std::make_unique<QTemporaryDir>();
    homeTemp = std::make_unique<QTemporaryDir>();
    appDir = appTemp->path() + u'/';
    // Never the real user's folder.
    qputenv("HOME", homeTemp->path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (homeTemp->path() + u"/xdg"_s).toLocal8Bit());
    userDir = homeTemp->path() + u"/xdg/Glidewarden/"_s;
}

void DataFolderTest::cleanup()
{
    qputenv("XDG_DATA_HOME", savedXdg);
    qputenv("HOME", savedHome);
}

void DataFolderTest::writeFile(const QString& path, const QByteArray& content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The package marks its program folder; nothing else decides, not even a
// folder that anyone may write (root runs the program too).
void DataFolderTest::modeFollowsTheMarker()
{
    QCOMPARE(installModeOf(appDir), InstallMode::Portable);
    QCOMPARE(dataDirFor(appDir), appDir);
    writeFile(appDir + u"Glidewarden.installed"_s, {});
    QCOMPARE(installModeOf(appDir), InstallMode::Installed);
    QCOMPARE(dataDirFor(appDir), userDir);
    // A marker elsewhere (the data folder, a parent) does not count.
    QTemporaryDir other;
    writeFile(other.path() + u"/sub/x"_s, {});
    writeFile(other.path() + u"/Glidewarden.installed"_s, {});
    QCOMPARE(installModeOf(other.path() + u"/sub"_s), InstallMode::Portable);
}

void DataFolderTest::userDataFolder_data()
{
    QTest::addColumn<QString>("xdgDataHome"); // "-" for unset
    QTest::addColumn<QString>("expected");    // <home> stands for $HOME
    QTest::newRow("set") << u"/srv/rink/data"_s << u"/srv/rink/data/Glidewarden/"_s;
    QTest::newRow("trailing slash") << u"/srv/rink/data/"_s << u"/srv/rink/data/Glidewarden/"_s;
    QTest::newRow("unset") << u"-"_s << u"<home>/.local/share/Glidewarden/"_s;
    QTest::newRow("empty") << QString() << u"<home>/.local/share/Glidewarden/"_s;
    // XDG data folders must be absolute, so a relative one is ignored.
    QTest::newRow("relative") << u"data"_s << u"<home>/.local/share/Glidewarden/"_s;
}

void DataFolderTest::userDataFolder()
{
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    if (xdgDataHome == u"-"_s)
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdgDataHome.toLocal8Bit());
    QCOMPARE(gw::userDataFolder(), expected.replace(u"<home>"_s, homeTemp->path()));
}

void DataFolderTest::withoutHomeTheUserDatabaseNamesIt_data()
{
    QTest::addColumn<QString>("home"); // "-" for unset
    QTest::newRow("unset") << u"-"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("relative") << u"home"_s;
}

// A program started without HOME (a service, `env -i`) still finds the user's
// folder, and never makes /.local/share/Glidewarden for whoever runs it.
void DataFolderTest::withoutHomeTheUserDatabaseNamesIt()
{
    QFETCH(QString, home);
    const passwd* entry = getpwuid(geteuid());
    QVERIFY(entry && entry->pw_dir);
    const QString own = QFile::decodeName(entry->pw_dir);
    if (own.isEmpty() || own == u"/"_s)
        QSKIP("this user's home folder is the root folder");
    qunsetenv("XDG_DATA_HOME");
    if (home == u"-"_s)
        qunsetenv("HOME");
    else
        qputenv("HOME", home.toLocal8Bit());
    QCOMPARE(gw::userDataFolder(), QDir::cleanPath(own + u"/.local/share/Glidewarden"_s) + u'/');
}

void DataFolderTest::pathsOfEveryFile_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("expected"); // <app> the program folder, <user> the user's data folder
    // AppDir, DataDir, IniPath, database, backups, exports, default ring, a template
    QTest::newRow("portable") << false << QStringList{u"<app>"_s,
                                                      u"<app>"_s,
                                                      u"<app>Glidewarden.ini"_s,
                                                      u"<app>Glidewarden.db"_s,
                                                      u"<app>数据库备份"_s,
                                                      u"<app>导出数据/"_s,
                                                      u"<app>ShortRing.wav"_s,
                                                      u"<app>Frf/Ticket.html"_s};
    QTest::newRow("installed") << true
                               << QStringList{u"<app>"_s,
                                              u"<user>"_s,
                                              u"<user>Glidewarden.ini"_s,
                                              u"<user>Glidewarden.db"_s,
                                              u"<user>数据库备份"_s,
                                              u"<user>导出数据/"_s,
                                              u"<app>ShortRing.wav"_s,
                                              u"<app>Frf/Ticket.html"_s};
}

void DataFolderTest::pathsOfEveryFile()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, expected);
    if (installed)
        writeFile(appDir + QString::fromUtf16(InstalledMarkerFile), {});
    initProgramGlobals(appDir, QDate(2026, 12, 11));
    const QStringList actual{globals().AppDir,
                             globals().DataDir,
                             globals().IniPath,
                             databasePath(),
                             BackupFolder(),
                             ExportFolder(),
                             settingDefault(Setting::RingFile),
                             TemplateFilePath(u"Ticket.html"_s)};
    QStringList wanted;
    for (QString path : expected)
        wanted << path.replace(u"<app>"_s, appDir).replace(u"<user>"_s, userDir);
    QCOMPARE(actual, wanted);
}

// The options the settings window writes land in the data folder, and are read
// back from there; the program folder gets nothing.
void DataFolderTest::optionsAreWrittenToTheDataFolder()
{
    writeFile(appDir + QString::fromUtf16(InstalledMarkerFile), {});
    initProgramGlobals(appDir, QDate(2026, 12, 11));
    QVERIFY(QDir().mkpath(userDir));
    QVERIFY(writeSetting(Setting::RinkName, u"北湖冰场"_s));
    QVERIFY(QFile::exists(userDir + u"Glidewarden.ini"_s));
    QVERIFY(!QFile::exists(appDir + u"Glidewarden.ini"_s));
    QCOMPARE(readSetting(Setting::RinkName), u"北湖冰场"_s);
}

// A rink changes its ticket by copying it into the data folder's Frf; the
// others still come from the program folder, and removing the copy brings the
// program's own back.
void DataFolderTest::templateCopyInTheDataFolderIsUsed()
{
    writeFile(appDir + QString::fromUtf16(InstalledMarkerFile), {});
    writeFile(appDir + u"Frf/Ticket.html"_s, "program ticket {{RinkName}}");
    writeFile(appDir + u"Frf/Daily.html"_s, "program daily");
    initProgramGlobals(appDir, QDate(2026, 12, 11));
    writeFile(userDir + u"Frf/Ticket.html"_s, "own ticket {{RinkName}}");

    QString html;
    QString error;
    QVERIFY2(RenderTemplateFile(u"Ticket.html"_s, ReportData(), &html, &error), qPrintable(error));
    QCOMPARE(html, u"own ticket 锐滑溜冰场"_s);
    QCOMPARE(TemplateFilePath(u"Ticket.html"_s), userDir + u"Frf/Ticket.html"_s);
    QVERIFY2(RenderTemplateFile(u"Daily.html"_s, ReportData(), &html, &error), qPrintable(error));
    QCOMPARE(html, u"program daily"_s);

    QVERIFY(QFile::remove(userDir + u"Frf/Ticket.html"_s));
    QVERIFY2(RenderTemplateFile(u"Ticket.html"_s, ReportData(), &html, &error), qPrintable(error));
    QCOMPARE(html, u"program ticket 锐滑溜冰场"_s);

    // Missing in both places: the message names the template as before.
    QVERIFY(!RenderTemplateFile(u"Cake.html"_s, ReportData(), &html, &error));
    QCOMPARE(error, u"找不到打印模板文件：Frf/Cake.html"_s);
}

// A damaged copy in the data folder is named with its full path: the program's
// template of that name is fine, and "Frf/..." would send the rink there.
void DataFolderTest::brokenTemplateCopyIsNamedInFull()
{
    writeFile(appDir + QString::fromUtf16(InstalledMarkerFile), {});
    writeFile(appDir + u"Frf/Ticket.html"_s, "program ticket {{RinkName}}");
    writeFile(appDir + u"Frf/Daily.html"_s, "{{#each Rows}} no end");
    initProgramGlobals(appDir, QDate(2026, 12, 11));
    writeFile(userDir + u"Frf/Ticket.html"_s, "{{#each Rows}} no end");

    QString html;
    QString error;
    QVERIFY(!RenderTemplateFile(u"Ticket.html"_s, ReportData(), &html, &error));
    QVERIFY2(error.startsWith(u"打印模板 "_s + userDir + u"Frf/Ticket.html 有误："_s), qPrintable(error));
    // The program's own template keeps its short name.
    QVERIFY(!RenderTemplateFile(u"Daily.html"_s, ReportData(), &html, &error));
    QVERIFY2(error.startsWith(u"打印模板 Frf/Daily.html 有误："_s), qPrintable(error));
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "DataFolderTest.moc"
