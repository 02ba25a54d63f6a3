/*
 * Checks that every write function of the rules library leaves exactly one new AuditLog row
 * carrying its action, and that every table of the schema is changed by some listed function or is
 * named as unlogged. Each WriteCase has four parts: a prepare step that builds the rows the write
 * needs, the write itself (returning success), the expected action and the tables it must change.
 * init gives every row a fresh database, a FakeClock, a current user and one bank account.
 * eachWriteLeavesItsOneRow snapshots the log and every table around act(), and
 * everyTableHasALoggedWriter compares the cases' tables plus unloggedTables with the schema. The
 * helpers share file-scope variables: init sets bank, the prepare helpers set room and key, and
 * the act lambdas read them when they run.
 */
#include "Accounts.h"
#include "AuditCheck.h"
#include "AutoBackup.h"
#include "BillRecords.h"
#include "Bookings.h"
#include "Checkout.h"
#include "Clock.h"
#include "CostEntries.h"
#include "Database.h"
#include "Desk.h"
#include "Globals.h"
#include "Login.h"
#include "Maintenance.h"
#include "MoneyRecords.h"
#include "OptionChanges.h"
#include "Parameters.h"
#include "Query.h"
#include "Receivables.h"
#include "RoomCatalogue.h"
#include "RoomTasks.h"
#include "Schema.h"
#include "ScriptedMessages.h"
#include "ShiftClose.h"
#include "TestProgram.h"
#include "Transfer.h"
#include "Users.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Every function of the rules library that changes the database, run once:
// each leaves exactly one new log row with its action, written with the
// change. The table below is the contract: a new write function goes into it
// with the row it must leave (or, when it changes nothing an operator did,
// into `unloggedWrites` with the reason), and a new table must be written by
// some listed function before this test passes.
class AuditCoverageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachWriteLeavesItsOneRow_data();
    void eachWriteLeavesItsOneRow();
    void everyTableHasALoggedWriter();

private:
    std::unique_ptr<TestProgram> program;
    // Set in init to 22:00 of the cases' day; cleanup drops it before the program.
    std::unique_ptr<FakeClock> clock;
};

namespace {

struct WriteCase {
    const char* function; // as its rule header names it
    // Runs before the snapshots. A QVERIFY failing inside it returns only from the helper, so the
    // test checks currentTestFailed afterwards.
    std::function<void()> prepare;
    // Returns whether the write succeeded; the write's message goes into the shared error string.
    std::function<bool()> act;
    QString action;     // AuditAction of its one row
    QStringList tables; // the tables it changes (at least these)
};

// ten and noon are the start and end used for the running room and, one day later, for bookings.
const QDate today(2026, 12, 11);
const QDateTime ten(today, QTime(10, 0));
const QDateTime noon(today, QTime(12, 0));

int bank = 0; // account 工行
int room = 0; // room A01
int key = 0;  // the record the case works on

void running()
{
    // Room A01 is occupied and charged by time from ten to noon.
    room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, ten, noon);
}

void idle()
{
    room = addRoom(u"A01"_s, u"空闲"_s);
}

void openCost()
{
    // One cost of 8 is added to the running room, and key becomes that cost's index.
    running();
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 8, QString()}, &error));
    key = scalar(u"Select Max(CostIndex) From Cost"_s).toInt();
}

void bill()
{
    openCost();
    // Checks the room out at noon with amounts 40, 8 and 48, where 48 is 40 plus 8 and 8 matches
    // the cost added. key becomes the new bill's index.
    const CheckoutResult done = RunCheckout(room, {40, 8, 48}, noon);
    QCOMPARE(int(done.status), int(CheckoutResult::Status::Done));
    key = done.billIndex;
}

void booking()
{
    idle();
    QString error;
    QVERIFY(AddBooking(room, {0, u"A01"_s, ten.addDays(1), noon.addDays(1), u"2:00:00"_s, QString()}, &error));
    key = scalar(u"Select Max(BookIndex) From Book"_s).toInt();
}

MoneyRecordInput income(const QString& serial)
{
    return {serial, u"工行"_s, u"张三"_s, today, u"会员卡"_s, u"100"_s, u"现金"_s, u"收据"_s, QString(), QString()};
}

void moneyRecord()
{
    // IncomeKind with link 0 saves an income record tied to no receivable.
    const MoneyRecordResult added = AddMoneyRecord(income(u"SR26121101"_s), QString::fromUtf16(IncomeKind), 0, today);
    QCOMPARE(int(added.status), int(MoneyRecordResult::Status::Saved));
    key = added.index;
}

GetPayInput owed(const QString& amount)
{
    return {today, u"张三"_s, amount, u"会员卡"_s, QString(), QString()};
}

void paidReceivable()
{
    // A new receivable of 500 is saved, then an income record is linked to it through key, so the
    // receivable has money against it.
    key = SaveGetPay(UnsavedGetPay, QString::fromUtf16(ReceivableKind), owed(u"500"_s)).index;
    QVERIFY(key > 1);
    QCOMPARE(int(AddMoneyRecord(income(u"SR26121101"_s), QString::fromUtf16(IncomeKind), key, today).status),
             int(MoneyRecordResult::Status::Saved));
}

void user()
{
    QString error;
    // Adds user 小王; key becomes the highest PowerIndex.
    QCOMPARE(int(AddUser({u"小王"_s, u"pw"_s, u"经营报表"_s}, &error)), int(SaveUserOutcome::Saved));
    key = scalar(u"Select Max(PowerIndex) From Power"_s).toInt();
}

void costItem()
{
    QString error;
    QCOMPARE(int(AddCostItem(u"可乐"_s, 5, &error)), int(SaveItemOutcome::Saved));
    key = scalar(u"Select Max(CostReasonIndex) From CostReason"_s).toInt();
}

void parameter()
{
    QString error;
    // Parameter 4 named 张三, which the rename and delete cases then work on.
    QCOMPARE(int(AddParameter(4, u"张三"_s, &error)), int(ParameterOutcome::Done));
}

// Turns a WriteOutcome into the bool that act() must return.
bool done(WriteOutcome outcome)
{
    return outcome == WriteOutcome::Done;
}

QString error; // the cases' error box; only the outcome is checked

const QList<WriteCase>& cases()
{
    // Built once, on the first call. The data function and the test both index this list, so its
    // order is the rows' order. The act lambdas read room and key only when they run, after their
    // prepare step.
    static const QList<WriteCase> all = {
        // finance/Accounts.h
        {"AddAccount", [] {},
         [] { return AddAccount({u"农行"_s, account::Bank, 10, QString()}, &error) == SaveAccountOutcome::Saved; },
         u"新增帐户"_s, {u"Account"_s}},
        {"EditAccount", [] {},
         [] { return EditAccount(bank, u"工行"_s, {u"工行"_s, account::Bank, 99, QString()}, &error) == SaveAccountOutcome::Saved; },
         u"修改帐户"_s, {u"Account"_s}},
        {"DeleteAccount", paidReceivable,
         [] { return DeleteAccount(bank, u"工行"_s, &error) == DeleteAccountOutcome::Deleted; },
         u"删除帐户"_s, {u"Account"_s, u"MoneyTable"_s, u"GetPay"_s}},
        // finance/MoneyRecords.h
        {"AddMoneyRecord", [] {},
         [] { return AddMoneyRecord(income(u"SR26121101"_s), QString::fromUtf16(IncomeKind), 0, today).status == MoneyRecordResult::Status::Saved; },
         u"新增收支"_s, {u"MoneyTable"_s}},
        {"EditMoneyRecord", moneyRecord,
         [] {
             MoneyRecordInput changed = income(u"SR26121101"_s);
             changed.amountText = u"120"_s;
             return EditMoneyRecord(key, changed).status == MoneyRecordResult::Status::Saved;
         },
         u"修改收支"_s, {u"MoneyTable"_s}},
        {"DeleteMoneyRecord", moneyRecord,
         [] { return DeleteMoneyRecord(key, &error) == DeleteMoneyOutcome::Deleted; },
         u"删除收支"_s, {u"MoneyTable"_s}},
        // finance/Transfer.h
        {"RunTransfer", moneyRecord,
         [] { return RunTransfer({u"工行"_s, u"现金"_s, u"50"_s, today, QString()}, today, false).status == TransferResult::Status::Saved; },
         u"转帐"_s, {u"MoneyTable"_s}},
        // finance/Receivables.h
        {"SaveGetPay (new)", [] {},
         [] { return SaveGetPay(UnsavedGetPay, QString::fromUtf16(ReceivableKind), owed(u"500"_s)).status == GetPayResult::Status::Saved; },
         u"新增应收"_s, {u"GetPay"_s}},
        {"SaveGetPay (edit)", paidReceivable,
         [] { return SaveGetPay(key, QString::fromUtf16(ReceivableKind), owed(u"600"_s)).status == GetPayResult::Status::Saved; },
         u"修改应收"_s, {u"GetPay"_s}},
        {"DeleteGetPay", paidReceivable,
         [] {
             bool moneyDeleted = false;
             // This case passes true and expects MoneyTable to change along with GetPay.
             return DeleteGetPay(key, QString::fromUtf16(ReceivableKind), true, &moneyDeleted, &error) == DeleteGetPayOutcome::Deleted;
         },
         u"删除应收"_s, {u"GetPay"_s, u"MoneyTable"_s}},
        {"DiscardUnconfirmedGetPay", paidReceivable,
         [] {
             bool moneyDeleted = false;
             // This case counts only when the linked money record was deleted too.
             return DiscardUnconfirmedGetPay(key, &moneyDeleted, &error) && moneyDeleted;
         },
         u"取消新增应收"_s, {u"GetPay"_s, u"MoneyTable"_s}},
        // floor/RoomTasks.h
        {"BeginTask (start)", idle,
         [] { return done(BeginTask(room, {u"王先生"_s, ten, noon, 0, QString()}, &error)); },
         u"开始计时"_s, {u"Room"_s}},
        {"BeginTask (adjust)", running,
         [] { return done(BeginTask(room, {QString(), ten, noon.addSecs(3600), 0, QString()}, &error)); },
         u"调整计时"_s, {u"Room"_s}},
        {"EndTask", running, [] { return done(EndTask(room, &error)); }, u"取消任务"_s, {u"Room"_s}},
        // floor/Checkout.h
        {"RunCheckout", openCost,
         [] { return RunCheckout(room, {40, 8, 48}, noon).status == CheckoutResult::Status::Done; },
         u"结帐"_s, {u"Room"_s, u"Bill"_s, u"MoneyTable"_s, u"Cost"_s}},
        // floor/BillRecords.h
        {"SaveBill", bill,
         [] {
             std::optional<BillRecord> stored;
             // The bill is loaded, its customer name is changed and it is saved back under the
             // same index.
             LoadBill(key, &stored, &error);
             stored->roomUser = u"李女士"_s;
             return done(SaveBill(key, *stored, &error));
         },
         u"修改帐单"_s, {u"Bill"_s}},
        {"StoreBillAmounts", bill, [] { return done(StoreBillAmounts(key, 8, 30, &error)); }, u"修改帐单"_s, {u"Bill"_s}},
        // floor/CostEntries.h
        {"AddCost", running, [] { return AddCost({0, 0, u"A01"_s, u"雪碧"_s, 6, QString()}, &error); }, u"新增消费"_s, {u"Cost"_s}},
        {"AddRoomCost", running,
         [] {
             std::optional<RoomRecord> stored;
             LoadRoom(room, &stored, &error);
             // AddRoomCost takes the room's state as it was just loaded, through SeenRoom::of.
             return done(AddRoomCost(room, SeenRoom::of(*stored), {0, 0, u"A01"_s, u"雪碧"_s, 6, QString()}, &error));
         },
         u"新增消费"_s, {u"Cost"_s}},
        {"EditCost", openCost, [] { return done(EditCost(key, {0, 0, u"A01"_s, u"可乐"_s, 9, QString()}, &error)); }, u"修改消费"_s, {u"Cost"_s}},
        {"DeleteCost", openCost, [] { return done(DeleteCost(key, &error)); }, u"删除消费"_s, {u"Cost"_s}},
        {"DeleteCost (on a bill)", bill,
         [] { return done(DeleteCost(scalar(u"Select Max(CostIndex) From Cost"_s).toInt(), key, &error)); },
         u"删除帐单明细"_s, {u"Cost"_s}},
        {"SaveCostItemPrice", [] {}, [] { return SaveCostItemPrice(u"可乐"_s, 5, &error); }, u"新增项目"_s, {u"CostReason"_s}},
        {"AddCostItem", [] {}, [] { return AddCostItem(u"可乐"_s, 5, &error) == SaveItemOutcome::Saved; }, u"新增项目"_s, {u"CostReason"_s}},
        {"EditCostItem", costItem, [] { return EditCostItem(key, u"可乐"_s, 6, &error) == SaveItemOutcome::Saved; }, u"修改项目"_s, {u"CostReason"_s}},
        {"DeleteCostItem", costItem, [] { return DeleteCostItem(key, &error); }, u"删除项目"_s, {u"CostReason"_s}},
        // floor/Bookings.h
        {"AddBooking", idle,
         [] { return AddBooking(room, {0, u"A01"_s, ten.addDays(1), noon.addDays(1), u"2:00:00"_s, QString()}, &error); },
         u"新增预订"_s, {u"Book"_s, u"Room"_s}},
        {"EditBooking", booking,
         [] { return done(EditBooking(key, {0, u"A01"_s, ten.addDays(1), noon.addDays(2), u"26:00:00"_s, QString()}, &error)); },
         u"修改预订"_s, {u"Book"_s}},
        {"DeleteBooking", booking, [] { return done(DeleteBooking(room, key, &error)); }, u"删除预订"_s, {u"Book"_s, u"Room"_s}},
        // floor/RoomCatalogue.h
        {"AddRoom", [] {}, [] { return AddRoom({u"B01"_s, u"计次收费"_s, 15, QString()}, &error) == SaveRoomOutcome::Saved; }, u"新增房间"_s, {u"Room"_s}},
        {"EditRoom", idle, [] { return EditRoom(room, {u"A01"_s, u"计时收费"_s, 30, QString()}, &error) == SaveRoomOutcome::Saved; }, u"修改房间"_s, {u"Room"_s}},
        {"DeleteRoom", idle, [] { return done(DeleteRoom(room, &error)); }, u"删除房间"_s, {u"Room"_s}},
        // floor/ShiftClose.h
        {"RunShiftClose", bill,
         [] {
             ShiftCloseInput input;
             // The figures are loaded for the current desk at the fake clock's time; if they
             // cannot be loaded, the case fails.
             const auto figures = LoadShiftFigures(Database::connection(), CurrentDesk(), Clock::now(), &error);
             if (!figures)
                 return false;
             input.figures = *figures;
             input.user = u"前台收银"_s;
             input.floatText = u"0"_s;
             return RunShiftClose(input).status == ShiftCloseResult::Status::Closed;
         },
         u"交班结算"_s, {u"ShiftClose"_s}},
        // settings/Users.h
        {"AddUser", [] {}, [] { return AddUser({u"小王"_s, u"pw"_s, u"经营报表"_s}, &error) == SaveUserOutcome::Saved; }, u"新增用户"_s, {u"Power"_s}},
        {"EditUser", user, [] { return EditUser(key, {u"小王"_s, std::nullopt, u"财务管理"_s}, &error) == SaveUserOutcome::Saved; }, u"修改用户"_s, {u"Power"_s}},
        {"DeleteUser", user, [] { return DeleteUser(key, &error) == DeleteUserOutcome::Deleted; }, u"删除用户"_s, {u"Power"_s}},
        // settings/Parameters.h
        {"AddParameter", [] {}, [] { return AddParameter(5, u"李四"_s, &error) == ParameterOutcome::Done; }, u"新增参数"_s, {u"Parameter"_s}},
        {"RenameParameter", parameter, [] { return RenameParameter(4, u"张三"_s, u"张三丰"_s, &error) == ParameterOutcome::Done; }, u"修改参数"_s, {u"Parameter"_s}},
        {"DeleteParameter", parameter, [] { return DeleteParameter(4, u"张三"_s, &error) == ParameterOutcome::Done; }, u"删除参数"_s, {u"Parameter"_s}},
        // settings/Maintenance.h
        {"ClearBookings", booking, [] { return ClearBookings(&error); }, u"清空预订"_s, {u"Book"_s, u"Room"_s}},
        {"ClearOpenConsumption", openCost, [] { return ClearOpenConsumption(&error); }, u"清空消费"_s, {u"Cost"_s}},
        {"BackupDatabase", [] { QVERIFY(EnsureBackupFolder()); },
         [] { return BackupDatabase(BackupFolder() + u"/锐滑晶轮20261211.db"_s, &error) && error.isEmpty(); },
         u"备份数据"_s, {}},
        // settings/AutoBackup.h (RunStartBackup and RunExitBackup copy through it)
        {"WriteAutoBackup", [] {}, [] { return WriteAutoBackup(noon, ServerAutoBackupTimeLimitMs, &error); }, u"自动备份"_s, {}},
        // settings/OptionChanges.h
        {"SaveOption", [] {}, [] { return SaveOption(Setting::GraceMinutes, u"5"_s, &error); }, u"修改设置"_s, {}},
        // settings/Login.h
        {"RecordLogin", [] {}, [] { return RecordLogin(u"经营主管"_s, u"经营报表"_s, &error); }, u"切换用户"_s, {}},
        {"RecordFailedLogin", [] {}, [] { return RecordFailedLogin(u"小王"_s, &error); }, u"登录失败"_s, {}},
    };
    return all;
}

// Write functions that leave no row, and why. Listed so that the table above
// and this list together name every write function of the rules library.
[[maybe_unused]] const char* const unloggedWrites[] = {
    "HoldAccount",               // locks the account's row; changes nothing
    "WriteDailySummary",         // fills the printout's scratch table PrintDay
    "WriteMonthSummary",         // fills the printout's scratch table PrintTable
    "RestoreDatabase",           // replaces the whole file; its row: SettingsAuditTest
    "RecordSharedAutoBackupDay", // bookkeeping of WriteAutoBackup on a server
    "ReportAutoBackupFailure",   // writes a row itself ("自动备份失败"), changes nothing
    "HashPlainPasswords",        // the upgrade's change of how passwords are stored
    "ShiftDemo, DemoData, DemoAuditLog, DatabaseCreator, SchemaUpgrade, DatabaseCopy", // whole databases
};

// Tables no operator action changes directly: the log itself, the printouts'
// scratch tables and the month sums the database keeps from MoneyTable.
const QSet<QString> unloggedTables{u"AuditLog"_s, u"PrintTable"_s, u"PrintDay"_s, u"MoneyMonth"_s};

} // namespace

void AuditCoverageTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(22, 0)));
    // Every case runs as 小李; cleanup clears the user again.
    globals().CurrentUser = u"小李"_s;
    // Every row starts with the account 工行 at 0, and its index is kept in bank for EditAccount and
    // DeleteAccount.
    QCOMPARE(int(AddAccount({u"工行"_s, account::Bank, 0, {}}, &error)), int(SaveAccountOutcome::Saved));
    std::optional<AccountRecord> found;
    QVERIFY(FindAccount(u"工行"_s, &found, &error) && found);
    bank = found->index;
}

void AuditCoverageTest::cleanup()
{
    globals().CurrentUser.clear();
    clock.reset();
    program.reset();
}

void AuditCoverageTest::eachWriteLeavesItsOneRow_data()
{
    QTest::addColumn<int>("index");
    // Each row is named after its write function.
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].function) << i;
}

void AuditCoverageTest::eachWriteLeavesItsOneRow()
{
    QFETCH(int, index);
    const WriteCase& c = cases()[index];
    c.prepare();
    // The prepare step failed, and its failure has already been reported.
    if (QTest::currentTestFailed())
        return;
    // The snapshots are taken after preparing, so only what act() changes is compared.
    const QStringList before = auditRows();
    const QMap<QString, QString> tablesBefore = tableSnapshots();
    // Cleared so that a failure message comes from this act alone.
    error.clear();
    QVERIFY2(c.act(), qPrintable(error));
    const QStringList after = auditRows();
    QCOMPARE(after.size(), before.size() + 1);
    // Earlier rows are untouched and the one new row is appended after them.
    QCOMPARE(after.mid(0, before.size()), before);
    // A row's action is its first '|'-separated field.
    QCOMPARE(after.last().section(u'|', 0, 0), c.action);
    const QStringList changed = changedTables(tablesBefore);
    // Each listed table must be among the changed ones; other tables may change as well.
    for (const QString& table : c.tables)
        QVERIFY2(changed.contains(table), qPrintable(table + u" unchanged; changed: "_s + changed.join(u", "_s)));
}

void AuditCoverageTest::everyTableHasALoggedWriter()
{
    // A new table is changed by a new write function, which belongs in the table.
    QSet<QString> written;
    // The union of every case's tables.
    for (const WriteCase& c : cases())
        written.unite(QSet<QString>(c.tables.begin(), c.tables.end()));
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        // Every table of the schema must be either written by some case or listed in
        // unloggedTables.
        QVERIFY2(written.contains(name) || unloggedTables.contains(name),
                 qPrintable(name + u" is written by no function of the table"_s));
    }
}

QTEST_GUILESS_MAIN(AuditCoverageTest)
#include "AuditCoverageTest.moc"
