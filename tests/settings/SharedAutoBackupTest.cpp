#include "AutoBackup.h"
#include "Database.h"
#include "DatabaseRows.h"
#include "Globals.h"
#include "ScriptedMessages.h"
#include "SharedAutoBackup.h"
#include "SqlDialect.h"
#include "TestProgram.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

QStringList autoCopies()
{
    return QDir(AutoBackupFolder()).entryList(QDir::Files, QDir::Name);
}

const QString lockName = QString::fromUtf16(SharedAutoBackupLock);

} // namespace

// Automatic backups of a database several desks share on a server: one desk
// at a time, and the day's first copy once for all desks.
class SharedAutoBackupTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void deskWithoutTheLockSkips();
    void daysFirstCopyIsMadeOnceForAllDesks();
    void copyHoldsTheServersRows();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
};

void SharedAutoBackupTest::init()
{
    if (!onPostgres())
        QSKIP("a file of one desk has no other desks; see AutoBackupTest");
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 12), QTime(8, 30)));
    program = std::make_unique<TestProgram>();
    // A small database: the copy must stay well inside the backup's time limit.
    program->createAndOpenDatabase();
    addRoom(u"一号"_s, u"空闲"_s);
    addRoom(u"二号"_s, u"占用"_s, u"计时收费"_s, QDateTime(QDate(2026, 12, 12), QTime(8, 0)),
            QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
}

void SharedAutoBackupTest::cleanup()
{
    program.reset();
    clock.reset();
}

// While another desk holds the lock, this desk writes nothing, records
// nothing, and leaves the lock as it found it.
void SharedAutoBackupTest::deskWithoutTheLockSkips()
{
    QSqlDatabase otherDesk = program->connectSecondDesk(u"other-desk"_s);
    bool acquired = false;
    QString error;
    QVERIFY2(Dialect::tryLockSession(otherDesk, lockName, &acquired, &error), qPrintable(error));
    QVERIFY(acquired);
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::OtherDesk);
    QCOMPARE(RunExitBackup(Clock::now()), AutoBackupOutcome::OtherDesk);
    QCOMPARE(autoCopies(), QStringList());
    QCOMPARE(SharedAutoBackupDay(Database::connection(), &error), std::optional<QDate>(QDate()));
    QCOMPARE(TakeAutoBackupFailure(), QString());

    Dialect::unlockSession(otherDesk, lockName);
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::Written);
    QCOMPARE(autoCopies(), QStringList{u"自动备份20261212083000.db"_s});
    // The desk let the lock go when it was done.
    QVERIFY2(Dialect::tryLockSession(otherDesk, lockName, &acquired, &error), qPrintable(error));
    QVERIFY(acquired);
    Dialect::unlockSession(otherDesk, lockName);
}

// A second desk (a data folder of its own) starting later the same day finds
// the day's copy made; the next day the first desk to start makes it.
void SharedAutoBackupTest::daysFirstCopyIsMadeOnceForAllDesks()
{
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::Written);
    QString error;
    QCOMPARE(SharedAutoBackupDay(Database::connection(), &error), std::optional<QDate>(QDate(2026, 12, 12)));

    const QTemporaryDir secondDesk;
    globals().DataDir = secondDesk.path() + u'/';
    clock->advance(3600);
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::NotDue);
    QCOMPARE(autoCopies(), QStringList());
    // Closing a desk still leaves a copy of how it left the data.
    QCOMPARE(RunExitBackup(Clock::now()), AutoBackupOutcome::Written);
    QCOMPARE(autoCopies(), QStringList{u"自动备份20261212093000.db"_s});

    clock->set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::Written);
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::NotDue);
    QCOMPARE(autoCopies(), (QStringList{u"自动备份20261212093000.db"_s, u"自动备份20261213080000.db"_s}));
    QCOMPARE(SharedAutoBackupDay(Database::connection(), &error), std::optional<QDate>(QDate(2026, 12, 13)));
    QCOMPARE(TakeAutoBackupFailure(), QString());
}

void SharedAutoBackupTest::copyHoldsTheServersRows()
{
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::Written);
    FileLook copy(AutoBackupFolder() + u"/自动备份20261212083000.db"_s);
    // The backup's own log row is written after the copy: the copy holds
    // every row but that one.
    compareDatabases(Database::connection(), copy.database(), {u"AuditLog"_s});
    if (QTest::currentTestFailed())
        return;
    const Schema::Table* log = nullptr;
    for (const Schema::Table& table : Schema::tables())
        if (QString::fromUtf16(table.name) == u"AuditLog"_s)
            log = &table;
    QVERIFY(log);
    QList<QVariantList> serverLog = rowsOf(Database::connection(), *log);
    QVERIFY(!serverLog.isEmpty());
    serverLog.removeLast();
    QCOMPARE(rowsOf(copy.database(), *log), serverLog);
}

QTEST_GUILESS_MAIN(SharedAutoBackupTest)
#include "SharedAutoBackupTest.moc"
