#include "Database.h"
#include "DatabaseRows.h"
#include "Maintenance.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "TestProgram.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

const QString serverRestoreText =
    u"数据库服务器模式下不能在程序内恢复备份。请在所有前台退出后，用 glidewarden --copy-database 备份文件 "
    u"postgres:连接串 复制到一个新的空数据库，再把各前台的连接改到该数据库。"_s;

QList<QVariantList> auditRows(QSqlDatabase db)
{
    for (const Schema::Table& table : Schema::tables()) {
        if (QString::fromUtf16(table.name) == u"AuditLog"_s)
            return rowsOf(db, table);
    }
    return {};
}

} // namespace

// Backup and restore from the settings window on either engine: one backup
// format (a database file) for both, and no restore inside the program while
// other desks work on a server.
class ServerBackupTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void backupIsADatabaseFileTheProgramOpens();
    void restoreOnAServerIsRefusedBeforeAnything();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ScriptedFileDialogs> dialogs;
    std::unique_ptr<TFormSetting> form;
};

void ServerBackupTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase(true);
    messages = std::make_unique<ScriptedMessages>();
    dialogs = std::make_unique<ScriptedFileDialogs>();
    form = std::make_unique<TFormSetting>();
    form->show();
}

void ServerBackupTest::cleanup()
{
    form.reset();
    dialogs.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

// Taken twice on one day, the backup is replaced whole; it holds every row
// the database held and opens as the program's database.
void ServerBackupTest::backupIsADatabaseFileTheProgramOpens()
{
    const QString target = program->appDir() + u"数据库备份/锐滑晶轮20261211.db"_s;
    dialogs->answers = {target};
    form->DataSaveExecute();
    addRoom(u"第二次之前"_s, u"空闲"_s);
    dialogs->answers = {target};
    form->DataSaveExecute();
    QCOMPARE(messages->texts(), (QStringList{u"恭喜您，数据库备份成功"_s, u"恭喜您，数据库备份成功"_s}));
    QCOMPARE(QDir(program->appDir() + u"数据库备份"_s).entryList(QDir::Files),
             QStringList{u"锐滑晶轮20261211.db"_s});
    {
        FileLook copy(target);
        // The backup's own row is written after the copy is taken.
        compareDatabases(Database::connection(), copy.database(), {u"AuditLog"_s});
        if (QTest::currentTestFailed())
            return;
        const QList<QVariantList> live = auditRows(Database::connection());
        const QList<QVariantList> copied = auditRows(copy.database());
        QCOMPARE(copied, live.mid(0, live.size() - 1));
        QCOMPARE(live.last().value(3).toString(), u"备份数据"_s);
    }
    const int rooms = scalar(u"Select Count(*) From Room"_s).toInt();
    QString error;
    QVERIFY2(Database::open(target, &error), qPrintable(error));
    QCOMPARE(scalar(u"Select Count(*) From Room"_s).toInt(), rooms);
    QCOMPARE(scalar(u"Select Count(*) From Room Where RoomName = ?"_s, {u"第二次之前"_s}).toInt(), 1);
}

void ServerBackupTest::restoreOnAServerIsRefusedBeforeAnything()
{
    if (!onPostgres()) {
        // A file of its own can be restored here, after the warning.
        QCOMPARE(RestoreRefusal(), QString());
        form->DataLoadExecute(); // No
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.first().title, u"恢复警告"_s);
        return;
    }
    QCOMPARE(RestoreRefusal(), serverRestoreText);
    form->DataLoadExecute();
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown.first().kind, u"information"_s);
    QCOMPARE(messages->shown.first().text, serverRestoreText);
    QVERIFY(dialogs->started.isEmpty());

    // Asked directly, it changes nothing either.
    const QString backup = program->appDir() + u"backup.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(backup, &error), qPrintable(error));
    const int rooms = scalar(u"Select Count(*) From Room"_s).toInt();
    addRoom(u"恢复前的房间"_s, u"空闲"_s);
    QCOMPARE(RestoreDatabase(backup, &error), RestoreOutcome::Refused);
    QCOMPARE(error, serverRestoreText);
    QVERIFY(Database::isOpen());
    QCOMPARE(scalar(u"Select Count(*) From Room"_s).toInt(), rooms + 1);
}

QTEST_MAIN(ServerBackupTest)
#include "ServerBackupTest.moc"
