#include "Accounts.h"
#include "AuditForm.h"
#include "BillReportForm.h"
#include "ChoseForm.h"
#include "Clock.h"
#include "Database.h"
#include "DateText.h"
#include "FinanceForm.h"
#include "DatabaseCreator.h"
#include "Globals.h"
#include "MainForm.h"
#include "Maintenance.h"
#include "ModalHelper.h"
#include "Query.h"
#include "RefusingTrigger.h"
#include "ReportForm.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "ShiftForm.h"
#include "Transaction.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// Runs a query on a connection of its own to the file at `path`.
QVariant scalarIn(const QString& path, const QString& sql, const QVariantList& values = {})
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"look"_s);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(sql);
            for (const QVariant& bound : values)
                query.addBindValue(bound);
            if (query.exec() && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(u"look"_s);
    return value;
}

// Overwrites the first page of a table's rows with junk, as a failing disk
// would; the file's table list stays readable, so it still looks like ours.
void damageTable(const QString& path, const QString& table)
{
    const int pageSize = scalarIn(path, u"PRAGMA page_size"_s).toInt();
    const int page =
        scalarIn(path, u"Select rootpage From sqlite_master Where type = 'table' And name = ?"_s, {table})
            .toInt();
    QVERIFY(pageSize > 0 && page > 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(page - 1) * pageSize));
    QCOMPARE(file.write(QByteArray(pageSize, '\xA5')), qint64(pageSize));
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addOpenConsumption(const QString& room, int lines)
{
    QString error;
    for (int i = 0; i < lines; ++i)
        QVERIFY2(insertRow(Database::connection(), u"Cost"_s, {{u"CostRoom"_s, room}, {u"CostBill"_s, 0}},
                           &error) > 0,
                 qPrintable(error));
}

} // namespace

// Backup, restore and the two clean-ups, through the settings window.
class MaintenanceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void backupTwiceOnOneDay();
    void backupRemovesPartsLeftByKilledBackups();
    void backupFinishesWhileAnotherDeskWrites_data();
    void backupFinishesWhileAnotherDeskWrites();
    void backupBesideAndAfterEveryScrolledList_data();
    void backupBesideAndAfterEveryScrolledList();
    void backupOntoTheLiveFileIsRefused_data();
    void backupOntoTheLiveFileIsRefused();
    void restoreRefusesAForeignFile();
    void restoreRefusesADamagedBackup();
    void restoreWithADamagedCurrentDatabase();
    void restoreStopsTheTimerForGood();
    void restoreEndsTheProgramAtOnce();
    void refusedRestoreLeavesTheTimerRunning();
    void restoreAnsweredNoOrCancelled();
    void restorePutsTheBackupInPlace();
    void restoreTakesAWalSourceWhole();
    void restoreOverwritesACopyLeftByAStoppedRestore();
    void clearBookingsFreesOnlyBookedRooms();
    void clearConsumptionKeepsBilledLines();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ScriptedFileDialogs> dialogs;
    std::unique_ptr<TFormSetting> form;
};

void MaintenanceTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    dialogs = std::make_unique<ScriptedFileDialogs>();
    form = std::make_unique<TFormSetting>();
    form->show();
}

void MaintenanceTest::cleanup()
{
    form.reset();
    dialogs.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

void MaintenanceTest::backupTwiceOnOneDay()
{
    const QString folder = program->appDir() + u"数据库备份"_s;
    QVERIFY(!QDir(folder).exists());
    const QString target = folder + u"/锐滑晶轮20261211.db"_s;
    dialogs->answers = {target};
    addRoom(u"第一次"_s, u"空闲"_s);
    form->DataSaveExecute();
    QCOMPARE(dialogs->started, QStringList{target}); // the default name, in the new folder
    QCOMPARE(dialogs->filters.first(), u"数据库文件 (*.db)"_s);
    QCOMPARE(messages->texts(), QStringList{u"恭喜您，数据库备份成功"_s});

    addRoom(u"第二次"_s, u"空闲"_s);
    dialogs->answers = {target};
    form->DataSaveExecute();
    QCOMPARE(messages->texts().last(), u"恭喜您，数据库备份成功"_s);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"锐滑晶轮20261211.db"_s});

    // The copy is a whole database with both rooms.
    QSqlDatabase copy = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"copy"_s);
    copy.setDatabaseName(target);
    QVERIFY(copy.open());
    QSqlQuery query(copy);
    QVERIFY(query.exec(u"Select Count(*) From Room Where RoomIndex > 1"_s) && query.next());
    QCOMPARE(query.value(0).toInt(), 2);
    query.finish();
    copy.close();
    copy = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"copy"_s);
}

// A backup that was killed left "<name>.part"; the next backup goes to
// another day's name, so it used to stay for good.
void MaintenanceTest::backupFinishesWhileAnotherDeskWrites_data()
{
    QTest::addColumn<bool>("holding");
    // Every write elsewhere starts the page-by-page copy over.
    QTest::newRow("a write after every step") << false;
    // The other desk holds the file for a while: the copy waits and goes on.
    QTest::newRow("the file held for a while") << true;
}

// A large file with another desk writing steadily used to start the manual
// backup over without end, and the window hung.
void MaintenanceTest::backupFinishesWhileAnotherDeskWrites()
{
    if (onPostgres())
        QSKIP("the page-by-page copy is of a database file");
    QFETCH(bool, holding);
    constexpr int stepOk = 0; // SQLITE_OK: more pages to copy
    {
        // Several steps' worth of pages.
        QSqlQuery query(Database::connection());
        QVERIFY(query.exec(u"Create Table Filler (Body Text)"_s));
        query.prepare(u"Insert Into Filler (Body) Values (?)"_s);
        query.addBindValue(QString(8000, u'x'));
        for (int row = 0; row < 300; ++row)
            QVERIFY(query.exec());
    }
    int writes = 0;
    int steps = 0;
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"writer"_s);
        writer.setDatabaseName(program->databaseFile());
        QVERIFY(writer.open());
        QSqlQuery query(writer);
        bool held = false;
        SetCopyStepHookForTests([&](int result) {
            ++steps;
            if (held) {
                held = !query.exec(u"Commit"_s);
                return;
            }
            // Bounded, so that a copy that never gives up still ends here.
            if (result != stepOk || writes >= 1000)
                return;
            if (holding && writes == 1) {
                held = query.exec(u"Begin Exclusive"_s);
                if (!held)
                    return;
            }
            if (query.exec(u"Insert Into Filler (Body) Values ('written meanwhile')"_s))
                ++writes;
        });
        QVERIFY(EnsureBackupFolder());
        const QString backup = BackupFolder() + u"/busy.db"_s;
        QString error;
        const bool copied = BackupDatabase(backup, &error);
        SetCopyStepHookForTests({});
        QVERIFY2(copied, qPrintable(error));
        QVERIFY(!held);
        // It gave up starting over long before the other desk stopped writing.
        QVERIFY2(writes < 100, qPrintable(QString::number(writes)));
        QVERIFY(steps > writes);
        QCOMPARE(scalarIn(backup, u"Select Count(*) From Filler Where Body = 'written meanwhile'"_s).toInt(),
                 writes);
        query.finish();
        writer.close();
    }
    QSqlDatabase::removeDatabase(u"writer"_s);
}

void MaintenanceTest::backupRemovesPartsLeftByKilledBackups()
{
    QVERIFY(EnsureBackupFolder());
    const QDir folder(BackupFolder());
    // A killed upgrade's copy leaves SQLite's rollback journal of the partial file too.
    const QStringList leftovers{u"锐滑晶轮20261210.db.part"_s, u"恢复前备份20261210093000.db.part"_s,
                                u"升级前备份20261210093000.db.part"_s, u"升级前备份20261210093000.db.part-journal"_s,
                                u"锐滑晶轮20261210.db.part-journal"_s};
    const QStringList others{u"我的备份.db.part"_s, u"锐滑晶轮20261210.db"_s, u"锐滑晶轮2026121.db.part"_s,
                             u"升级前备份20261210093000.db.part-journal.txt"_s, u"我的备份.db.part-journal"_s};
    for (const QString& file : leftovers + others) {
        QFile stale(folder.filePath(file));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left behind");
    }
    QString error;
    QVERIFY2(BackupDatabase(folder.filePath(DefaultBackupName(QDate(2026, 12, 11))), &error), qPrintable(error));
    for (const QString& file : leftovers)
        QVERIFY2(!folder.exists(file), qPrintable(file));
    for (const QString& file : others)
        QVERIFY2(folder.exists(file), qPrintable(file));
    QVERIFY(folder.exists(u"锐滑晶轮20261211.db"_s));
}

namespace {

// More rows than a list reads at once (200), in every list that is read as
// it scrolls: shift closes, money records, bills.
void fillLongLists(int rows)
{
    QString error;
    QVERIFY2(AddAccount({u"工行"_s, account::Bank, 0, {}}, &error) == SaveAccountOutcome::Saved, qPrintable(error));
    const QVariant bank = scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {u"工行"_s});
    Transaction transaction;
    QVERIFY(transaction.isActive());
    for (int i = 0; i < rows; ++i) {
        const QString moment = u"2026-12-%1 10:%2:00"_s.arg(1 + i % 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10,
                                                                                                      QLatin1Char('0'));
        QVERIFY2(insertRow(Database::connection(), u"ShiftClose"_s,
                           {{u"ShiftSerial"_s, u"JB%1"_s.arg(i)},
                            {u"ShiftUser"_s, u"经营主管"_s},
                            {u"ShiftBeginTime"_s, moment},
                            {u"ShiftEndTime"_s, moment}},
                           &error) > 0,
                 qPrintable(error));
        QVERIFY2(insertRow(Database::connection(), u"MoneyTable"_s,
                           {{u"MoneyKind"_s, u"财务收入"_s},
                            {u"MoneyAccount"_s, bank},
                            {u"MoneyCreateTime"_s, moment.left(10)},
                            {u"MoneyIn"_s, 1.0},
                            {u"MoneyOut"_s, 0.0},
                            {u"MoneySum"_s, 1.0},
                            {u"MoneyReason"_s, u"收入"_s}},
                           &error) > 0,
                 qPrintable(error));
        QVERIFY2(insertRow(Database::connection(), u"Bill"_s,
                           {{u"BillSerial"_s, u"2612%1"_s.arg(i, 5, 10, QLatin1Char('0'))},
                            {u"BillBeginTime"_s, moment},
                            {u"BillEndTime"_s, moment},
                            {u"BillRoomName"_s, u"A01"_s},
                            {u"BillRoomType"_s, u"计时收费"_s},
                            {u"BillRoomCost"_s, 10},
                            {u"BillOtherCost"_s, 0},
                            {u"BillTotalCost"_s, 10}},
                           &error) > 0,
                 qPrintable(error));
    }
    QVERIFY(transaction.commit());
}

} // namespace

void MaintenanceTest::backupBesideAndAfterEveryScrolledList_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("交班") << u"shift"_s;
    QTest::newRow("财务中心") << u"finance"_s;
    QTest::newRow("营业报表") << u"report"_s;
    QTest::newRow("营业状况") << u"bills"_s;
    QTest::newRow("操作日志") << u"audit"_s;
}

// A list read as it scrolls kept its statement open after its window closed:
// "备份数据" failed ("cannot VACUUM - SQL statements in progress") until the
// program was restarted, and another program writing the file met "database
// is locked".
void MaintenanceTest::backupBesideAndAfterEveryScrolledList()
{
    QFETCH(QString, window);
    fillLongLists(450);
    QSqlDatabase desk = program->connectSecondDesk(u"secondDesk"_s);
    QVERIFY(desk.isOpen());
    std::unique_ptr<QDialog> shown;
    if (window == u"shift"_s)
        shown = std::make_unique<TFormShift>();
    if (window == u"finance"_s) {
        shown = std::make_unique<TFormFinance>();
        whenModal<TFormChose>([](TFormChose* chose) { chose->Choose(u"1"_s); });
    }
    if (window == u"report"_s)
        shown = std::make_unique<TFormReport>();
    if (window == u"bills"_s)
        shown = std::make_unique<TFormBillReport>();
    if (window == u"audit"_s)
        shown = std::make_unique<TFormAudit>();
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QVERIFY(messages->texts().isEmpty());

    // Beside the open list.
    const QDir folder(BackupFolder());
    dialogs->answers = {folder.filePath(u"打开时.db"_s)};
    form->DataSaveExecute();
    QCOMPARE(messages->texts(), QStringList{u"恭喜您，数据库备份成功"_s});

    // After its window closed: the window stays, its list holds nothing open.
    shown->close();
    QSqlQuery write(desk);
    QVERIFY2(write.exec(u"Update Room Set RoomNote = 'seen'"_s), qPrintable(write.lastError().text()));
    dialogs->answers = {folder.filePath(u"关闭后.db"_s)};
    form->DataSaveExecute();
    QCOMPARE(messages->texts().last(), u"恭喜您，数据库备份成功"_s);
    QVERIFY(folder.exists(u"关闭后.db"_s));
    if (!onPostgres())
        QCOMPARE(scalarIn(folder.filePath(u"关闭后.db"_s), u"Select Count(*) From Bill Where BillIndex > 1"_s).toInt(),
                 450);
}

void MaintenanceTest::backupOntoTheLiveFileIsRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the same path") << u"same"_s;
    QTest::newRow("a path written differently") << u"written"_s;
    QTest::newRow("through a linked folder") << u"folder"_s;
    QTest::newRow("through a linked file") << u"file"_s;
    QTest::newRow("a second name of the same file") << u"hard"_s;
}

// Picking the database file itself as the backup used to delete the open file
// and report success; every later write then went nowhere.
void MaintenanceTest::backupOntoTheLiveFileIsRefused()
{
    if (onPostgres())
        QSKIP("a server database has no file of its own to back up onto");
    QFETCH(QString, how);
    addRoom(u"A01"_s, u"空闲"_s);
    QVERIFY(EnsureBackupFolder());
    const QString live = program->databaseFile();
    QString target = live;
    if (how == u"written"_s)
        target = BackupFolder() + u"/./../Glidewarden.db"_s;
    if (how == u"folder"_s) {
        QVERIFY(QFile::link(program->appDir(), BackupFolder() + u"/程序目录"_s));
        target = BackupFolder() + u"/程序目录/Glidewarden.db"_s;
    }
    if (how == u"file"_s) {
        QVERIFY(QFile::link(live, BackupFolder() + u"/当前.db"_s));
        target = BackupFolder() + u"/当前.db"_s;
    }
    if (how == u"hard"_s) {
        target = BackupFolder() + u"/同一文件.db"_s;
        QCOMPARE(::link(QFile::encodeName(live).constData(), QFile::encodeName(target).constData()), 0);
    }
    const QByteArray before = contentOf(live);
    dialogs->answers = {target};
    form->DataSaveExecute();
    QCOMPARE(messages->texts(),
             QStringList{u"数据库备份失败，原因：所选文件就是正在使用的数据库文件，请另选备份位置"_s});
    QCOMPARE(contentOf(live), before);
    QVERIFY(!QFileInfo::exists(target + u".part"_s));
    if (how == u"file"_s)
        QVERIFY(QFileInfo(target).isSymLink());
    // The program still writes into the file on disk.
    addRoom(u"A02"_s, u"空闲"_s);
    QCOMPARE(scalarIn(live, u"Select Count(*) From Room Where RoomIndex > 1"_s).toInt(), 2);
}

void MaintenanceTest::restoreRefusesAForeignFile()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    addRoom(u"A01"_s, u"空闲"_s);
    const QString foreign = program->appDir() + u"notes.db"_s;
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are not the rooms you are looking for");
    file.close();
    messages->answer({true});
    dialogs->answers = {foreign};
    form->DataLoadExecute();
    QVERIFY2(messages->texts().last().startsWith(u"所选文件不是本软件可以使用的数据库，没有做任何改动。"_s),
             qPrintable(messages->texts().last()));
    QVERIFY(Database::isOpen());
    QCOMPARE(countRows(u"Select * From Room Where RoomName = 'A01'"_s), 1);
}

// The check of the chosen file used to read only the table list, so a backup
// with a damaged page replaced good data.
void MaintenanceTest::restoreRefusesADamagedBackup()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    addRoom(u"备份时的房间"_s, u"空闲"_s);
    addOpenConsumption(u"备份时的房间"_s, 5);
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(backup, &error), qPrintable(error));
    damageTable(backup, u"Cost"_s);
    addRoom(u"备份后的房间"_s, u"空闲"_s);
    const QByteArray before = contentOf(program->databaseFile());

    QSignalSpy ended(form.get(), &TFormSetting::programEndRequested);
    messages->answer({true});
    dialogs->answers = {backup};
    form->DataLoadExecute();
    QVERIFY2(messages->texts().last().startsWith(u"所选备份文件已损坏，没有做任何改动。\n"_s),
             qPrintable(messages->texts().last()));
    QCOMPARE(ended.count(), 0);
    QVERIFY(Database::isOpen());
    QCOMPARE(contentOf(program->databaseFile()), before);
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 2);
    QCOMPARE(QDir(BackupFolder()).entryList({u"恢复前备份*"_s}, QDir::Files), QStringList());
}

// A damaged current database is when a restore is needed most; its safety
// copy used to go through SQLite, which refused the damaged file.
void MaintenanceTest::restoreWithADamagedCurrentDatabase()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    addRoom(u"备份时的房间"_s, u"空闲"_s);
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(backup, &error), qPrintable(error));
    addOpenConsumption(u"备份时的房间"_s, 5);
    Database::close();
    damageTable(program->databaseFile(), u"Cost"_s);
    const QByteArray damaged = contentOf(program->databaseFile());
    QVERIFY2(Database::open(program->databaseFile(), &error), qPrintable(error)); // damage in the rows only
    QVERIFY(scalar(u"PRAGMA integrity_check"_s).toString() != u"ok"_s);

    QSignalSpy ended(form.get(), &TFormSetting::programEndRequested);
    messages->answer({true});
    dialogs->answers = {backup};
    form->DataLoadExecute();
    QCOMPARE(messages->texts().last(), u"恭喜您，数据库恢复成功，请重新启动软件"_s);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(countRows(u"Select * From Room Where RoomName = ?"_s, {u"备份时的房间"_s}), 1);
    QCOMPARE(countRows(u"Select * From Cost"_s), 0);
    // The damaged file was kept as it was, byte for byte.
    const QStringList kept = QDir(BackupFolder()).entryList({u"恢复前备份*.db"_s}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(contentOf(BackupFolder() + u'/' + kept.first()), damaged);
}

// The timer used to go on ticking on the tiles of the replaced database (in the
// success box and until the program ended) and marked restored rooms overtime.
void MaintenanceTest::restoreStopsTheTimerForGood()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    RecordingSoundPlayer ring;
    const QDateTime now = Clock::now();
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(5));
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(backup, &error), qPrintable(error));
    addRoom(u"备份后的房间"_s, u"空闲"_s);
    Database::close();
    TFormMain main(program->appDir());
    main.show();
    main.FirstShow();
    QVERIFY(main.Ready);

    messages->clear();
    messages->answer({true});
    dialogs->answers = {backup};
    main.settingForm()->DataLoadExecute();
    QCOMPARE(messages->texts().last(), u"恭喜您，数据库恢复成功，请重新启动软件"_s);
    clock->advance(60);
    main.Timer1Timer();
    main.Timer1Timer();
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"占用"_s);
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
    QVERIFY(ring.played.isEmpty());
}

// After a successful restore the main window closed but the settings window
// stayed open on the restored data: the program ended only when the operator
// closed it, and a later restore that was refused set the timer ticking again
// on the tiles of the replaced database.
void MaintenanceTest::restoreEndsTheProgramAtOnce()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    RecordingSoundPlayer ring;
    const QDateTime now = Clock::now();
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(5));
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(backup, &error), qPrintable(error));
    Database::close();
    TFormMain main(program->appDir());
    main.show();
    main.FirstShow();
    QVERIFY(main.Ready);

    messages->clear();
    messages->answer({true, true});
    const QString foreign = program->appDir() + u"notes.db"_s;
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    dialogs->answers = {backup, foreign};
    bool openAfterRestore = true;
    whenModal<TFormSetting>([&openAfterRestore](TFormSetting* setting) {
        setting->DataLoadExecute();
        openAfterRestore = setting->isVisible();
        if (openAfterRestore) {
            setting->DataLoadExecute(); // refused: the file is not a database
            setting->reject();
        }
    });
    main.ActionSettingExecute();
    QVERIFY(messages->texts().contains(u"恭喜您，数据库恢复成功，请重新启动软件"_s));
    QVERIFY(!openAfterRestore);
    QVERIFY(!main.isVisible());
    clock->advance(60);
    main.Timer1Timer();
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"占用"_s);
    QVERIFY(ring.played.isEmpty());
}

void MaintenanceTest::refusedRestoreLeavesTheTimerRunning()
{
    RecordingSoundPlayer ring;
    const QDateTime now = Clock::now();
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(5));
    Database::close();
    TFormMain main(program->appDir());
    main.show();
    main.FirstShow();
    QVERIFY(main.Ready);

    const QString foreign = program->appDir() + u"notes.db"_s;
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    messages->answer({true});
    dialogs->answers = {foreign};
    main.settingForm()->DataLoadExecute();
    // A server database refuses every restore before asking; a file refuses this one after its check.
    if (onPostgres())
        QCOMPARE(messages->texts().last(), RestoreRefusal());
    else
        QVERIFY(messages->texts().last().startsWith(u"所选文件不是本软件可以使用的数据库"_s));
    QVERIFY(main.isVisible());
    clock->advance(60);
    main.Timer1Timer();
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"超时"_s);
}

void MaintenanceTest::restoreAnsweredNoOrCancelled()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    QSignalSpy ended(form.get(), &TFormSetting::programEndRequested);
    form->DataLoadExecute(); // No
    QCOMPARE(messages->shown.back().title, u"恢复警告"_s);
    QVERIFY(dialogs->started.isEmpty());
    messages->answer({true});
    form->DataLoadExecute(); // the dialog cancelled
    QCOMPARE(dialogs->started, QStringList{program->appDir() + u"数据库备份"_s});
    QVERIFY(Database::isOpen());
    QCOMPARE(ended.count(), 0);
}

void MaintenanceTest::restorePutsTheBackupInPlace()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    addRoom(u"备份时的房间"_s, u"空闲"_s);
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(backup, &error), qPrintable(error));
    addRoom(u"备份后的房间"_s, u"空闲"_s);

    QSignalSpy ended(form.get(), &TFormSetting::programEndRequested);
    messages->answer({true});
    dialogs->answers = {backup};
    form->DataLoadExecute();
    QCOMPARE(messages->texts().last(), u"恭喜您，数据库恢复成功，请重新启动软件"_s);
    QCOMPARE(ended.count(), 1);
    QVERIFY(Database::isOpen());
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
    QCOMPARE(countRows(u"Select * From Room Where RoomName = ?"_s, {u"备份时的房间"_s}), 1);
    // The data replaced were kept in the backup folder first.
    const QStringList kept = QDir(BackupFolder()).entryList({u"恢复前备份*.db"_s}, QDir::Files);
    QCOMPARE(kept.size(), 1);
}

// A source in WAL mode with rows still in its -wal file passed the check
// (which read them through SQLite) and was then copied as the main file's
// bytes alone, so the rows the check had seen were lost.
void MaintenanceTest::restoreTakesAWalSourceWhole()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    addRoom(u"备份时的房间"_s, u"空闲"_s);
    QVERIFY(EnsureBackupFolder());
    const QString source = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(source, &error), qPrintable(error));
    {
        // Another program still has the file open: its last rows are in the -wal file only.
        QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"writer"_s);
        writer.setDatabaseName(source);
        QVERIFY(writer.open());
        QSqlQuery query(writer);
        QVERIFY(query.exec(u"PRAGMA journal_mode = WAL"_s));
        QVERIFY(query.exec(u"PRAGMA wal_autocheckpoint = 0"_s));
        query.prepare(u"Update Room Set RoomName = ? Where RoomName = ?"_s);
        query.addBindValue(u"日志中的房间"_s);
        query.addBindValue(u"备份时的房间"_s);
        QVERIFY(query.exec());
        QVERIFY(QFileInfo(source + u"-wal"_s).size() > 0);

        messages->answer({true});
        dialogs->answers = {source};
        form->DataLoadExecute();
        query.finish();
        writer.close();
    }
    QSqlDatabase::removeDatabase(u"writer"_s);
    QCOMPARE(messages->texts().last(), u"恭喜您，数据库恢复成功，请重新启动软件"_s);
    QCOMPARE(countRows(u"Select * From Room Where RoomName = ?"_s, {u"日志中的房间"_s}), 1);
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
    // The restored file is in the program's own journal mode: nothing of it lives beside it.
    QCOMPARE(scalarIn(program->databaseFile(), u"PRAGMA journal_mode"_s).toString(), u"delete"_s);
    QVERIFY(!QFile::exists(program->databaseFile() + u".restore.part"_s));
}

// A restore stopped after its copy was made left the copy beside the
// database; the next restore starts over instead of failing on it.
void MaintenanceTest::restoreOverwritesACopyLeftByAStoppedRestore()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    addRoom(u"备份时的房间"_s, u"空闲"_s);
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(backup, &error), qPrintable(error));
    const QString leftOver = program->databaseFile() + u".restore.part"_s;
    QVERIFY2(BackupDatabase(leftOver, &error), qPrintable(error));
    QFile journal(leftOver + u"-journal"_s);
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write("left by a stopped restore");
    journal.close();
    addRoom(u"备份后的房间"_s, u"空闲"_s);

    messages->answer({true});
    dialogs->answers = {backup};
    form->DataLoadExecute();
    QCOMPARE(messages->texts().last(), u"恭喜您，数据库恢复成功，请重新启动软件"_s);
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
    QVERIFY(!QFile::exists(leftOver));
    QVERIFY(!QFile::exists(leftOver + u"-journal"_s));
}

void MaintenanceTest::clearBookingsFreesOnlyBookedRooms()
{
    const int booked = addRoom(u"A"_s, u"预订"_s);
    const int occupied = addRoom(u"B"_s, u"占用"_s);
    QString error;
    insertRow(Database::connection(), u"Book"_s, {{u"BookRoom"_s, u"A"_s}}, &error);
    insertRow(Database::connection(), u"Book"_s, {{u"BookRoom"_s, u"B"_s}}, &error);
    QVERIFY(ClearBookings(&error));
    QCOMPARE(countRows(u"Select * From Book"_s), 1); // the reserved row stays
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {booked}).toString(), u"空闲"_s);
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {occupied}).toString(), u"占用"_s);
}

void MaintenanceTest::clearConsumptionKeepsBilledLines()
{
    const int occupied = addRoom(u"A"_s, u"占用"_s);
    ExecSql(SqlText(u"Update Room Set RoomOtherCost = 30"_s));
    QString error;
    insertRow(Database::connection(), u"Cost"_s, {{u"CostRoom"_s, u"A"_s}, {u"CostBill"_s, 0}}, &error);
    insertRow(Database::connection(), u"Cost"_s, {{u"CostRoom"_s, u"A"_s}, {u"CostBill"_s, 7}}, &error);
    // A failing statement changes nothing and reports no success.
    QVERIFY(addRefusingTrigger(Database::connection(), u"Stop"_s, u"Before Update On Room"_s, u"locked"_s));
    messages->answer({true});
    form->ClearConsumptionExecute();
    QCOMPARE(messages->texts().last(), u"SQL命令执行出错"_s);
    QVERIFY(!form->Changed);
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 1);
    QSqlQuery drop(Database::connection());
    QVERIFY(drop.exec(onPostgres() ? u"Drop Trigger Stop On Room"_s : u"Drop Trigger Stop"_s));
    QVERIFY(ClearOpenConsumption(&error));
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 0);
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 7"_s), 1);
    QCOMPARE(scalar(u"Select RoomOtherCost From Room Where RoomIndex = ?"_s, {occupied}).toDouble(), 0.0);
}

QTEST_MAIN(MaintenanceTest)
#include "MaintenanceTest.moc"
