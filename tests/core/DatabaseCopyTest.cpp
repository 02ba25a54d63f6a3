#include "Database.h"
#include "DatabaseCopy.h"
#include "DatabaseCreator.h"
#include "DatabaseRows.h"
#include "Rows.h"
#include "Schema.h"
#include "ScratchServerDatabase.h"
#include "SqlDialect.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

void run(QSqlDatabase db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

QVariant valueIn(QSqlDatabase db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.value(0);
}

// The next key of every table that hands out keys.
QMap<QString, qint64> keyCounters(QSqlDatabase db)
{
    QMap<QString, qint64> counters;
    for (const Schema::Table& table : Schema::tables()) {
        for (const Schema::Column& column : table.columns) {
            if (column.type != Schema::ColumnType::Key)
                continue;
            QString error;
            const auto counter =
                Dialect::keyCounter(db, QString::fromUtf16(table.name), QString::fromUtf16(column.name), &error);
            if (!counter)
                qFatal("keyCounter: %s", qPrintable(error));
            counters.insert(QString::fromUtf16(table.name), *counter);
        }
    }
    return counters;
}

qint64 totalRows(QSqlDatabase db)
{
    qint64 total = 0;
    for (const Schema::Table& table : Schema::tables()) {
        if (QString::fromUtf16(table.name) != u"MoneyMonth"_s)
            total += valueIn(db, u"Select Count(*) From %1"_s.arg(QString::fromUtf16(table.name))).toLongLong();
    }
    return total;
}

// Monthly totals that no longer match the money records: the copy's own
// totals, built from the records, differ, and the copy must not land.
QString spoilMonthlyTotals(QSqlDatabase db)
{
    const QString month = valueIn(db, u"Select Min(MonthKey) From MoneyMonth Where MonthAccount = 2"_s).toString();
    if (month.isEmpty())
        qFatal("no monthly totals to spoil");
    run(db, u"Update MoneyMonth Set MonthSumFen = MonthSumFen + 1 Where MonthAccount = 2 And MonthKey = '%1'"_s.arg(
                month));
    const qint64 sum = valueIn(db, u"Select Sum(MonthSumFen) From MoneyMonth"_s).toLongLong();
    return u"复制后核对不符，新数据库没有保存：数据表 MoneyMonth 的字段 MonthSumFen 的合计不一致"
           "（原数据库 %1，新数据库 %2）"_s.arg(sum)
        .arg(sum - 1);
}

} // namespace

// The copy between engines: every row, keys and key counters, checked before
// it lands, and nothing left behind when it does not. The program's database
// is the source: a SQLite file, or on the PostgreSQL run a server database.
class DatabaseCopyTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyHoldsEveryRowOfTheDemo();
    void deletedKeysAreNeverHandedOutAgain();
    void existingFileIsRefused();
    void targetHoldingOurTablesIsRefused();
    void failedCheckLeavesNoFile();
    void copyPastItsDeadlineLeavesNoFile();
    void replacingKeepsTheOldFileUntilTheCopyIsComplete();
    void roundTripThroughTheServerKeepsEveryRowAndKey();
    void serverTargetHoldingOurTablesIsRefused();
    void failedCheckLeavesNoTablesOnTheServer();

private:
    std::unique_ptr<TestProgram> program;
    QString copyPath() const { return program->appDir() + u"copy.db"_s; }
    QStringList filesBeside() const { return QDir(program->appDir()).entryList({u"copy.db*"_s}, QDir::Files); }
    // A few rooms, bills and money records, with their monthly totals.
    void openSmallDatabase();
};

// Each test opens the database it needs: the demo takes long to build on a server.
void DatabaseCopyTest::init()
{
    program = std::make_unique<TestProgram>();
}

void DatabaseCopyTest::openSmallDatabase()
{
    program->createAndOpenDatabase();
    addRoom(u"一号"_s, u"空闲"_s);
    for (int i = 0; i < 5; ++i) {
        QString error;
        QVERIFY2(insertRow(Database::connection(), u"Bill"_s,
                           {{u"BillSerial"_s, u"261211%1"_s.arg(i + 1, 3, 10, QChar(u'0'))},
                            {u"BillCreateTime"_s, u"2026-12-11 1%1:00:00"_s.arg(i)},
                            {u"BillRoomName"_s, u"一号"_s},
                            {u"BillTotalCost"_s, 12.5 * (i + 1)}},
                           &error) > 0,
                 qPrintable(error));
        QVERIFY2(insertRow(Database::connection(), u"MoneyTable"_s,
                           {{u"MoneyKind"_s, u"财务收入"_s},
                            {u"MoneyAccount"_s, 2},
                            {u"MoneyCreateTime"_s, u"2026-1%1-11 10:00:00"_s.arg(i % 2)},
                            {u"MoneyIn"_s, 12.5 * (i + 1)},
                            {u"MoneySum"_s, 12.5 * (i + 1)}},
                           &error) > 0,
                 qPrintable(error));
    }
}

void DatabaseCopyTest::cleanup()
{
    program.reset();
}

void DatabaseCopyTest::copyHoldsEveryRowOfTheDemo()
{
    program->createAndOpenDatabase(true);
    CopyReport report;
    QString error;
    QVERIFY2(copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error),
             qPrintable(error));
    QCOMPARE(filesBeside(), QStringList{u"copy.db"_s});
    FileLook copy(copyPath());
    compareDatabases(Database::connection(), copy.database());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Schema::check(copy.database()), QString());
    QCOMPARE(keyCounters(copy.database()), keyCounters(Database::connection()));
    // The report lists each copied table with its rows; the monthly totals are
    // rebuilt from the money records, not copied.
    QCOMPARE(report.tables.size(), qsizetype(Schema::tables().size() - 1));
    QCOMPARE(report.tables.first().name, u"Room"_s);
    QCOMPARE(report.tables.first().rows, scalar(u"Select Count(*) From Room"_s).toLongLong());
    QVERIFY(scalar(u"Select Count(*) From MoneyMonth"_s).toInt() > 0);
    QCOMPARE(report.totalRows(), totalRows(Database::connection()));
}

// The last bills and money records deleted before the copy: their keys stay
// used at the target, as they would at the source.
void DatabaseCopyTest::deletedKeysAreNeverHandedOutAgain()
{
    openSmallDatabase();
    const qint64 lastBill = scalar(u"Select Max(BillIndex) From Bill"_s).toLongLong();
    const qint64 lastMoney = scalar(u"Select Max(MoneyIndex) From MoneyTable"_s).toLongLong();
    QVERIFY(lastBill > 3 && lastMoney > 3);
    run(Database::connection(), u"Delete From Bill Where BillIndex > %1"_s.arg(lastBill - 2));
    run(Database::connection(), u"Delete From MoneyTable Where MoneyIndex > %1"_s.arg(lastMoney - 2));
    CopyReport report;
    QString error;
    QVERIFY2(copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error),
             qPrintable(error));
    FileLook copy(copyPath());
    QSqlQuery insert(copy.database());
    QVERIFY(insert.exec(u"INSERT INTO Bill (BillSerial) VALUES ('x')"_s));
    QCOMPARE(insert.lastInsertId().toLongLong(), lastBill + 1);
    QVERIFY(insert.exec(u"INSERT INTO MoneyTable (MoneySerial) VALUES ('x')"_s));
    QCOMPARE(insert.lastInsertId().toLongLong(), lastMoney + 1);
}

void DatabaseCopyTest::existingFileIsRefused()
{
    openSmallDatabase();
    {
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error));
    QCOMPARE(error, u"文件已经存在，不会覆盖：%1"_s.arg(copyPath()));
    QFile file(copyPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("mine"));
    QCOMPARE(filesBeside(), QStringList{u"copy.db"_s});
}

void DatabaseCopyTest::targetHoldingOurTablesIsRefused()
{
    openSmallDatabase();
    FileLook target(copyPath());
    run(target.database(), u"CREATE TABLE Book (BookIndex INTEGER PRIMARY KEY, BookRoom TEXT)"_s);
    run(target.database(), u"INSERT INTO Book VALUES (7, 'A1')"_s);
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabase(Database::connection(), target.database(), &report, &error));
    QCOMPARE(error, u"目标数据库不是空的（已有数据表 Book），不会覆盖"_s);
    QCOMPARE(target.database().tables(), QStringList{u"Book"_s});
    QCOMPARE(valueIn(target.database(), u"SELECT BookRoom FROM Book"_s).toString(), u"A1"_s);
}

void DatabaseCopyTest::failedCheckLeavesNoFile()
{
    openSmallDatabase();
    const QString expected = spoilMonthlyTotals(Database::connection());
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error));
    QCOMPARE(error, expected);
    QCOMPARE(filesBeside(), QStringList());
    QVERIFY(report.tables.isEmpty());
}

void DatabaseCopyTest::copyPastItsDeadlineLeavesNoFile()
{
    openSmallDatabase();
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error,
                                QDeadlineTimer(0)));
    QCOMPARE(error, u"复制没有在限定时间内完成，已停止"_s);
    QCOMPARE(filesBeside(), QStringList());
}

// A backup replaces the older one of its name only when it is complete: a
// failed one leaves the older file as it was.
void DatabaseCopyTest::replacingKeepsTheOldFileUntilTheCopyIsComplete()
{
    openSmallDatabase();
    {
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older backup");
    }
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Replace, &report, &error,
                                QDeadlineTimer(0)));
    {
        QFile older(copyPath());
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older backup"));
    }
    QVERIFY2(copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Replace, &report, &error),
             qPrintable(error));
    QCOMPARE(filesBeside(), QStringList{u"copy.db"_s});
    FileLook copy(copyPath());
    compareDatabases(Database::connection(), copy.database());
}

// A rink moves from one desk to a server and back: the demo file, its last
// bills and money records deleted, goes to an empty server database and from
// there into a new file; both copies hold every row and hand out the next
// keys the file would have.
void DatabaseCopyTest::roundTripThroughTheServerKeepsEveryRowAndKey()
{
    if (!onPostgres())
        QSKIP("needs the PostgreSQL server of the _pg run");
    const QString original = program->appDir() + u"original.db"_s;
    QString error;
    QVERIFY2(createDatabase(original, true, &error), qPrintable(error));
    qint64 lastBill = 0;
    qint64 lastMoney = 0;
    {
        FileLook file(original);
        lastBill = valueIn(file.database(), u"Select Max(BillIndex) From Bill"_s).toLongLong();
        lastMoney = valueIn(file.database(), u"Select Max(MoneyIndex) From MoneyTable"_s).toLongLong();
        run(file.database(), u"Delete From Bill Where BillIndex > %1"_s.arg(lastBill - 2));
        run(file.database(), u"Delete From MoneyTable Where MoneyIndex > %1"_s.arg(lastMoney - 2));
    }
    const ScratchServerDatabase server;
    CopyReport there;
    QVERIFY2(copyDatabase(DatabaseTarget{Engine::SQLite, original}, server.target(), &there, &error),
             qPrintable(error));
    CopyReport back;
    QVERIFY2(copyDatabase(server.target(), DatabaseTarget{Engine::SQLite, copyPath()}, &back, &error),
             qPrintable(error));
    QCOMPARE(back.totalRows(), there.totalRows());
    {
        FileLook before(original);
        FileLook after(copyPath());
        compareDatabases(before.database(), after.database());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(keyCounters(after.database()), keyCounters(before.database()));
        QSqlQuery insert(after.database());
        QVERIFY(insert.exec(u"INSERT INTO Bill (BillSerial) VALUES ('x')"_s));
        QCOMPARE(insert.lastInsertId().toLongLong(), lastBill + 1);
    }
    // On the server too the next bill and money record get new keys.
    const QString name = u"server-look"_s;
    QVERIFY2(Database::connectTo(server.target(), name, &error), qPrintable(error));
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        {
            FileLook before(original);
            compareDatabases(before.database(), db);
        }
        QCOMPARE(valueIn(db, u"INSERT INTO Bill (BillSerial) VALUES ('x') RETURNING BillIndex"_s).toLongLong(),
                 lastBill + 1);
        QCOMPARE(valueIn(db, u"INSERT INTO MoneyTable (MoneySerial) VALUES ('x') RETURNING MoneyIndex"_s)
                     .toLongLong(),
                 lastMoney + 1);
    }
    Database::disconnect(name);
}

void DatabaseCopyTest::serverTargetHoldingOurTablesIsRefused()
{
    if (!onPostgres())
        QSKIP("needs the PostgreSQL server of the _pg run");
    openSmallDatabase();
    const ScratchServerDatabase server;
    QString error;
    QVERIFY2(createDatabase(server.target(), false, &error), qPrintable(error));
    const QStringList before = server.tables();
    CopyReport report;
    QVERIFY(!copyDatabase(program->databaseTarget(), server.target(), &report, &error));
    QCOMPARE(error, u"目标数据库不是空的（已有数据表 Room），不会覆盖"_s);
    QCOMPARE(server.tables(), before);
}

void DatabaseCopyTest::failedCheckLeavesNoTablesOnTheServer()
{
    if (!onPostgres())
        QSKIP("needs the PostgreSQL server of the _pg run");
    const QString original = program->appDir() + u"original.db"_s;
    QString error;
    QVERIFY2(createDatabase(original, true, &error), qPrintable(error));
    QString expected;
    {
        FileLook file(original);
        expected = spoilMonthlyTotals(file.database());
    }
    const ScratchServerDatabase server;
    CopyReport report;
    QVERIFY(!copyDatabase(DatabaseTarget{Engine::SQLite, original}, server.target(), &report, &error));
    QCOMPARE(error, expected);
    QCOMPARE(server.tables(), QStringList());
}

QTEST_GUILESS_MAIN(DatabaseCopyTest)
#include "DatabaseCopyTest.moc"
