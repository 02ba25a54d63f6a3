#include "AutoBackup.h"
#include "Database.h"
#include "Maintenance.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Automatic backups: when they are written, which copies the retention keeps
// over a year, the operator's own files left alone, and failures kept for the
// next start.
class AutoBackupTest : public QObject {
    Q_OBJECT
private slots:
    void namesCarryTheirMoment();
    void retentionOverAYearOfNames();
    void sparseHistoryKeepsOldMonths();
    void firstStartOfTheDayOnly();
    void switchedOff();
    void simulatedYearKeepsDaysAndMonthsAndOperatorCopies();
    void copyIsAConsistentDatabase();
    void failureIsKeptAndShownOnce();
    void copyOverTheTimeLimitIsStoppedWithoutLeftovers();
    void copyWhileAListStillReadsRows();
    void leftoversOfAKilledCopyAreCleared();
    void clockSetBackKeepsTheNewCopy();
    void namesThatAlmostMatchAreLeftAlone();

private:
    static QStringList autoCopies();
};

QStringList AutoBackupTest::autoCopies()
{
    return QDir(AutoBackupFolder()).entryList(QDir::Files, QDir::Name);
}

void AutoBackupTest::namesCarryTheirMoment()
{
    const QDateTime moment(QDate(2026, 12, 12), QTime(17, 30, 5));
    QCOMPARE(AutoBackupName(moment), u"自动备份20261212173005.db"_s);
    QCOMPARE(AutoBackupMoment(u"自动备份20261212173005.db"_s), moment);
    QVERIFY(!AutoBackupMoment(u"锐滑晶轮20261212.db"_s).isValid());
    QVERIFY(!AutoBackupMoment(u"自动备份20261212.db"_s).isValid());
    QVERIFY(!AutoBackupMoment(u"自动备份20261212173005.db.part"_s).isValid());
    QVERIFY(!AutoBackupMoment(u"我的自动备份20261212173005.db"_s).isValid());
}

// A copy at every start (09:00) and every end (22:00) of 2026: kept are the
// 22:00 copies of the last 14 days and the last copy of each earlier month.
void AutoBackupTest::retentionOverAYearOfNames()
{
    QStringList names{u"锐滑晶轮20260105.db"_s, u"notes.txt"_s};
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        names << AutoBackupName(QDateTime(day, QTime(9, 0))) << AutoBackupName(QDateTime(day, QTime(22, 0)));
    }
    QStringList kept;
    for (QDate day(2026, 12, 18); day <= QDate(2026, 12, 31); day = day.addDays(1))
        kept << AutoBackupName(QDateTime(day, QTime(22, 0)));
    for (int month = 1; month <= 11; ++month) {
        const QDate last = QDate(2026, month, 1).addMonths(1).addDays(-1);
        kept << AutoBackupName(QDateTime(last, QTime(22, 0)));
    }
    const QStringList doomed = AutoBackupsToDelete(names);
    QCOMPARE(doomed.size(), 365 * 2 - 25);
    for (const QString& name : kept)
        QVERIFY2(!doomed.contains(name), qPrintable(name));
    QVERIFY(!doomed.contains(u"锐滑晶轮20260105.db"_s));
    QVERIFY(!doomed.contains(u"notes.txt"_s));
}

// Months without a copy do not count: with copies in only three months, the
// newest of each stays however old.
void AutoBackupTest::sparseHistoryKeepsOldMonths()
{
    const QStringList names{AutoBackupName(QDateTime(QDate(2024, 3, 10), QTime(9, 0))),
                            AutoBackupName(QDateTime(QDate(2024, 3, 20), QTime(9, 0))),
                            AutoBackupName(QDateTime(QDate(2024, 3, 20), QTime(21, 0))),
                            AutoBackupName(QDateTime(QDate(2025, 7, 1), QTime(9, 0))),
                            AutoBackupName(QDateTime(QDate(2026, 12, 1), QTime(9, 0)))};
    // Four days have a copy (all within the 14), so only the day's older copy goes.
    QCOMPARE(AutoBackupsToDelete(names),
             QStringList{AutoBackupName(QDateTime(QDate(2024, 3, 20), QTime(9, 0)))});
}

void AutoBackupTest::firstStartOfTheDayOnly()
{
    FakeClock clock(QDateTime(QDate(2026, 12, 12), QTime(8, 30)));
    TestProgram program;
    program.createAndOpenDatabase();
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::Written);
    clock.advance(3600);
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::NotDue);
    QCOMPARE(RunExitBackup(Clock::now()), AutoBackupOutcome::Written);
    QCOMPARE(autoCopies(), (QStringList{u"自动备份20261212093000.db"_s}));
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::Written);
    QCOMPARE(autoCopies(), (QStringList{u"自动备份20261212093000.db"_s, u"自动备份20261213080000.db"_s}));
    QVERIFY(TakeAutoBackupFailure().isEmpty());
}

void AutoBackupTest::switchedOff()
{
    TestProgram program;
    program.createAndOpenDatabase();
    QVERIFY(writeSetting(Setting::AutoBackup, u"关闭"_s));
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 0));
    QCOMPARE(RunStartBackup(now), AutoBackupOutcome::Off);
    QCOMPARE(RunExitBackup(now), AutoBackupOutcome::Off);
    QVERIFY(!QDir(AutoBackupFolder()).exists());
    QVERIFY(writeSetting(Setting::AutoBackup, u"开启"_s));
    QCOMPARE(RunStartBackup(now), AutoBackupOutcome::Written);
}

// A year on a fake clock: the program started on every fifth day until
// December, then every morning and closed every evening but Sundays; the
// operator keeps copies of their own in the same folder.
void AutoBackupTest::simulatedYearKeepsDaysAndMonthsAndOperatorCopies()
{
    FakeClock clock(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    TestProgram program;
    program.createAndOpenDatabase();
    QVERIFY(QDir().mkpath(AutoBackupFolder()));
    const QStringList ownCopies{u"锐滑晶轮20260102.db"_s, u"年终备份.db"_s, u"自动备份.db"_s};
    for (const QString& name : ownCopies) {
        QFile file(AutoBackupFolder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QDate busyFrom(2026, 12, 11);
    const auto opened = [&busyFrom](const QDate& day) { return day >= busyFrom || day.dayOfYear() % 5 == 0; };
    const auto closedInTheEvening = [&busyFrom](const QDate& day) {
        return day >= busyFrom && day.dayOfWeek() != Qt::Sunday;
    };
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        if (!opened(day))
            continue;
        clock.set(QDateTime(day, QTime(9, 0)));
        QCOMPARE(RunStartBackup(Clock::now()), AutoBackupOutcome::Written);
        if (closedInTheEvening(day)) {
            clock.set(QDateTime(day, QTime(21, 30)));
            QCOMPARE(RunExitBackup(Clock::now()), AutoBackupOutcome::Written);
        }
    }
    QStringList expected = ownCopies;
    // The last copy of each of the 14 latest days...
    for (QDate day(2026, 12, 18); day <= QDate(2026, 12, 31); day = day.addDays(1))
        expected << AutoBackupName(QDateTime(day, closedInTheEvening(day) ? QTime(21, 30) : QTime(9, 0)));
    // ...and of each earlier month: the last fifth day in it (December's is among the days).
    for (int month = 1; month <= 11; ++month) {
        QDate last = QDate(2026, month, 1).addMonths(1).addDays(-1);
        while (!opened(last))
            last = last.addDays(-1);
        expected << AutoBackupName(QDateTime(last, QTime(9, 0)));
    }
    expected.sort();
    QStringList present = autoCopies();
    present.sort();
    QCOMPARE(present, expected);
    QVERIFY(TakeAutoBackupFailure().isEmpty());
}

void AutoBackupTest::copyIsAConsistentDatabase()
{
    TestProgram program;
    program.createAndOpenDatabase();
    addRoom(u"A01"_s, u"空闲"_s);
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 0));
    QCOMPARE(RunStartBackup(now), AutoBackupOutcome::Written);
    const QString copy = AutoBackupFolder() + u"/自动备份20261212090000.db"_s;
    QString name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"copy"_s);
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"Select RoomName From Room Where RoomIndex > 1"_s) && query.next())
                name = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(u"copy"_s);
    QCOMPARE(name, u"A01"_s);
    // The live file is the one still open.
    QCOMPARE(Database::connection().databaseName(), program.databaseFile());
}

// A folder that cannot be made: the start goes on, the failure is kept, and
// the next start shows it once.
void AutoBackupTest::failureIsKeptAndShownOnce()
{
    TestProgram program;
    program.createAndOpenDatabase();
    QFile blocker(BackupFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const QDateTime now(QDate(2026, 12, 12), QTime(22, 15, 3));
    QCOMPARE(RunExitBackup(now), AutoBackupOutcome::Failed);
    QCOMPARE(TakeAutoBackupFailure(),
             u"自动备份失败（2026-12-12 22:15:03）：数据库备份目录创建失败，请检查磁盘属性是否只读"_s);
    QVERIFY(TakeAutoBackupFailure().isEmpty());
    // The change log has the failure with its reason.
    QSqlQuery log(Database::connection());
    QVERIFY(log.exec(u"Select AuditAction, AuditObject, AuditAfter From AuditLog"_s));
    QVERIFY(log.next());
    QCOMPARE(log.value(0).toString(), u"自动备份失败"_s);
    QCOMPARE(log.value(1).toString(), u"自动备份"_s);
    QCOMPARE(log.value(2).toString(), u"数据库备份目录创建失败，请检查磁盘属性是否只读"_s);
    QVERIFY(!log.next());
}

void AutoBackupTest::copyOverTheTimeLimitIsStoppedWithoutLeftovers()
{
    TestProgram program;
    program.createAndOpenDatabase();
    // Enough rows that the copy runs well past SQLite's first progress check.
    QSqlQuery query(Database::connection());
    QVERIFY(query.exec(u"Create Table Ballast (Filler Text)"_s));
    QVERIFY(query.exec(u"With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 20000) "
                       u"Insert Into Ballast Select printf('%0500d', i) From n"_s));
    QString error;
    QVERIFY(!WriteAutoBackup(QDateTime(QDate(2026, 12, 12), QTime(9, 0)), 0, &error));
    QCOMPARE(error, u"备份超过 0 秒没有完成，已停止"_s);
    QVERIFY(autoCopies().isEmpty());
    // The limit is lifted afterwards: the connection works as before.
    QVERIFY(query.exec(u"Select Count(*) From Ballast"_s) && query.next());
    QCOMPARE(query.value(0).toInt(), 20000);
    query.finish();
    QVERIFY2(WriteAutoBackup(QDateTime(QDate(2026, 12, 12), QTime(9, 1)), AutoBackupTimeLimitMs, &error),
             qPrintable(error));
}

// A list that reads its rows as it scrolls keeps a statement open on the
// connection; the copy at the end of the program must not be refused for it.
void AutoBackupTest::copyWhileAListStillReadsRows()
{
    TestProgram program;
    program.createAndOpenDatabase();
    for (int i = 0; i < 3; ++i)
        addRoom(u"A%1"_s.arg(i), u"空闲"_s);
    QSqlQuery reading(Database::connection());
    reading.setForwardOnly(true);
    QVERIFY(reading.exec(u"Select RoomName From Room Order By RoomIndex"_s) && reading.next());
    QString error;
    QVERIFY2(WriteAutoBackup(QDateTime(QDate(2026, 12, 12), QTime(22, 0)), AutoBackupTimeLimitMs, &error),
             qPrintable(error));
    QVERIFY(reading.next()); // the list reads on
    QCOMPARE(autoCopies(), QStringList{u"自动备份20261212220000.db"_s});
}

// A program killed during a copy leaves the partial file and SQLite's rollback
// journal of it; the next copy clears both and touches nothing else.
void AutoBackupTest::leftoversOfAKilledCopyAreCleared()
{
    TestProgram program;
    program.createAndOpenDatabase();
    QVERIFY(QDir().mkpath(AutoBackupFolder()));
    const QStringList leftovers{u"自动备份20261211220000.db.part"_s,
                                u"自动备份20261211220000.db.part-journal"_s};
    const QStringList others{u"自动备份20261211220000.db.part-journal.txt"_s,
                             u"我的自动备份20261211220000.db.part"_s};
    for (const QString& name : leftovers + others) {
        QFile file(AutoBackupFolder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    QString error;
    QVERIFY2(WriteAutoBackup(QDateTime(QDate(2026, 12, 12), QTime(9, 0)), AutoBackupTimeLimitMs, &error),
             qPrintable(error));
    QStringList expected = others;
    expected << u"自动备份20261212090000.db"_s;
    expected.sort();
    QCOMPARE(autoCopies(), expected);
}

// A clock set back a year: the copy it writes is dated before every copy the
// rule keeps, yet it holds the newest data and must stay.
void AutoBackupTest::clockSetBackKeepsTheNewCopy()
{
    TestProgram program;
    program.createAndOpenDatabase();
    QVERIFY(QDir().mkpath(AutoBackupFolder()));
    // Every day and month slot the rule has is taken by a later copy.
    QStringList existing;
    for (int month = 1; month <= 11; ++month)
        existing << AutoBackupName(QDateTime(QDate(2026, month, 28), QTime(22, 0)));
    for (int day = 1; day <= 14; ++day)
        existing << AutoBackupName(QDateTime(QDate(2026, 12, day), QTime(22, 0)));
    QVERIFY(AutoBackupsToDelete(existing).isEmpty());
    for (const QString& name : existing) {
        QFile file(AutoBackupFolder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QDateTime setBack(QDate(2025, 12, 12), QTime(9, 0));
    QCOMPARE(RunStartBackup(setBack), AutoBackupOutcome::Written);
    QVERIFY(autoCopies().contains(AutoBackupName(setBack)));
    // The next copy lets the stray one go again, by the rule.
    const QDateTime later = setBack.addSecs(3600);
    QCOMPARE(RunExitBackup(later), AutoBackupOutcome::Written);
    QStringList expected = existing;
    expected << AutoBackupName(later);
    expected.sort();
    QCOMPARE(autoCopies(), expected);
}

// A folder named like a copy is no copy of today, and names that only look
// like the program's (no such date, other case, another ending) are never deleted.
void AutoBackupTest::namesThatAlmostMatchAreLeftAlone()
{
    TestProgram program;
    program.createAndOpenDatabase();
    QVERIFY(QDir().mkpath(AutoBackupFolder() + u"/自动备份20261212070000.db"_s));
    const QStringList strangers{u"自动备份20261332250000.db"_s, u"自动备份2026121208000.db"_s,
                                u"自动备份20250101080000.db.bak"_s, u"自动备份20250101080000.DB"_s};
    for (const QString& name : strangers) {
        QFile file(AutoBackupFolder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Enough later copies that any of them taken for an old copy would go.
    for (int day = 1; day <= 20; ++day)
        QCOMPARE(RunStartBackup(QDateTime(QDate(2026, 11, 20).addDays(day), QTime(8, 0))),
                 AutoBackupOutcome::Written);
    QVERIFY(QFileInfo(AutoBackupFolder() + u"/自动备份20261212070000.db"_s).isDir());
    const QStringList present = autoCopies();
    for (const QString& name : strangers)
        QVERIFY2(present.contains(name), qPrintable(name));
}

QTEST_GUILESS_MAIN(AutoBackupTest)
#include "AutoBackupTest.moc"
