#include "Database.h"
#include "Maintenance.h"
#include "MoneyRecount.h"
#include "Schema.h"
#include "SchemaUpgrade.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "VersionOneDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

const QString failurePrefix = u"该文件由旧版本软件创建，升级到新版本没有成功，文件保持原样，未作任何改动。\n原因："_s;

// A connection of its own to one file, for building and reading it beside the
// program's connection.
class OwnConnection {
public:
    explicit OwnConnection(const QString& path, const QString& options = {})
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        db.open();
    }
    ~OwnConnection()
    {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }
    QVariant scalar(const QString& sql) const
    {
        QSqlQuery query(database());
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    const QString name = u"own"_s;
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The objects of a database and the columns of each table with their types and
// defaults, in order: what the program relies on, not how the statements read.
QStringList structureOf(QSqlDatabase db)
{
    QStringList result;
    QSqlQuery objects(db);
    objects.exec(u"Select type, name From sqlite_master Where name Not Like 'sqlite_%' Order By type, name"_s);
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        result << type + u' ' + name;
        if (type != u"table"_s)
            continue;
        QSqlQuery columns(db);
        columns.exec(u"PRAGMA table_info(%1)"_s.arg(name));
        while (columns.next())
            result << u"  %1 %2 %3"_s.arg(columns.value(1).toString(), columns.value(2).toString(),
                                          columns.value(4).toString());
    }
    return result;
}

// Overwrites a table's first page with junk, as a failing disk would.
void damageTable(const QString& path, const QString& table)
{
    int pageSize = 0, page = 0;
    {
        OwnConnection own(path);
        pageSize = own.scalar(u"PRAGMA page_size"_s).toInt();
        page = own.scalar(u"Select rootpage From sqlite_master Where type = 'table' And name = '%1'"_s.arg(table))
                   .toInt();
    }
    QVERIFY(pageSize > 0 && page > 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(page - 1) * pageSize));
    QCOMPARE(file.write(QByteArray(pageSize, '\xA5')), qint64(pageSize));
}

} // namespace

// Files of the previous release are upgraded in place when opened, with a
// safety copy first; a failed upgrade leaves them exactly as they were.
class SchemaUpgradeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theFixtureIsOfThePreviousRelease();
    void openingUpgradesInPlace();
    void upgradedFileHasWhatANewFileHas();
    void upgradeFillsTheRunningTotals();
    void versionTwoBillsGetTheHourAsTheirUnit();
    void statementFailingInTheMiddleLeavesVersion1();
    void readOnlyFileIsLeftAsItWas();
    void failedUpgradeSaysSoAndChangesNothing_data();
    void failedUpgradeSaysSoAndChangesNothing();
    void restoreTakesAVersion1Backup();
    void newDatabaseNeedsNoUpgrade();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    QString path;
};

void SchemaUpgradeTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 12), QTime(8, 5, 9)));
    program = std::make_unique<TestProgram>();
    path = program->databaseFile();
}

void SchemaUpgradeTest::cleanup()
{
    program.reset();
    clock.reset();
}

void SchemaUpgradeTest::theFixtureIsOfThePreviousRelease()
{
    // Guards the fixture itself: a dump made with today's tables would test nothing.
    const QString error = createVersionOneDatabase(path);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    OwnConnection own(path);
    QCOMPARE(own.scalar(u"PRAGMA user_version"_s).toInt(), 1);
    QVERIFY(!own.database().tables().contains(u"ShiftClose"_s));
    QVERIFY(!own.database().tables().contains(u"MoneyMonth"_s));
    QCOMPARE(own.database().record(u"Bill"_s).indexOf(u"BillUser"_s), -1);
    QCOMPARE(Schema::check(own.database()), QString());
}

void SchemaUpgradeTest::openingUpgradesInPlace()
{
    QVERIFY(createVersionOneDatabase(path).isEmpty());
    QString error;
    QVERIFY2(Database::open(path, &error), qPrintable(error));
    QCOMPARE(scalar(u"PRAGMA user_version"_s).toInt(), Schema::version);
    QCOMPARE(Schema::check(Database::connection()), QString());
    // The old rows are all there; the new columns are empty for them.
    QCOMPARE(countRows(u"Select * From Bill"_s), 61);
    QCOMPARE(countRows(u"Select * From Cost"_s), 56);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 127);
    QCOMPARE(countRows(u"Select * From Bill Where BillUser = '' And BillDesk = ''"_s), 61);
    QCOMPARE(countRows(u"Select * From Bill Where BillUnit = 60"_s), 61);
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 0);
    QCOMPARE(countRows(u"Select * From AuditLog"_s), 0);
    QCOMPARE(scalar(u"Select Round(Sum(BillTotalCost), 2) From Bill"_s).toString(), u"5851"_s);

    // The copy taken before is the untouched version-1 file.
    const QString copy = BackupFolder() + u"/升级前备份20261212080509.db"_s;
    QVERIFY(QFile::exists(copy));
    Database::close();
    OwnConnection own(copy);
    QCOMPARE(own.scalar(u"PRAGMA user_version"_s).toInt(), 1);
    QCOMPARE(own.scalar(u"Select Count(*) From MoneyTable"_s).toInt(), 127);
    QVERIFY(!own.database().tables().contains(u"ShiftClose"_s));
}

void SchemaUpgradeTest::upgradedFileHasWhatANewFileHas()
{
    // A later step that forgot an index, a trigger or a column's default would
    // leave old files slower or wrong where new ones are right.
    QVERIFY(createVersionOneDatabase(path).isEmpty());
    QString error;
    QVERIFY2(Database::open(path, &error), qPrintable(error));
    const QStringList upgraded = structureOf(Database::connection());
    Database::close();

    TestProgram fresh;
    fresh.createAndOpenDatabase();
    QCOMPARE(upgraded, structureOf(Database::connection()));
    QVERIFY(upgraded.contains(u"index IX_MoneyAccountCreateSum"_s));
    QVERIFY(!upgraded.contains(u"index IX_MoneyAccountCreate"_s));
    QVERIFY(upgraded.contains(u"trigger TR_MoneyMonthUpdateNew"_s));
}

void SchemaUpgradeTest::upgradeFillsTheRunningTotals()
{
    QVERIFY(createVersionOneDatabase(path).isEmpty());
    QString error;
    QVERIFY2(Database::open(path, &error), qPrintable(error));
    const QStringList stored = storedMonthTotals();
    QCOMPARE(stored, recountedMonthTotals());
    // Five months of the cash account, four of the bank account's expenses.
    QCOMPARE(stored.size(), 9);
    QCOMPARE(scalar(u"Select Sum(MonthCount) From MoneyMonth"_s).toInt(), 127);
    // And the triggers keep them from now on.
    QVERIFY(QSqlQuery(Database::connection()).exec(u"Delete From MoneyTable Where MoneyIndex % 3 = 0"_s));
    QVERIFY(QSqlQuery(Database::connection())
                .exec(u"Update MoneyTable Set MoneyCreateTime = '2025-01-01', MoneySum = MoneySum + 0.01"
                      " Where MoneyIndex % 3 = 1"_s));
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());
}

// A file of version 2 gets only the third step: every bill it holds was
// charged by the hour, and its window and ticket must say no other unit.
void SchemaUpgradeTest::versionTwoBillsGetTheHourAsTheirUnit()
{
    QVERIFY(createVersionOneDatabase(path).isEmpty());
    {
        OwnConnection own(path);
        QString error;
        QVERIFY2(ApplyUpgradeSteps(own.database(), 1, {Schema::upgradeSteps().front()}, &error), qPrintable(error));
        QCOMPARE(own.scalar(u"PRAGMA user_version"_s).toInt(), 2);
        QCOMPARE(own.database().record(u"Bill"_s).indexOf(u"BillUnit"_s), -1);
    }
    QString error;
    QVERIFY2(Database::open(path, &error), qPrintable(error));
    QCOMPARE(scalar(u"PRAGMA user_version"_s).toInt(), Schema::version);
    QCOMPARE(Schema::check(Database::connection()), QString());
    QCOMPARE(countRows(u"Select * From Bill Where BillUnit = 60"_s), 61);
    QCOMPARE(countRows(u"Select * From Bill"_s), 61);

    // The copy taken before is the untouched version-2 file.
    const QString copy = BackupFolder() + u"/升级前备份20261212080509.db"_s;
    Database::close();
    OwnConnection own(copy);
    QCOMPARE(own.scalar(u"PRAGMA user_version"_s).toInt(), 2);
    QCOMPARE(own.database().record(u"Bill"_s).indexOf(u"BillUnit"_s), -1);
}

void SchemaUpgradeTest::statementFailingInTheMiddleLeavesVersion1()
{
    QVERIFY(createVersionOneDatabase(path).isEmpty());
    const QByteArray before = bytesOf(path);
    std::vector<Schema::Step> steps = Schema::upgradeSteps();
    QStringList& statements = steps.front().statements;
    QVERIFY(statements.size() > 4);
    statements.insert(statements.size() / 2, u"Insert Into NoSuchTable Values (1)"_s);
    {
        OwnConnection own(path);
        QString error;
        QVERIFY(!ApplyUpgradeSteps(own.database(), 1, steps, &error));
        QVERIFY2(error.contains(u"NoSuchTable"_s), qPrintable(error));
        QCOMPARE(own.scalar(u"PRAGMA user_version"_s).toInt(), 1);
        QVERIFY(!own.database().tables().contains(u"ShiftClose"_s));
    }
    QCOMPARE(bytesOf(path), before);
}

void SchemaUpgradeTest::readOnlyFileIsLeftAsItWas()
{
    // SQLite opens a file it may not write read-only; tests may run as root,
    // who may write any file, so the connection is opened read-only instead.
    QVERIFY(createVersionOneDatabase(path).isEmpty());
    const QByteArray before = bytesOf(path);
    {
        OwnConnection own(path, u"QSQLITE_OPEN_READONLY"_s);
        QString error;
        QVERIFY(!ApplyUpgradeSteps(own.database(), 1, Schema::upgradeSteps(), &error));
        QVERIFY2(error.contains(u"readonly"_s), qPrintable(error));
    }
    QCOMPARE(bytesOf(path), before);
}

void SchemaUpgradeTest::failedUpgradeSaysSoAndChangesNothing_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    // A view of the totals table's name makes the step fail after it has
    // added the Bill columns and two tables.
    QTest::newRow("a statement fails halfway") << u"in the way"_s << u"MoneyMonth"_s;
    QTest::newRow("no room for the safety copy") << u"no copy"_s << u"无法创建数据库备份目录"_s;
    QTest::newRow("damaged file") << u"damaged"_s << u"无法保存升级前备份"_s;
}

void SchemaUpgradeTest::failedUpgradeSaysSoAndChangesNothing()
{
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    QVERIFY(createVersionOneDatabase(path).isEmpty());
    if (cause == u"in the way"_s) {
        OwnConnection own(path);
        QVERIFY(QSqlQuery(own.database()).exec(u"Create View MoneyMonth As Select 1"_s));
    } else if (cause == u"no copy"_s) {
        // A file where the backup folder should be.
        QFile blocker(BackupFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        damageTable(path, u"MoneyTable"_s);
    }
    const QByteArray before = bytesOf(path);

    QString error;
    QVERIFY(!Database::open(path, &error));
    QVERIFY(!Database::isOpen());
    const QString expected = u"数据库文件无法打开：%1\n"_s.arg(path) + failurePrefix;
    QVERIFY2(error.startsWith(expected), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(bytesOf(path), before);
    OwnConnection own(path);
    QCOMPARE(own.scalar(u"PRAGMA user_version"_s).toInt(), 1);
}

void SchemaUpgradeTest::restoreTakesAVersion1Backup()
{
    program->createAndOpenDatabase();
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261201.db"_s;
    QVERIFY(createVersionOneDatabase(backup).isEmpty());
    QString error;
    QCOMPARE(RestoreDatabase(backup, &error), RestoreOutcome::Done);
    QVERIFY2(Database::isOpen(), qPrintable(error));
    QCOMPARE(scalar(u"PRAGMA user_version"_s).toInt(), Schema::version);
    QCOMPARE(countRows(u"Select * From Bill"_s), 61);
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());
    QCOMPARE(QDir(BackupFolder()).entryList({u"恢复前备份*.db"_s}).size(), 1);
    QCOMPARE(QDir(BackupFolder()).entryList({u"升级前备份*.db"_s}).size(), 1);
}

void SchemaUpgradeTest::newDatabaseNeedsNoUpgrade()
{
    program->createAndOpenDatabase(true);
    QCOMPARE(scalar(u"PRAGMA user_version"_s).toInt(), Schema::version);
    QVERIFY(!QDir(BackupFolder()).exists());
    // The demo rink's money records went in through the triggers.
    QVERIFY(countRows(u"Select * From MoneyMonth"_s) > 0);
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());
}

QTEST_GUILESS_MAIN(SchemaUpgradeTest)
#include "SchemaUpgradeTest.moc"
