/*
 * Checks that each settings action writes exactly one audit log row, as four "|"-separated fields.
 * A failed log write is checked to leave the data unchanged. Passwords never appear in the log,
 * and logins, backups and restores are recorded in order. Each test gets a fresh database from
 * init(), with the clock fixed at 2026-12-11 18:05 and the supervisor as the current user, so
 * every expected row carries that name and time. The cases() table drives two data-driven tests,
 * and the remaining tests trace single scenarios row by row.
 */
#include "AuditCheck.h"
#include "AutoBackup.h"
#include "CostEntries.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Login.h"
#include "Maintenance.h"
#include "OptionChanges.h"
#include "Parameters.h"
#include "Query.h"
#include "RowTexts.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "Users.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Users, clean-ups, backup, restore and logins in the log: one row each, no
// password in it, a clean-up that cannot log does not run, and a restore's row
// lands in the restored file while the replaced log stays in the safety copy.
class SettingsAuditTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachActionWritesOneRow_data();
    void eachActionWritesOneRow();
    void failedLogRowLeavesNoChange_data();
    void failedLogRowLeavesNoChange();
    void passwordsNeverReachTheLog();
    void loginsAndSwitches();
    void backupIsLoggedAfterTheCopy();
    void backupGoesAheadWhenTheLogIsFull();
    void restoreRowLandsInTheRestoredFile();
    void cleanUpsLeaveTheLogAlone();
    void optionStaysWhenItsRowCannotBeWritten();
    void confirmingTheSameOptionWritesNoRow();
    void automaticBackupIsLoggedAfterTheCopy();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<FakeClock> clock;
};

namespace {

// Index of the user made by prepareUser(); the user edit, rename and delete cases read it after
// their preparation step has run.
int user = 0;

void prepareUser()
{
    QString error;
    QCOMPARE(int(AddUser({u"小王"_s, u"pw-one"_s, u"经营报表"_s}, &error)), int(SaveUserOutcome::Saved));
    std::optional<UserRecord> found;
    QVERIFY(FindUser(u"小王"_s, &found, &error) && found);
    user = found->index;
}

// Inserts directly through the connection, so the row has no log entry of its own and only the
// action under test adds one.
void addRow(const QString& table, const Columns& columns)
{
    QString error;
    QVERIFY2(insertRow(Database::connection(), table, columns, &error) > 0, qPrintable(error));
}

void prepareBookings()
{
    addRoom(u"A01"_s, u"预订"_s);
    // Two bookings, so the expected clear-bookings row reports a count of 2.
    for (const QString& begin : {u"2026-12-12 18:00:00"_s, u"2026-12-13 18:00:00"_s})
        addRow(u"Book"_s, {{u"BookRoom"_s, u"A01"_s}, {u"BookBeginTime"_s, begin}, {u"BookEndTime"_s, begin}});
}

void prepareConsumption()
{
    addRoom(u"A01"_s, u"占用"_s);
    // Only the two rows with CostBill 0 are counted by the expected row: 8 + 5.5 = 13.50 over 2
    // entries. The row with bill 7 is left out.
    addRow(u"Cost"_s, {{u"CostBill"_s, 0}, {u"CostRoom"_s, u"A01"_s}, {u"CostReason"_s, u"可乐"_s}, {u"CostMoney"_s, 8}});
    addRow(u"Cost"_s, {{u"CostBill"_s, 0}, {u"CostRoom"_s, u"A01"_s}, {u"CostReason"_s, u"水"_s}, {u"CostMoney"_s, 5.5}});
    addRow(u"Cost"_s, {{u"CostBill"_s, 7}, {u"CostRoom"_s, u"A01"_s}, {u"CostReason"_s, u"水"_s}, {u"CostMoney"_s, 3}});
}

// Index of the cost item made by prepareItem(), used by the item edit and delete cases.
int item = 0;

void prepareItem()
{
    QString error;
    QCOMPARE(int(AddCostItem(u"可乐"_s, 5, &error)), int(SaveItemOutcome::Saved));
    std::optional<CostItem> found;
    QVERIFY(FindCostItem(u"可乐"_s, &found, &error) && found);
    item = found->index;
}

void prepareParameter()
{
    QString error;
    QCOMPARE(int(AddParameter(1, u"会员卡"_s, &error)), int(ParameterOutcome::Done));
}

bool saveOption(Setting setting, const QString& value)
{
    QString error;
    return SaveOption(setting, value, &error);
}

// Each case holds a name, a preparation step, an action returning success, and the expected row
// text. The list is a static built once, so the row index fetched in both data-driven tests points
// at the same case each time.
const QList<AuditCase>& cases()
{
    static const QList<AuditCase> all = {
        {"billing unit",
         [] {},
         [] { return saveOption(Setting::BillingUnit, QString::fromUtf16(option::UnitQuarter)); },
         u"修改设置|计费单位|计费单位：1小时|计费单位：15分钟"_s},
        {"grace minutes",
         [] {},
         [] { return saveOption(Setting::GraceMinutes, u"10"_s); },
         u"修改设置|免费分钟|免费分钟：0|免费分钟：10"_s},
        {"ticket printing",
         [] {},
         [] { return saveOption(Setting::TicketPrint, QString::fromUtf16(option::NoTicket)); },
         u"修改设置|小票打印|小票打印：结帐时打印小票|小票打印：结帐时不打印小票"_s},
        {"item add",
         [] {},
         [] {
             QString error;
             return AddCostItem(u"护具"_s, 12, &error) == SaveItemOutcome::Saved;
         },
         u"新增项目|护具||项目价格：12.00"_s},
        {"item edit",
         prepareItem,
         [] {
             QString error;
             return EditCostItem(item, u"雪碧"_s, 6, &error) == SaveItemOutcome::Saved;
         },
         u"修改项目|可乐|项目名称：可乐；项目价格：5.00|项目名称：雪碧；项目价格：6.00"_s},
        {"item price from the entry window",
         prepareItem,
         [] {
             QString error;
             return SaveCostItemPrice(u"可乐"_s, 5.5, &error);
         },
         u"修改项目|可乐|项目价格：5.00|项目价格：5.50"_s},
        {"item delete",
         prepareItem,
         [] {
             QString error;
             return DeleteCostItem(item, &error);
         },
         u"删除项目|可乐|项目价格：5.00|"_s},
        {"parameter add",
         [] {},
         [] {
             QString error;
             return AddParameter(4, u"张三"_s, &error) == ParameterOutcome::Done;
         },
         u"新增参数|客户名称列表||名称：张三"_s},
        {"parameter rename",
         prepareParameter,
         [] {
             QString error;
             return RenameParameter(1, u"会员卡"_s, u"年卡"_s, &error) == ParameterOutcome::Done;
         },
         u"修改参数|收入种类|名称：会员卡|名称：年卡"_s},
        {"parameter delete",
         prepareParameter,
         [] {
             QString error;
             return DeleteParameter(1, u"会员卡"_s, &error) == ParameterOutcome::Done;
         },
         u"删除参数|收入种类|名称：会员卡|"_s},
        {"user add",
         [] {},
         [] {
             QString error;
             return AddUser({u"小王"_s, u"pw-one"_s, u"经营报表"_s}, &error) == SaveUserOutcome::Saved;
         },
         u"新增用户|小王||权限范围：经营报表；登录密码：已设置"_s},
        {"user change",
         prepareUser,
         [] {
             QString error;
             // The password changes here, so the expected "after" field reports it as changed
             // without showing it.
             return EditUser(user, {u"小王"_s, u"pw-two"_s, u"经营报表，财务管理"_s}, &error) == SaveUserOutcome::Saved;
         },
         u"修改用户|小王|权限范围：经营报表；登录密码：已设置|权限范围：经营报表，财务管理；登录密码：已修改"_s},
        {"user rename keeping the password",
         prepareUser,
         [] {
             QString error;
             // std::nullopt leaves the password untouched, so only the name field appears in the
             // expected row.
             return EditUser(user, {u"王五"_s, std::nullopt, u"经营报表"_s}, &error) == SaveUserOutcome::Saved;
         },
         u"修改用户|小王|用户名称：小王|用户名称：王五"_s},
        {"user delete",
         prepareUser,
         [] {
             QString error;
             return DeleteUser(user, &error) == DeleteUserOutcome::Deleted;
         },
         u"删除用户|小王|权限范围：经营报表|"_s},
        {"clear bookings",
         prepareBookings,
         [] {
             QString error;
             return ClearBookings(&error);
         },
         u"清空预订|所有房间|预订记录：2条|"_s},
        {"clear consumption",
         prepareConsumption,
         [] {
             QString error;
             return ClearOpenConsumption(&error);
         },
         u"清空消费|所有房间|未结消费：2条；消费金额：13.50|"_s},
    };
    return all;
}

} // namespace

void SettingsAuditTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // This time, together with the user set below, is the "user time" pair that
    // eachActionWritesOneRow expects on every row.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(18, 5)));
    globals().CurrentUser = u"经营主管"_s;
}

void SettingsAuditTest::cleanup()
{
    // The globals outlive the test object, so they are cleared here to keep one test's login from
    // reaching the next.
    globals().CurrentUser.clear();
    globals().CurrentRights.clear();
    clock.reset();
    program.reset();
}

void SettingsAuditTest::eachActionWritesOneRow_data()
{
    addAuditCaseRows(cases());
}

void SettingsAuditTest::eachActionWritesOneRow()
{
    QFETCH(int, index);
    checkWritesOneRow(cases()[index], u"经营主管 2026-12-11 18:05:00"_s);
}

void SettingsAuditTest::failedLogRowLeavesNoChange_data()
{
    addAuditCaseRows(cases());
}

void SettingsAuditTest::failedLogRowLeavesNoChange()
{
    QFETCH(int, index);
    checkFailedLogLeavesNoChange(cases()[index]);
}

void SettingsAuditTest::passwordsNeverReachTheLog()
{
    prepareUser();
    QString error;
    // This gives three rows in all: the add from prepareUser(), this edit with a new password, and
    // the next edit.
    QCOMPARE(int(EditUser(user, {u"小王"_s, u"pw-two"_s, u"经营报表"_s}, &error)), int(SaveUserOutcome::Saved));
    // An empty QString, unlike std::nullopt, clears the stored key, so the last row reads set to
    // unset.
    QCOMPARE(int(EditUser(user, {u"小王"_s, QString(), u"经营报表"_s}, &error)), int(SaveUserOutcome::Saved));
    const QString key = scalar(u"Select PowerKey From Power Where PowerIndex = ?"_s, {user}).toString();
    QCOMPARE(key, QString()); // the last edit cleared it
    QCOMPARE(auditRows().size(), 3);
    const QString log = auditRows().join(u'\n');
    // Both test passwords start with "pw-", so any leak of either one would match here.
    QVERIFY2(!log.contains(u"pw-"_s), qPrintable(log));
    QCOMPARE(auditRows().last(), u"修改用户|小王|登录密码：已设置|登录密码：未设置"_s);
}

void SettingsAuditTest::loginsAndSwitches()
{
    // With no user logged in, the first RecordLogin is recorded as a plain login rather than a
    // switch.
    globals().CurrentUser.clear();
    QString error;
    QVERIFY2(RecordLogin(u"经营主管"_s, u"经营报表，财务管理，参数设置"_s, &error), qPrintable(error));
    // Moves the clock 60 s forward, to 18:06. The failed attempt and the switch share that time,
    // while the first login keeps 18:05.
    clock->advance(60);
    QVERIFY(RecordFailedLogin(u"小王"_s, &error));
    QVERIFY(RecordLogin(u"小王"_s, u"经营报表"_s, &error));
    QCOMPARE(globals().CurrentUser, u"小王"_s);
    QCOMPARE(globals().CurrentRights, u"经营报表"_s);
    QCOMPARE(auditRows(), (QStringList{u"登录|经营主管||"_s, u"登录失败|小王||"_s, u"切换用户|小王|经营主管|小王"_s}));
    // A failed attempt is filed under whoever was logged in at the desk.
    QCOMPARE(rowTexts(u"Select AuditUser, AuditTime From AuditLog Order By AuditIndex"_s, {}, u" "_s),
             (QStringList{u"经营主管 2026-12-11 18:05:00"_s, u"经营主管 2026-12-11 18:06:00"_s,
                          u"小王 2026-12-11 18:06:00"_s}));
}

void SettingsAuditTest::backupIsLoggedAfterTheCopy()
{
    QVERIFY(EnsureBackupFolder());
    const QString target = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    QVERIFY2(BackupDatabase(target, &error), qPrintable(error));
    // A fully successful backup leaves the error text empty; the next test relies on the same text
    // to carry a log failure.
    QCOMPARE(error, QString());
    // The row holds the file name and the target path in native separators; its "before" field
    // stays empty.
    QCOMPARE(auditRows(), QStringList{u"备份数据|锐滑晶轮20261211.db||"_s + QDir::toNativeSeparators(target)});
}

void SettingsAuditTest::backupGoesAheadWhenTheLogIsFull()
{
    // A database that cannot take a row is when a backup matters most.
    blockAuditLog();
    QVERIFY(EnsureBackupFolder());
    const QString target = BackupFolder() + u"/锐滑晶轮20261211.db"_s;
    QString error;
    // The copy still succeeds and returns true, while the error text reports why its row could not
    // be written.
    QVERIFY(BackupDatabase(target, &error));
    QVERIFY2(error.contains(u"log full"_s), qPrintable(error));
    QVERIFY(QFileInfo::exists(target));
}

void SettingsAuditTest::restoreRowLandsInTheRestoredFile()
{
    if (onPostgres())
        QSKIP("restoring puts a SQLite file in place; a server database refuses it (ServerBackupTest)");
    // This user's add row is written before the copy, so the restored log starts with it.
    prepareUser(); // in the backup's log
    QVERIFY(EnsureBackupFolder());
    const QString backup = BackupFolder() + u"/锐滑晶轮20261210.db"_s;
    QString error;
    QVERIFY(BackupDatabase(backup, &error));
    // 18:05 plus 3600 s plus the 60 s below gives 19:06:00, hence the safety copy's name suffix
    // 20261211190600.
    clock->advance(3600);
    QCOMPARE(int(DeleteUser(user, &error)), int(DeleteUserOutcome::Deleted)); // only the safety copy keeps it
    const QStringList replaced = auditRows();
    // The three rows are the user add, the backup row written after its copy, and this delete.
    QCOMPARE(replaced.size(), 3);

    clock->advance(60);
    QCOMPARE(int(RestoreDatabase(backup, &error)), int(RestoreOutcome::Done));
    QVERIFY(Database::isOpen());
    // The backup's own row was written after its copy, so the copy does not hold it.
    QCOMPARE(auditRows(),
             (QStringList{u"新增用户|小王||权限范围：经营报表；登录密码：已设置"_s,
                          u"恢复数据|锐滑晶轮20261210.db|恢复前备份：恢复前备份20261211190600.db|"_s
                              + QDir::toNativeSeparators(backup)}));
    // The restore row is filed under the user and time current at the restore, not those stored in
    // the backup.
    QCOMPARE(scalar(u"Select AuditUser || ' ' || AuditTime From AuditLog Where AuditAction = '恢复数据'"_s).toString(),
             u"经营主管 2026-12-11 19:06:00"_s);

    // The safety copy holds the log as it was before the restore.
    Database::close();
    // Reopening the safety copy shows the log exactly as it stood just before the restore.
    QVERIFY(Database::open(BackupFolder() + u"/恢复前备份20261211190600.db"_s, &error));
    QCOMPARE(auditRows(), replaced);
    QCOMPARE(replaced.last(), u"删除用户|小王|权限范围：经营报表|"_s);
}

void SettingsAuditTest::cleanUpsLeaveTheLogAlone()
{
    prepareUser();
    prepareBookings();
    QString error;
    // Bookings exist here but no open consumption, yet the row count below shows both clear-ups
    // still write a row.
    QVERIFY(ClearBookings(&error));
    QVERIFY(ClearOpenConsumption(&error));
    QCOMPARE(auditRows().size(), 3);
    // The first row is still the user add, so the clear-ups append to the log and never empty it.
    QCOMPARE(auditRows().first(), u"新增用户|小王||权限范围：经营报表；登录密码：已设置"_s);
}

void SettingsAuditTest::optionStaysWhenItsRowCannotBeWritten()
{
    blockAuditLog();
    QString error;
    // When the log cannot take the row, SaveOption fails and the stored value keeps its default
    // hour unit.
    QVERIFY(!SaveOption(Setting::BillingUnit, QString::fromUtf16(option::UnitQuarter), &error));
    QVERIFY2(error.contains(u"log full"_s), qPrintable(error));
    QCOMPARE(readSetting(Setting::BillingUnit), QString::fromUtf16(option::UnitHour));
}

void SettingsAuditTest::confirmingTheSameOptionWritesNoRow()
{
    QString error;
    // Zero is already the stored grace value, as the grace case's "before" field shows, so saving
    // it again changes nothing and logs nothing.
    QVERIFY(SaveOption(Setting::GraceMinutes, u"0"_s, &error));
    QCOMPARE(readSetting(Setting::GraceMinutes), u"0"_s);
    QCOMPARE(auditRows(), QStringList());
}

void SettingsAuditTest::automaticBackupIsLoggedAfterTheCopy()
{
    QString error;
    QVERIFY2(WriteAutoBackup(QDateTime(QDate(2026, 12, 11), QTime(18, 5)), ServerAutoBackupTimeLimitMs, &error),
             qPrintable(error));
    // The file name takes its stamp from the time passed in, 18:05:00, not from the clock.
    const QString written = AutoBackupFolder() + u"/自动备份20261211180500.db"_s;
    QVERIFY(QFileInfo::exists(written));
    QCOMPARE(auditRows(), QStringList{u"自动备份|自动备份20261211180500.db||"_s + QDir::toNativeSeparators(written)});
}

QTEST_GUILESS_MAIN(SettingsAuditTest)
#include "SettingsAuditTest.moc"
