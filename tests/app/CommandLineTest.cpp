/*
 * Tests what the program answers on the command line: the version text, the help text's folder
 * lines in portable and installed mode, which argument lists count as information options, the
 * built program printing help or version, and the create-database command on a file and on a
 * PostgreSQL server. init gives every test new temporary program and home folders and points
 * XDG_DATA_HOME into the home folder, so the installed data folder lands there. cleanup puts the
 * variable back. The server test runs only when the test run uses PostgreSQL.
 */
#include "CommandLine.h"
#include "CreateDatabaseCommand.h"
#include "DataFolder.h"
#include "Database.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;

// What the program answers on a terminal, before any window.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void versionText();
    void helpNamesTheFoldersOfTheMode_data();
    void helpNamesTheFoldersOfTheMode();
    void informationOptions_data();
    void informationOptions();
    void programAnswersWithoutAWindow_data();
    void programAnswersWithoutAWindow();
    void createDatabaseMakesTheDataFolder();
    void createDatabaseOnAServer();

private:
    // Temporary folder handed to helpText as the program folder; init makes a new one for every
    // test.
    std::unique_ptr<QTemporaryDir> appTemp;
    // Temporary home whose share subfolder becomes XDG_DATA_HOME, so the installed data folder is
    // homeTemp/share/Glidewarden/.
    std::unique_ptr<QTemporaryDir> homeTemp;
    // XDG_DATA_HOME as it was before init, written back by cleanup.
    QByteArray savedXdg;
};

void CommandLineTest::init()
{
    savedXdg = qgetenv("XDG_DATA_HOME");
    appTemp = std::make_unique<QTemporaryDir>();
    homeTemp = std::make_unique<QTemporaryDir>();
    // Only the path is set; the share folder itself is not created, so the data folder does not
    // exist until a command makes it.
    qputenv("XDG_DATA_HOME", (homeTemp->path() + u"/share"_s).toLocal8Bit());
}

void CommandLineTest::cleanup()
{
    // Qt Test calls cleanup after every test function, including failed ones, so the variable
    // never leaks into the next test.
    qputenv("XDG_DATA_HOME", savedXdg);
}

void CommandLineTest::versionText()
{
    QCOMPARE(programVersion(), u"2.0"_s);
    QCOMPARE(gw::versionText(), u"glidewarden 2.0\n锐滑溜冰场管理软件 2.0\n"_s);
}

void CommandLineTest::helpNamesTheFoldersOfTheMode_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("lines"); // <app>, <user> stand for the folders
    QTest::newRow("portable") << false
                              << QStringList{u"Files (portable mode):"_s, u"  program folder     <app>"_s,
                                             u"  data folder        <app>"_s};
    QTest::newRow("installed") << true
                               << QStringList{u"Files (installed mode):"_s, u"  program folder     <app>"_s,
                                              u"  data folder        <user>"_s};
}

void CommandLineTest::helpNamesTheFoldersOfTheMode()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, lines);
    const QString appDir = appTemp->path() + u'/';
    // The mode follows from the marker file in the program folder: opening it for writing creates
    // it empty, and QFile closes it when it goes out of scope.
    if (installed) {
        QFile marker(appDir + QString::fromUtf16(InstalledMarkerFile));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
    const QStringList help = helpText(appDir).split(u'\n');
    QCOMPARE(help.first(), u"Usage: glidewarden [OPTION]..."_s);
    QVERIFY(help.contains(u"  -h, --help         print this help and end"_s));
    QVERIFY(help.contains(u"  -v, --version      print the version and end"_s));
    // Position of the mode heading; the folder lines are found relative to it.
    const int files = int(help.indexOf(lines.first()));
    QVERIFY2(files > 0, qPrintable(help.join(u'\n')));
    for (int i = 1; i < lines.size(); ++i) {
        // <app> becomes the program folder with its trailing slash, <user> the data folder under
        // XDG_DATA_HOME.
        const QString wanted = QString(lines[i])
                                   .replace(u"<app>"_s, appDir)
                                   .replace(u"<user>"_s, homeTemp->path() + u"/share/Glidewarden/"_s);
        // Folder line i is expected at files + 2*i - 1, so the program folder is at files+1 and
        // the data folder at files+3, with one line between them.
        QCOMPARE(help.value(files + 2 * i - 1), wanted);
    }
}

void CommandLineTest::informationOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("information");
    QTest::newRow("none") << QStringList{u"glidewarden"_s} << false;
    QTest::newRow("--help") << QStringList{u"glidewarden"_s, u"--help"_s} << true;
    QTest::newRow("-h") << QStringList{u"glidewarden"_s, u"-h"_s} << true;
    QTest::newRow("--version") << QStringList{u"glidewarden"_s, u"--version"_s} << true;
    QTest::newRow("-v") << QStringList{u"glidewarden"_s, u"-v"_s} << true;
    QTest::newRow("create") << QStringList{u"glidewarden"_s, u"--create-database"_s} << false;
    // The program's own name is no option, wherever it was started from.
    QTest::newRow("program named -h") << QStringList{u"-h"_s} << false;
    // An argument that only begins with --help is not the option; only the exact spellings count.
    QTest::newRow("a database called --help.db") << QStringList{u"glidewarden"_s, u"--help.db"_s} << false;
}

void CommandLineTest::informationOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, information);
    QCOMPARE(isInformationCommand(arguments), information);
}

void CommandLineTest::programAnswersWithoutAWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--version") << u"--version"_s << u"glidewarden 2.0"_s;
    QTest::newRow("-v") << u"-v"_s << u"glidewarden 2.0"_s;
    QTest::newRow("--help") << u"--help"_s << u"Usage: glidewarden [OPTION]..."_s;
    QTest::newRow("-h") << u"-h"_s << u"Usage: glidewarden [OPTION]..."_s;
}

// The real program: the option is answered on stdout and the program ends
// with 0, without opening a window or touching a database.
void CommandLineTest::programAnswersWithoutAWindow()
{
    QFETCH(QString, option);
    QFETCH(QString, firstLine);
    // GW_APPDIR must name the folder of the built program; if it is unset the path is just
    // /glidewarden and the check below fails, printing that path.
    const QString program = qEnvironmentVariable("GW_APPDIR") + u"/glidewarden"_s;
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QProcess process;
    process.start(program, {option});
    // Allows up to 60 seconds; a program that opened a window and waited would time out here.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(out.section(u'\n', 0, 0), firstLine);
    // Nothing may be written to stderr for an information option.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
}

// An installed program's first command may come before its first start: the
// data folder is made for it.
void CommandLineTest::createDatabaseMakesTheDataFolder()
{
    const QString dataDir = homeTemp->path() + u"/share/Glidewarden/"_s;
    // Proves that the data folder is absent beforehand, so the command is what makes it.
    QVERIFY(!QFileInfo::exists(dataDir));
    // Exit code 0 means the database was created; 1 below means a refusal, and 2 is returned when
    // the arguments are wrong.
    QCOMPARE(runCreateDatabaseCommand({u"glidewarden"_s, u"--create-database"_s}, dataDir), 0);
    QVERIFY(QFileInfo(dataDir + u"Glidewarden.db"_s).isFile());
    // Never over an existing file.
    QCOMPARE(runCreateDatabaseCommand({u"glidewarden"_s, u"--create-database"_s}, dataDir), 1);
}

// The first desk of a rink on a server: the tables and first rows go into the
// empty database the administrator made, and never over a rink's data.
void CommandLineTest::createDatabaseOnAServer()
{
    if (!gw::test::onPostgres())
        QSKIP("a server database");
    gw::test::TestProgram program;
    // The server database made here is empty, and its connection string is what the command takes
    // after --postgres.
    program.createServerDatabase();
    const QString conninfo = program.databaseTarget().location;
    const QStringList command{u"glidewarden"_s, u"--create-database"_s, u"--postgres"_s, conninfo};
    QCOMPARE(runCreateDatabaseCommand(command, homeTemp->path()), 0);
    QString error;
    QVERIFY2(Database::open(program.databaseTarget(), &error), qPrintable(error));
    // Exactly one account row with index 2 shows that the first rows were written, not only the
    // tables.
    QCOMPARE(gw::test::countRows(u"Select * From Account Where AccountIndex = 2"_s), 1);
    // Closes the test's own connection before the command runs against the same database again.
    Database::close();
    // The second run finds a filled database and refuses with 1.
    QCOMPARE(runCreateDatabaseCommand(command, homeTemp->path()), 1);
    // The option needs its connection string.
    QCOMPARE(runCreateDatabaseCommand({u"glidewarden"_s, u"--create-database"_s, u"--postgres"_s}, homeTemp->path()), 2);
    // None of the server runs left a database file in the folder passed as the data folder.
    QVERIFY(!QFileInfo::exists(homeTemp->path() + u"/Glidewarden.db"_s));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
