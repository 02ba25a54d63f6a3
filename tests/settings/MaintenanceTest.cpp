#include "Clock.h"
#include "Database.h"
#include "DatabaseCreator.h"
#include "Globals.h"
#include "Maintenance.h"
#include "Query.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Backup, restore and the two clean-ups, through the settings window.
class MaintenanceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void backupTwiceOnOneDay();
    void restoreRefusesAForeignFile();
    void restoreAnsweredNoOrCancelled();
    void restorePutsTheBackupInPlace();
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

void MaintenanceTest::restoreRefusesAForeignFile()
{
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

void MaintenanceTest::restoreAnsweredNoOrCancelled()
{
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
    QSqlQuery trigger(Database::connection());
    QVERIFY(trigger.exec(u"Create Trigger Stop Before Update On Room Begin Select Raise(Abort, 'locked'); End"_s));
    messages->answer({true});
    form->ClearConsumptionExecute();
    QCOMPARE(messages->texts().last(), u"SQL命令执行出错"_s);
    QVERIFY(!form->Changed);
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 1);
    QVERIFY(trigger.exec(u"Drop Trigger Stop"_s));
    QVERIFY(ClearOpenConsumption(&error));
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 0"_s), 0);
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = 7"_s), 1);
    QCOMPARE(scalar(u"Select RoomOtherCost From Room Where RoomIndex = ?"_s, {occupied}).toDouble(), 0.0);
}

QTEST_MAIN(MaintenanceTest)
#include "MaintenanceTest.moc"
