/*
 * Tests the --copy-database FROM TO command. It checks how isCopyDatabaseCommand recognises the
 * command and the lines the help gives it. Through the built program started as a child process,
 * it also covers a file-to-file copy, refusals, wrong usage, an unreachable server and a round
 * trip through PostgreSQL. init makes a new temporary folder holding a freshly created rink.db as
 * the source. runProgram returns the exit code and both output streams, and rowsIn sums row counts
 * so that source and copy can be compared.
 */
#include "CommandLine.h"
#include "CopyDatabaseCommand.h"
#include "DatabaseCreator.h"
#include "DatabaseRows.h"
#include "Schema.h"
#include "ScratchServerDatabase.h"
#include "TestProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// exitCode stays -1 when the program did not finish in time or did not exit normally, so any
// comparison with 0, 1 or 2 fails.
struct Answer {
    int exitCode = -1;
    QString out;
    QString err;
};

// The real program, as an operator runs it on a terminal.
Answer runProgram(const QStringList& arguments)
{
    const QString program = qEnvironmentVariable("GW_APPDIR") + u"/glidewarden"_s;
    QProcess process;
    process.start(program, arguments);
    Answer answer;
    // Waits up to 120 seconds; on timeout or a crash the streams are not read and out and err stay
    // empty.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return answer;
    answer.exitCode = process.exitCode();
    answer.out = QString::fromUtf8(process.readAllStandardOutput());
    answer.err = QString::fromUtf8(process.readAllStandardError());
    return answer;
}

// Total row count over Schema::tables() in the database file at path, opened through FileLook; a
// table whose count query fails adds nothing.
qint64 rowsIn(const QString& path)
{
    FileLook look(path);
    qint64 total = 0;
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        // MoneyMonth is left out of this total; the summary line checked in
        // copiesAFileIntoANewFile counts one table fewer than Schema::tables() and its row total
        // must equal this sum.
        if (name == u"MoneyMonth"_s)
            continue;
        // A new query on the FileLook's connection for each table.
        QSqlQuery query(look.database());
        if (query.exec(u"Select Count(*) From "_s + name) && query.next())
            total += query.value(0).toLongLong();
    }
    return total;
}

} // namespace

// `glidewarden --copy-database FROM TO`: what it prints and how it ends.
class CopyDatabaseCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void recognised_data();
    void recognised();
    void helpListsIt();
    void copiesAFileIntoANewFile();
    void refusals_data();
    void refusals();
    void wrongUsage_data();
    void wrongUsage();
    void unreachableServer();
    void fileToServerAndBack();

private:
    std::unique_ptr<QTemporaryDir> dir;
    // Path of rink.db in the temporary folder, rebuilt by init for every test.
    QString source;
    QString path(const QString& name) const { return dir->filePath(name); }
};

void CopyDatabaseCommandTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    source = path(u"rink.db"_s);
    QString error;
    // Every test starts from a newly created source database; a failure stops the test and prints
    // the reason.
    QVERIFY2(createDatabase(source, true, &error), qPrintable(error));
}

void CopyDatabaseCommandTest::recognised_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("copy");
    QTest::newRow("copy") << QStringList{u"glidewarden"_s, u"--copy-database"_s, u"a.db"_s, u"b.db"_s} << true;
    QTest::newRow("none") << QStringList{u"glidewarden"_s} << false;
    QTest::newRow("create") << QStringList{u"glidewarden"_s, u"--create-database"_s} << false;
    // The first element is the program's own name, so it never counts as the option.
    QTest::newRow("program named so") << QStringList{u"--copy-database"_s} << false;
}

void CopyDatabaseCommandTest::recognised()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, copy);
    QCOMPARE(isCopyDatabaseCommand(arguments), copy);
}

void CopyDatabaseCommandTest::helpListsIt()
{
    const QStringList help = helpText(dir->path() + u'/').split(u'\n');
    // The option has a two-line entry: the name line, then the description indented to the
    // description column.
    const qsizetype at = help.indexOf(u"      --copy-database FROM TO"_s);
    QVERIFY2(at > 0, qPrintable(help.join(u'\n')));
    QCOMPARE(help.value(at + 1),
             u"                     copy every row of the database FROM into TO and end; each is a"_s);
}

void CopyDatabaseCommandTest::copiesAFileIntoANewFile()
{
    const QString target = path(u"copy.db"_s);
    // The argument list leaves out the program name, which QProcess supplies itself.
    const Answer answer = runProgram({u"--copy-database"_s, source, target});
    QCOMPARE(answer.err, QString());
    QCOMPARE(answer.exitCode, 0);
    const QStringList lines = answer.out.split(u'\n');
    QCOMPARE(lines.first(), u"已复制数据库：%1 → %2"_s.arg(source, target));
    qint64 rooms = 0;
    {
        FileLook look(source);
        QSqlQuery query(look.database());
        QVERIFY(query.exec(u"Select Count(*) From Room"_s) && query.next());
        rooms = query.value(0).toLongLong();
    }
    // The first table line is Room's, with the name padded and the count read from the source
    // file.
    QCOMPARE(lines.value(1), u"  Room         %1 行"_s.arg(rooms));
    // The line count works out as one heading, Schema::tables().size() - 1 table lines, one total
    // and the empty string after the final newline, which gives size + 2.
    QCOMPARE(lines.size(), qsizetype(Schema::tables().size() + 2)); // heading, 14 tables, total, ""
    QCOMPARE(lines.value(lines.size() - 2),
             u"共 %1 张数据表，%2 行"_s.arg(Schema::tables().size() - 1).arg(rowsIn(source)));
    // Equal totals first, then compareDatabases checks the rows themselves.
    QCOMPARE(rowsIn(target), rowsIn(source));
    FileLook before(source);
    FileLook after(target);
    compareDatabases(before.database(), after.database());
}

void CopyDatabaseCommandTest::refusals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    // Copying rink.db onto itself is refused because the target exists, so the source is never
    // overwritten.
    QTest::newRow("target exists") << u"rink.db"_s << u"rink.db"_s << u"文件已经存在，不会覆盖：<to>"_s;
    // A missing source is reported with the open failure nested inside the copy failure.
    QTest::newRow("no source") << u"missing.db"_s << u"copy.db"_s
                               << u"无法打开原数据库：数据库文件不存在：<from>"_s;
}

void CopyDatabaseCommandTest::refusals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    const QString fromPath = path(from);
    const QString toPath = path(to);
    // The folder listing taken before the run is compared afterwards, proving no file was created
    // or removed.
    const QStringList before = QDir(dir->path()).entryList(QDir::Files);
    const Answer answer = runProgram({u"--copy-database"_s, fromPath, toPath});
    QCOMPARE(answer.exitCode, 1);
    QCOMPARE(answer.out, QString());
    // Expected stderr is the copy-failure prefix, then the message with <from> and <to> replaced
    // by the full paths, then a newline.
    QCOMPARE(answer.err, u"数据库复制失败："_s + QString(message).replace(u"<from>"_s, fromPath).replace(u"<to>"_s, toPath) +
                             u'\n');
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), before);
}

void CopyDatabaseCommandTest::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("one place") << QStringList{u"--copy-database"_s, u"a.db"_s};
    QTest::newRow("three places") << QStringList{u"--copy-database"_s, u"a.db"_s, u"b.db"_s, u"c.db"_s};
    // An unknown option before the two places is wrong usage too, not a refusal.
    QTest::newRow("unknown option") << QStringList{u"--copy-database"_s, u"--demo"_s, u"a.db"_s, u"b.db"_s};
}

void CopyDatabaseCommandTest::wrongUsage()
{
    QFETCH(QStringList, arguments);
    const Answer answer = runProgram(arguments);
    // Wrong usage ends with 2, while refusals end with 1, and the usage line goes to stderr only.
    QCOMPARE(answer.exitCode, 2);
    QCOMPARE(answer.out, QString());
    QCOMPARE(answer.err, u"usage: glidewarden --copy-database FROM TO\n"_s);
}

// A server nobody listens on: the reason is the server library's own words,
// after the program's.
void CopyDatabaseCommandTest::unreachableServer()
{
    const Answer answer =
        runProgram({u"--copy-database"_s, source, u"postgres:host=127.0.0.1 port=1 dbname=rink connect_timeout=5"_s});
    QCOMPARE(answer.exitCode, 1);
    QCOMPARE(answer.out, QString());
    // The reason's own words vary with the server library's version.
    const QString told = answer.err.mid(answer.err.indexOf(u"数据库复制失败："_s)).trimmed();
    QVERIFY2(told.startsWith(u"数据库复制失败：无法打开目标数据库：无法连接数据库服务器："_s), qPrintable(answer.err));
    // More than 40 characters means the library's own reason follows the program's words.
    QVERIFY2(told.size() > 40, qPrintable(answer.err));
}

void CopyDatabaseCommandTest::fileToServerAndBack()
{
    if (!onPostgres())
        QSKIP("needs the PostgreSQL server of the _pg run");
    const ScratchServerDatabase server;
    // The prefix turns the scratch database's connection string into a server target for the
    // command.
    const QString conninfo = u"postgres:"_s + server.target().location;
    Answer answer = runProgram({u"--copy-database"_s, source, conninfo});
    QCOMPARE(answer.err, QString());
    QCOMPARE(answer.exitCode, 0);
    // A server target is shown in the heading as PostgreSQL：location rather than as a path.
    QCOMPARE(answer.out.section(u'\n', 0, 0),
             u"已复制数据库：%1 → PostgreSQL：%2"_s.arg(source, server.target().location));
    // Never a second time into the same database.
    answer = runProgram({u"--copy-database"_s, source, conninfo});
    QCOMPARE(answer.exitCode, 1);
    // The refusal names the first table found, here Room, and the command exits with 1.
    QCOMPARE(answer.err, u"数据库复制失败：目标数据库不是空的（已有数据表 Room），不会覆盖\n"_s);

    const QString back = path(u"back.db"_s);
    // Copies the server back into a new file; comparing that file with the source proves the round
    // trip kept every row.
    answer = runProgram({u"--copy-database"_s, conninfo, back});
    QCOMPARE(answer.err, QString());
    QCOMPARE(answer.exitCode, 0);
    FileLook before(source);
    FileLook after(back);
    compareDatabases(before.database(), after.database());
}

QTEST_GUILESS_MAIN(CopyDatabaseCommandTest)
#include "CopyDatabaseCommandTest.moc"
