/*
 * Runs every audited floor action from one table of cases against a fresh database and checks the
 * log rows it leaves. Each AuditCase holds a name, a setup function, an action that returns
 * whether it succeeded, and the expected row as '|'-separated fields. These fields are the action,
 * the subject, the old values and the new values. The old-values field is empty for additions and
 * the new-values field is empty for deletions. The setups store indexes in file-scope ints that
 * the capture-less action lambdas read, so a case's setup must run before its action. init fixes
 * the clock and the current user that make up each row's stamp.
 */
#include "AuditCheck.h"
#include "BillRecords.h"
#include "Bookings.h"
#include "Checkout.h"
#include "CostEntries.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Query.h"
#include "RoomCatalogue.h"
#include "RoomTasks.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Every change on the floor that could hide money or time leaves exactly one
// log row with the old and new values, and a change whose log row cannot be
// written does not land at all.
class FloorAuditTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachActionWritesOneRow_data();
    void eachActionWritesOneRow();
    void failedLogRowLeavesNoChange_data();
    void failedLogRowLeavesNoChange();
    void keepingTheTimesIsNotLogged();
    void saveWithoutChangesWritesNoRow();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<FakeClock> clock;
};

namespace {

// ten and noon bound the room's session. one is the later end used by the time adjustment case.
const QDateTime ten(QDate(2026, 12, 11), QTime(10, 0));
const QDateTime noon(QDate(2026, 12, 11), QTime(12, 0));
const QDateTime one(QDate(2026, 12, 11), QTime(13, 0));

// Globals rather than captures, because the cases live in a static table built once and each test
// run overwrites these.
int bill = 0;  // the bill the cases work on
int room = 0;  // room A01
int entry = 0; // a consumption entry or bill line
int booking = 0;

void prepareRoom()
{
    // The user and remark set here reappear as old values in the task cancel, room delete and bill
    // edit rows.
    room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, ten, noon);
    ExecSql(SqlText(u"Update Room Set RoomUser = ?, RoomRemark = ? Where RoomIndex = ?"_s,
                    {u"张先生"_s, u"靠窗"_s, room}));
}

void prepareBill()
{
    prepareRoom();
    QString error;
    // A raw row whose amounts (40 + 8 = 48) and serial are what the bill cases expect as old
    // values and subject.
    bill = int(insertRow(Database::connection(), u"Bill"_s,
                         {{u"BillSerial"_s, u"261211001"_s},
                          {u"BillCreateTime"_s, toDbText(noon)},
                          {u"BillBeginTime"_s, toDbText(ten)},
                          {u"BillEndTime"_s, toDbText(noon)},
                          {u"BillRoomName"_s, u"A01"_s},
                          {u"BillRoomUser"_s, u"张先生"_s},
                          {u"BillRoomPrice"_s, 20},
                          {u"BillRoomType"_s, u"计时收费"_s},
                          {u"BillRoomCost"_s, 40},
                          {u"BillOtherCost"_s, 8},
                          {u"BillTotalCost"_s, 48},
                          {u"BillRemark"_s, QString()}},
                         &error));
    QVERIFY2(bill > 1, qPrintable(error));
}

// onBill 0 makes an open consumption of the room, which is logged under the room. A bill index
// makes it a bill line, which is logged under the bill serial.
void prepareLine(int onBill)
{
    QString error;
    entry = int(insertRow(Database::connection(), u"Cost"_s,
                          {{u"CostBill"_s, onBill},
                           {u"CostRoom"_s, u"A01"_s},
                           {u"CostReason"_s, u"可乐"_s},
                           {u"CostMoney"_s, 8},
                           {u"CostRemark"_s, u"冰"_s}},
                          &error));
    QVERIFY2(entry > 0, qPrintable(error));
}

void prepareBooking()
{
    prepareRoom();
    QString error;
    // A two-hour booking whose end and length are the old values the change and delete cases
    // expect.
    booking = int(insertRow(Database::connection(), u"Book"_s,
                            {{u"BookRoom"_s, u"A01"_s},
                             {u"BookBeginTime"_s, u"2026-12-12 18:00:00"_s},
                             {u"BookEndTime"_s, u"2026-12-12 20:00:00"_s},
                             {u"BookUseTime"_s, u"2:00:00"_s},
                             {u"BookRemark"_s, u"生日"_s}},
                            &error));
    QVERIFY2(booking > 1, qPrintable(error));
}

BookingRecord evening(const QString& begin, const QString& end, const QString& length)
{
    // Index 0 and the same remark, so only the times and length can differ from the stored
    // booking.
    return {0, u"A01"_s, fromDbValue(begin), fromDbValue(end), length, u"生日"_s};
}

const QList<AuditCase>& cases()
{
    static const QList<AuditCase> all = {
        {"bill edit",
         prepareBill,
         [] {
             std::optional<BillRecord> b;
             QString error;
             LoadBill(bill, &b, &error);
             b->roomUser = u"李女士"_s;
             // Only the two changed fields appear in the row, amounts with two decimals: 48.00
             // becomes 50.00.
             b->totalCost = 50;
             return SaveBill(bill, *b, &error) == WriteOutcome::Done;
         },
         u"修改帐单|帐单 261211001|房主名称：张先生；金额合计：48.00|房主名称：李女士；金额合计：50.00"_s},
        {"bill amounts after a line",
         prepareBill,
         [] {
             // The bill window writes its boxes: room charge 40 typed down to 0, a line of 8.
             QString error;
             return StoreBillAmounts(bill, 8, 8, &error) == WriteOutcome::Done;
         },
         u"修改帐单|帐单 261211001|金额合计：48.00|金额合计：8.00"_s},
        {"bill line add",
         prepareBill,
         [] {
             QString error;
             // An addition names the bill serial as subject and leaves the old-values field empty.
             return AddCost({0, bill, u"A01"_s, u"护具"_s, 12, QString()}, &error);
         },
         u"新增帐单明细|帐单 261211001||房间名称：A01；消费项目：护具；消费金额：12.00；备注信息："_s},
        {"bill line change",
         [] { prepareBill(); prepareLine(bill); },
         [] {
             QString error;
             // Only the amount differs (8 to 10), so it is the only field logged.
             return EditCost(entry, {0, bill, u"A01"_s, u"可乐"_s, 10, u"冰"_s}, &error) == WriteOutcome::Done;
         },
         u"修改帐单明细|帐单 261211001|消费金额：8.00|消费金额：10.00"_s},
        {"bill line delete",
         [] { prepareBill(); prepareLine(bill); },
         [] {
             QString error;
             return DeleteCost(entry, &error) == WriteOutcome::Done;
         },
         u"删除帐单明细|帐单 261211001|房间名称：A01；消费项目：可乐；消费金额：8.00；备注信息：冰|"_s},
        {"consumption add",
         prepareRoom,
         [] {
             QString error;
             // 5.5 is written to the row as 5.50.
             return AddCost({0, 0, u"A01"_s, u"可乐"_s, 5.5, u"冰"_s}, &error);
         },
         u"新增消费|房间 A01||房间名称：A01；消费项目：可乐；消费金额：5.50；备注信息：冰"_s},
        {"consumption change",
         [] { prepareRoom(); prepareLine(0); },
         [] {
             QString error;
             // The amount stays 8, so only reason and remark are logged. The empty new remark
             // shows as nothing after its colon.
             return EditCost(entry, {0, 0, u"A01"_s, u"雪碧"_s, 8, QString()}, &error) == WriteOutcome::Done;
         },
         u"修改消费|房间 A01|消费项目：可乐；备注信息：冰|消费项目：雪碧；备注信息："_s},
        {"consumption delete",
         [] { prepareRoom(); prepareLine(0); },
         [] {
             QString error;
             return DeleteCost(entry, &error) == WriteOutcome::Done;
         },
         u"删除消费|房间 A01|房间名称：A01；消费项目：可乐；消费金额：8.00；备注信息：冰|"_s},
        {"time adjustment",
         prepareRoom,
         [] {
             QString error;
             // On an occupied room, BeginTask with the same start and a later end is logged as an
             // adjustment: the end moves from noon to one.
             return BeginTask(room, {u"张先生"_s, ten, one, 0, QString()}, &error) == WriteOutcome::Done;
         },
         u"调整计时|A01|顾客：张先生；开始时间：2026-12-11 10:00:00；结束时间：2026-12-11 12:00:00"
         u"|顾客：张先生；开始时间：2026-12-11 10:00:00；结束时间：2026-12-11 13:00:00"_s},
        {"task start",
         [] { room = addRoom(u"A02"_s, u"空闲"_s); },
         [] {
             QString error;
             // On an idle room, the row also records the state change alongside the customer and
             // times.
             return BeginTask(room, {u"王先生"_s, ten, noon, 0, QString()}, &error) == WriteOutcome::Done;
         },
         u"开始计时|A02|房间状态：空闲"
         u"|顾客：王先生；开始时间：2026-12-11 10:00:00；结束时间：2026-12-11 12:00:00；房间状态：占用"_s},
        {"checkout",
         [] { prepareRoom(); prepareLine(0); },
         [] {
             // The first checkout of the day takes bill serial suffix 001 and money serial suffix
             // 01, both named in the row.
             return RunCheckout(room, {40, 8, 48, 60, 40.0}, noon).status == CheckoutResult::Status::Done;
         },
         u"结帐|帐单 261211001||房间名称：A01；房租收费：40.00；其他消费：8.00；金额合计：48.00；"
         u"收支记录：SR26121101"_s},
        {"checkout with the charge typed over",
         [] { prepareRoom(); prepareLine(0); },
         [] {
             // With 30 typed where the last amount is 40.0, the row gains a field holding 40.00
             // that the previous case does not have.
             return RunCheckout(room, {30, 8, 38, 60, 40.0}, noon).status == CheckoutResult::Status::Done;
         },
         u"结帐|帐单 261211001||房间名称：A01；房租收费：30.00；计算房租：40.00；其他消费：8.00；金额合计：38.00；"
         u"收支记录：SR26121101"_s},
        {"task cancel",
         prepareRoom,
         [] {
             QString error;
             return EndTask(room, &error) == WriteOutcome::Done;
         },
         u"取消任务|A01|顾客：张先生；开始时间：2026-12-11 10:00:00；结束时间：2026-12-11 12:00:00；房间状态：占用"
         u"|房间状态：空闲"_s},
        {"room add",
         [] {},
         [] {
             QString error;
             return AddRoom({u"B01"_s, u"计次收费"_s, 15, u"靠墙"_s}, &error) == SaveRoomOutcome::Saved;
         },
         u"新增房间|B01||房间类型：计次收费；价格设置：15.00；备注信息：靠墙"_s},
        {"room rename and price",
         prepareRoom,
         [] {
             QString error;
             // The subject is the old name A01. Type and remark are unchanged, so only name and
             // price are logged.
             return EditRoom(room, {u"A09"_s, u"计时收费"_s, 25, u"靠窗"_s}, &error) == SaveRoomOutcome::Saved;
         },
         u"修改房间|A01|房间名称：A01；价格设置：20.00|房间名称：A09；价格设置：25.00"_s},
        {"room type",
         prepareRoom,
         [] {
             QString error;
             return EditRoom(room, {u"A01"_s, u"计次收费"_s, 20, u"靠窗"_s}, &error) == SaveRoomOutcome::Saved;
         },
         u"修改房间|A01|房间类型：计时收费|房间类型：计次收费"_s},
        {"room delete",
         prepareRoom,
         [] {
             QString error;
             // A deletion logs the whole old row and leaves the new-values field empty.
             return DeleteRoom(room, &error) == WriteOutcome::Done;
         },
         u"删除房间|A01|房间类型：计时收费；价格设置：20.00；备注信息：靠窗；房间状态：占用|"_s},
        {"booking add",
         prepareRoom,
         [] {
             QString error;
             return AddBooking(room, evening(u"2026-12-12 18:00:00"_s, u"2026-12-12 19:30:00"_s, u"1:30:00"_s),
                               &error);
         },
         u"新增预订|房间 A01||开始时间：2026-12-12 18:00:00；结束时间：2026-12-12 19:30:00；时间长度：1:30:00；"
         u"备注信息：生日"_s},
        {"booking change",
         prepareBooking,
         [] {
             QString error;
             // The begin time is unchanged, so only end and length are logged.
             return EditBooking(booking, evening(u"2026-12-12 18:00:00"_s, u"2026-12-12 21:00:00"_s, u"3:00:00"_s),
                                &error)
                    == WriteOutcome::Done;
         },
         u"修改预订|房间 A01|结束时间：2026-12-12 20:00:00；时间长度：2:00:00"
         u"|结束时间：2026-12-12 21:00:00；时间长度：3:00:00"_s},
        {"booking delete",
         prepareBooking,
         [] {
             QString error;
             return DeleteBooking(room, booking, &error) == WriteOutcome::Done;
         },
         u"删除预订|房间 A01|开始时间：2026-12-12 18:00:00；结束时间：2026-12-12 20:00:00；时间长度：2:00:00；"
         u"备注信息：生日|"_s},
    };
    return all;
}

} // namespace

void FloorAuditTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // This time and the current user set below form the stamp expected in eachActionWritesOneRow.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(12, 30, 15)));
    globals().CurrentUser = u"小李"_s;
}

void FloorAuditTest::cleanup()
{
    // Cleared so that a later test starts without a logged-in user.
    globals().CurrentUser.clear();
    clock.reset();
    program.reset();
}

void FloorAuditTest::eachActionWritesOneRow_data()
{
    addAuditCaseRows(cases());
}

void FloorAuditTest::eachActionWritesOneRow()
{
    QFETCH(int, index);
    checkWritesOneRow(cases()[index], u"小李 2026-12-11 12:30:15"_s);
}

void FloorAuditTest::failedLogRowLeavesNoChange_data()
{
    // Both data-driven tests run over the same case table, each row keyed by its case index.
    addAuditCaseRows(cases());
}

void FloorAuditTest::failedLogRowLeavesNoChange()
{
    QFETCH(int, index);
    checkFailedLogLeavesNoChange(cases()[index]);
}

void FloorAuditTest::keepingTheTimesIsNotLogged()
{
    const int idle = addRoom(u"A02"_s, u"空闲"_s);
    QString error;
    // Enums are compared as ints so a mismatch prints numbers.
    QCOMPARE(int(BeginTask(idle, {u"王先生"_s, ten, noon, 0, QString()}, &error)), int(WriteOutcome::Done));
    QCOMPARE(auditRows().size(), 1); // the start
    // "调整计时" pressed for a new note or consumption snapshot: the times stand.
    QCOMPARE(int(BeginTask(idle, {u"王先生"_s, ten, noon, 12, u"加护具"_s}, &error)), int(WriteOutcome::Done));
    // Still one row: a second BeginTask with the same times but a snapshot of 12 and a note adds
    // nothing.
    QCOMPARE(auditRows().size(), 1);
}

void FloorAuditTest::saveWithoutChangesWritesNoRow()
{
    prepareBill();
    // Cleared so the check counts only rows written by the save itself.
    clearAuditLog();
    std::optional<BillRecord> b;
    QString error;
    QVERIFY(LoadBill(bill, &b, &error) && b);
    // An unchanged record still saves with Done, yet the next line expects an empty log.
    QCOMPARE(int(SaveBill(bill, *b, &error)), int(WriteOutcome::Done));
    QCOMPARE(auditRows(), QStringList());
}

QTEST_GUILESS_MAIN(FloorAuditTest)
#include "FloorAuditTest.moc"
