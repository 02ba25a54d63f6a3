/*
 * Drives the room window TFormRoom through its actions offscreen, checking its labels, its
 * computed charges and the Room, Bill and MoneyTable rows that each action leaves. init() gives
 * every test a fixed clock at 10:00, a fresh database holding one catalogue item priced 5,
 * scripted message answers and a recording preview, and cleanup() drops them again. showRoom()
 * reuses one window for any room by setting RecordIndex before show(). Handlers queued with
 * whenModal answer a modal sub-window and are queued before the action that opens it. The expected
 * charges use the default rate of 20 per hour, and a started hour is charged in full, so 2:30
 * costs 60.
 */
#include "BookForm.h"
#include "Bookings.h"
#include "Query.h"
#include "ChargeRules.h"
#include "CostEntries.h"
#include "CostForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "DateTimePickers.h"
#include "ModalHelper.h"
#include "RoomForm.h"
#include "RoomForm2.h"
#include "RowTexts.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The room window driven as the operator does, offscreen.
class RoomFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fromBeginToCheckout();
    void checkoutBillsTheShownChargeAndKeepsTheStoredEnd();
    void checkoutRefusesAChargePastTheLimit();
    void noTicketWhenSwitchedOff();
    void newTaskAtHalfPastEleven();
    void beginRefusedWhenTheEndLiesBeforeIt();
    void perUseRoomHidesThePickers();
    void overtypedChargeHoldsUntilAPickerMoves();
    void endingTheTaskKeepsTheConsumption();
    void consumptionFooters();
    void bookingFromTheRoomWindow();
    void roomInformationPage();
    void missingStoredTimesShowTheRoomsOwnValues_data();
    void missingStoredTimesShowTheRoomsOwnValues();
    void failedRoomReadStopsTheWindow();
    void enterInTheChargeStartsNothing();

private:
    void showRoom(int room);
    // init() rebuilds each of these for every test function and cleanup() releases them, so no
    // test sees another's rows, clock or scripted answers.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    std::unique_ptr<TFormRoom> form;
};

void RoomFormTest::init()
{
    // Every expected begin and default end below starts from this 10:00 on the fake clock; a room
    // that is begun stores it as its begin time.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
    program = std::make_unique<TestProgram>();
    // The program files are copied before the database is made, and the database must exist before
    // the cost item below can be stored.
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    form = std::make_unique<TFormRoom>();
    QString error;
    // The consumption window offers this catalogue item, priced 5, first in fromBeginToCheckout.
    QVERIFY(AddCostItem(u"可乐"_s, 5, &error) == SaveItemOutcome::Saved);
}

void RoomFormTest::cleanup()
{
    // Released in the reverse of init's order, the window first and the clock last.
    form.reset();
    preview.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

void RoomFormTest::showRoom(int room)
{
    // show() on a widget that is already visible does nothing, so hiding first makes every call
    // show the window again for the new RecordIndex, as the tests that switch rooms in one window
    // need.
    form->hide();
    form->RecordIndex = room;
    form->show();
}

void RoomFormTest::fromBeginToCheckout()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    showRoom(room);
    QCOMPARE(form->GroupBox1->title(), u"当前状态：空闲"_s);
    QCOMPARE(form->SpeedButton1->text(), u"开始计时"_s);
    QVERIFY(form->SpeedButton2->isHidden());
    QCOMPARE(form->RoomPrice->text(), u"20 元/小时"_s);
    QCOMPARE(form->TimeLength->text(), u"1:00:00"_s);
    QCOMPARE(form->Edit2->text(), u"20.00"_s);
    QCOMPARE(form->Memo1->toPlainText(), u"（备注信息）"_s);

    form->Edit1->setText(u"张先生"_s);
    // Moving the end to 12:30 gives 2:30 from the 10:00 begin; the half hour is charged as a whole
    // one, so 3 × 20 = 60.00.
    form->EndPickers->setValue(QDateTime(QDate(2026, 12, 11), QTime(12, 30)));
    QCOMPARE(form->TimeLength->text(), u"2:30:00"_s);
    QCOMPARE(form->Edit2->text(), u"60.00"_s);
    form->ActionBeginExecute();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // The stored end is the picker's 12:30, and the note is stored empty rather than as the
    // placeholder shown in Memo1.
    QCOMPARE(scalar(u"Select RoomState || '|' || RoomUser || '|' || RoomBeginTime || '|' || RoomEndTime || '|' || RoomNote "
                    u"From Room Where RoomIndex = ?"_s,
                    {room})
                 .toString(),
             u"占用|张先生|2026-12-11 10:00:00|2026-12-11 12:30:00|"_s);

    // Five minutes past the planned end the same room reopens as running: the button text changes
    // and SpeedButton2 appears.
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(12, 35)));
    showRoom(room);
    QCOMPARE(form->SpeedButton1->text(), u"调整计时"_s);
    QVERIFY(!form->SpeedButton2->isHidden());
    QCOMPARE(form->Edit1->text(), u"张先生"_s);
    QCOMPARE(form->Edit2->text(), u"60.00"_s);

    // Two items through the consumption window: one from the catalogue, one typed.
    whenModal<TFormCost>([](TFormCost* cost) {
        QCOMPARE(cost->RoomName->text(), u"A01"_s);
        QCOMPARE(cost->Edit1->text(), u"5"_s); // the first item's price
        cost->Edit1->setText(u"8"_s);
        cost->ActionYesExecute();
    });
    // The first handler is queued before this call opens the window; the second is queued only
    // after the first has been used.
    form->ActionNewCostExecute();
    whenModal<TFormCost>([](TFormCost* cost) {
        cost->ComboBox1->setEditText(u"护具"_s);
        cost->Edit1->setText(u"12"_s);
        cost->ActionYesExecute();
    });
    form->ActionNewCostExecute();
    QVERIFY(form->Changed);
    // Consumption is 8 + 12 = 20.00; the total is 60 + 20 = 80.00.
    QCOMPARE(form->Edit3->text(), u"20.00"_s);
    QCOMPARE(form->Edit4->text(), u"80.00"_s);

    // One scripted yes answers the checkout question asked below.
    messages->answer({true});
    form->ActionBillExecute();
    QCOMPARE(messages->shown.first().title, u"操作确认"_s);
    QCOMPARE(messages->shown.first().text, u"您确定要埋单结帐吗？"_s);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // The bill created here holds the 60 room charge, the 20 consumption and the 80 total.
    QCOMPARE(rowTexts(u"Select BillRoomCost, BillOtherCost, BillTotalCost From Bill Where BillIndex > 1"_s),
             QStringList{u"60.0/20.0/80.0"_s});
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
    // The ticket was shown after the bill was stored, with the entries just billed.
    QCOMPARE(preview->shownHtml.size(), 1);
    QVERIFY(preview->shownHtml[0].contains(u"261211001"_s));
    QVERIFY(preview->shownHtml[0].contains(u"护具"_s));
    QVERIFY(preview->shownHtml[0].contains(u"80.00"_s));
}

void RoomFormTest::checkoutBillsTheShownChargeAndKeepsTheStoredEnd()
{
    const QDateTime begin(QDate(2026, 12, 11), QTime(8, 0));
    // The room is already past its stored end of 9:00; moving the picker to 11:00 makes the shown
    // charge 3 × 20 = 60.00.
    const int room = addRoom(u"A01"_s, u"超时"_s, u"计时收费"_s, begin, begin.addSecs(3600));
    showRoom(room);
    form->EndPickers->setValue(begin.addSecs(3 * 3600));
    QCOMPARE(form->Edit2->text(), u"60.00"_s);
    messages->answer({true});
    form->ActionBillExecute();
    // The bill takes the shown 60.0 but keeps the stored 09:00 end, not the picker's 11:00.
    QCOMPARE(rowTexts(u"Select BillRoomCost, BillEndTime From Bill Where BillIndex > 1"_s),
             QStringList{u"60.0/2026-12-11 09:00:00"_s});
}

// A charge typed over takes the limit of every amount entered: a checkout of
// about 1e17 once made every report that summed it overflow.
void RoomFormTest::checkoutRefusesAChargePastTheLimit()
{
    const QDateTime begin(QDate(2026, 12, 11), QTime(8, 0));
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, begin.addSecs(3600));
    showRoom(room);
    // The overtyped amount replaces the computed charge; after the refusal there must be no bill,
    // no MoneyTable row, and the room must still be 占用.
    form->Edit2->setText(u"100000000000000000"_s);
    messages->answer({true});
    form->ActionBillExecute();
    QCOMPARE(messages->texts().last(), u"“100000000000000000”不是有效的金额"_s);
    QVERIFY(form->isVisible());
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    QCOMPARE(rowTexts(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}), QStringList{u"占用"_s});
}

void RoomFormTest::noTicketWhenSwitchedOff()
{
    // With ticket printing switched off by this setting, checkout still stores the bill but opens
    // no preview.
    QVERIFY(writeSetting(Setting::TicketPrint, u"结帐时不打印小票"_s));
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, QDateTime(QDate(2026, 12, 11), QTime(8, 0)),
                             QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    showRoom(room);
    messages->answer({true});
    form->ActionBillExecute();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QVERIFY(preview->shownHtml.isEmpty());
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 1);
}

void RoomFormTest::newTaskAtHalfPastEleven()
{
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(23, 30)));
    const int room = addRoom(u"A01"_s, u"预订"_s);
    showRoom(room);
    // At 23:30 the default end, one hour on, falls on the next day: 00:30 on 12 December.
    QCOMPARE(form->EndPickers->value(), QDateTime(QDate(2026, 12, 12), QTime(0, 30)));
    QCOMPARE(form->TimeLength->text(), u"1:00:00"_s);
    // "+ 1:00:00" changes the clock time only: with the end date moved back to today it lies before the begin.
    form->EndPickers->setValue(QDateTime(QDate(2026, 12, 11), QTime(23, 45)));
    // The expected 0:30 is the 23:30 begin plus 60 minutes, not 23:45 plus 60; it stays on the end
    // date of 11 December, so the length is 0:30 − 23:30 on one day = −23:00.
    form->TimeAddChosen(60);
    QCOMPARE(form->EndPickers->value(), QDateTime(QDate(2026, 12, 11), QTime(0, 30)));
    QCOMPARE(form->TimeLength->text(), u"- 23:00:00"_s);
}

void RoomFormTest::beginRefusedWhenTheEndLiesBeforeIt()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    showRoom(room);
    form->EndPickers->setValue(QDateTime(QDate(2026, 12, 11), QTime(9, 50)));
    // An end ten minutes before the 10:00 begin still shows a charge of 20.00; only the begin
    // action refuses it.
    QCOMPARE(form->TimeLength->text(), u"- 0:10:00"_s);
    QCOMPARE(form->Edit2->text(), u"20.00"_s);
    form->ActionBeginExecute();
    QCOMPARE(messages->texts(), QStringList{u"结束时间 不得小于 开始时间"_s});
    QVERIFY(form->isVisible());
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
    // An end equal to the begin may start.
    form->EndPickers->setValue(form->BeginPickers->value());
    QCOMPARE(form->Edit2->text(), u"0.00"_s);
    form->ActionBeginExecute();
    QCOMPARE(form->result(), int(QDialog::Accepted));
}

void RoomFormTest::perUseRoomHidesThePickers()
{
    const int room = addRoom(u"储物柜"_s, u"空闲"_s, u"计次收费"_s);
    // The per-use price is set to 15 directly in the table, and the charge stays at that one price
    // whatever the span.
    ExecSql(SqlText(u"Update Room Set RoomPrice = 15 Where RoomIndex = ?"_s, {room}));
    showRoom(room);
    // isVisibleTo checks against the form itself, so the result holds whether or not the window
    // has been exposed offscreen.
    QVERIFY(!form->BeginPickers->isVisibleTo(form.get()));
    QVERIFY(!form->TimeLength->isVisibleTo(form.get()));
    QCOMPARE(form->RoomPrice->text(), u"15 元/次"_s);
    QCOMPARE(form->Edit2->text(), u"15.00"_s);
    form->EndPickers->setValue(form->BeginPickers->value().addDays(2));
    QCOMPARE(form->Edit2->text(), u"15.00"_s);
}

void RoomFormTest::overtypedChargeHoldsUntilAPickerMoves()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    QString error;
    // The second field is 0 here, unlike the 9 that puts a cost on a bill in consumptionFooters,
    // so this 5 is listed and counted in the total.
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 5, QString()}, &error));
    showRoom(room);
    form->Edit2->setText(u"55"_s);
    // The total is the typed 55 plus the consumption 5, which is 60.00.
    QCOMPARE(form->Edit4->text(), u"60.00"_s);
    // One minute past 11:00 makes 1:01, charged as two hours: 2 × 20 = 40.00, and the total
    // becomes 45.00.
    form->EndPickers->setValue(form->EndPickers->value().addSecs(60));
    QCOMPARE(form->Edit2->text(), u"40.00"_s);
    QCOMPARE(form->Edit4->text(), u"45.00"_s);
}

void RoomFormTest::endingTheTaskKeepsTheConsumption()
{
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, QDateTime(QDate(2026, 12, 11), QTime(8, 0)),
                             QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 5, QString()}, &error));
    // With a booking still ahead, ending the task leaves the room 预订 rather than 空闲.
    QVERIFY(AddBooking(room, {0, u"A01"_s, QDateTime(QDate(2026, 12, 20), QTime(9, 0)), QDateTime(QDate(2026, 12, 20), QTime(10, 0)), u"1:00:00"_s, {}}, &error));
    showRoom(room);
    form->ActionEndExecute(); // No
    QVERIFY(form->isVisible());
    messages->answer({true});
    form->ActionEndExecute();
    QCOMPARE(messages->shown.back().title, u"取消确认"_s);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"预订"_s);
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 0);
    showRoom(room);
    // The unbilled consumption of 5 is still listed after the task ends.
    QCOMPARE(form->DBGridEh2->model()->rowCount(), 1);
    QCOMPARE(form->Edit3->text(), u"5.00"_s);
}

void RoomFormTest::consumptionFooters()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    showRoom(room);
    QCOMPARE(form->Edit3->text(), u"0.00"_s);
    QCOMPARE(form->Edit4->text(), form->Edit2->text());
    // An empty grid shows no count in its footer.
    QCOMPARE(form->DBGridEh2->footer(0), QString());
    QString error;
    for (double money : {5.0, 7.5, 10.0})
        QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, money, QString()}, &error));
    QVERIFY(AddCost({0, 9, u"A01"_s, u"可乐"_s, 100, QString()}, &error)); // on a bill: not listed
    // LoadCosts reloads the grid and the sums from the rows added after the window was shown.
    form->LoadCosts();
    QCOMPARE(form->DBGridEh2->footer(0), u"共3条"_s);
    // 5 + 7.5 + 10 = 22.5; the 100 that is on a bill is left out.
    QCOMPARE(form->DBGridEh2->footer(3), u"22.5"_s);
    QCOMPARE(form->Edit3->text(), u"22.50"_s);

    // Row 1 is the 7.5 entry, so after the deletion 22.5 − 7.5 = 15.00.
    form->DBGridEh2->selectRow(1);
    messages->answer({true});
    form->ActionDeleteCostExecute();
    QCOMPARE(messages->shown.back().title, u"删除确认"_s);
    QCOMPARE(form->Edit3->text(), u"15.00"_s);
}

void RoomFormTest::bookingFromTheRoomWindow()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    showRoom(room);
    // With no booking selected, the edit action only shows its prompt.
    form->ActionEditBookExecute();
    QCOMPARE(messages->texts(), QStringList{u"请先选中需要修改的记录"_s});
    whenModal<TFormBook>([](TFormBook* book) {
        QCOMPARE(book->RoomName->text(), u"A01"_s);
        QCOMPARE(book->TimeLength->text(), u"1:00:00"_s);
        // Adding 120 minutes to the one-hour default gives 2:00:00 rather than 3:00:00, the same
        // reckoning from the begin as in newTaskAtHalfPastEleven.
        book->TimeAddChosen(120);
        QCOMPARE(book->TimeLength->text(), u"2:00:00"_s);
        book->ActionYesExecute();
    });
    form->ActionNewBookExecute();
    QVERIFY(form->Changed);
    QCOMPARE(form->DBGridEh1->model()->rowCount(), 1);
    // The booking moves the room to 预订 and stores the 2:00:00 use time.
    QCOMPARE(scalar(u"Select RoomState || '/' || BookUseTime From Room, Book Where RoomIndex = ? And BookIndex > 1"_s, {room}).toString(),
             u"预订/2:00:00"_s);
    messages->answer({true});
    // Deleting the only booking returns the room to 空闲.
    form->ActionDeleteBookExecute();
    QCOMPARE(form->DBGridEh1->model()->rowCount(), 0);
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
}

void RoomFormTest::roomInformationPage()
{
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, QDateTime(QDate(2026, 12, 11), QTime(8, 0)),
                             QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    showRoom(room);
    whenModal<TFormRoom2>([](TFormRoom2* info) {
        info->Edit1->setText(u"VIP包间"_s);
        // The new price of 30 over the 8:00 to 9:00 hour gives a charge of 30.00.
        info->Edit2->setText(u"30"_s);
        info->ActionYesExecute();
    });
    form->RoomEditExecute();
    QVERIFY(form->Changed);
    QVERIFY(form->isVisible());
    QCOMPARE(form->RoomName->text(), u"VIP包间"_s);
    QCOMPARE(form->Edit2->text(), u"30.00"_s);

    messages->answer({true});
    // The scripted yes answers the deletion question asked inside the information window; deleting
    // the room closes the room window as accepted.
    whenModal<TFormRoom2>([](TFormRoom2* info) { info->ActionDeleteExecute(); });
    form->RoomEditExecute();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 0);
}

void RoomFormTest::missingStoredTimesShowTheRoomsOwnValues_data()
{
    // QVariant columns let a row store NULL, or text that is not a date, in the stored time
    // columns.
    QTest::addColumn<QVariant>("storedBegin");
    QTest::addColumn<QVariant>("storedEnd");
    QTest::addColumn<QDateTime>("shownBegin");
    QTest::addColumn<QDateTime>("shownEnd");
    QTest::addColumn<QString>("charge");
    const QDateTime now(QDate(2026, 12, 11), QTime(10, 0));
    const QVariant null;
    // With both times missing, the window shows 10:00 to 11:00, one hour at 20.00.
    QTest::newRow("both NULL") << null << null << now << now.addSecs(3600) << u"20.00"_s;
    QTest::newRow("both unreadable") << QVariant(u"昨天下午"_s) << QVariant(u"2026-13-45 99:00:00"_s) << now
                                     << now.addSecs(3600) << u"20.00"_s;
    QTest::newRow("begin NULL") << null << QVariant(u"2026-12-11 13:00:00"_s) << now
                                << QDateTime(QDate(2026, 12, 11), QTime(13, 0)) << u"60.00"_s;
    // The readable 7:30 begin is kept and the end falls back to 11:00: 3:30 is charged as 4 × 20 =
    // 80.00.
    QTest::newRow("end unreadable") << QVariant(u"2026-12-11 07:30:00"_s) << QVariant(u"--"_s)
                                    << QDateTime(QDate(2026, 12, 11), QTime(7, 30)) << now.addSecs(3600)
                                    << u"80.00"_s;
}

// The window is reused for every room: a running room whose stored times are
// missing must not show, and bill, the times of the room shown before it.
void RoomFormTest::missingStoredTimesShowTheRoomsOwnValues()
{
    QFETCH(QVariant, storedBegin);
    QFETCH(QVariant, storedEnd);
    QFETCH(QDateTime, shownBegin);
    QFETCH(QDateTime, shownEnd);
    QFETCH(QString, charge);
    // The room shown first runs from 8:00 to 18:00, ten hours at 20 = 200.00, which the second
    // room must not take over.
    const int before = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, QDateTime(QDate(2026, 12, 9), QTime(8, 0)),
                               QDateTime(QDate(2026, 12, 9), QTime(18, 0)));
    const int room = addRoom(u"A02"_s, u"占用"_s);
    ExecSql(SqlText(u"Update Room Set RoomBeginTime = ?, RoomEndTime = ? Where RoomIndex = ?"_s,
                    {storedBegin, storedEnd, room}));
    showRoom(before);
    QCOMPARE(form->Edit2->text(), u"200.00"_s);
    showRoom(room);
    QCOMPARE(form->BeginPickers->value(), shownBegin);
    QCOMPARE(form->EndPickers->value(), shownEnd);
    QCOMPARE(form->Edit2->text(), charge);

    messages->answer({true});
    form->ActionBillExecute();
    // For every row, the billed room cost equals the charge the window showed.
    QCOMPARE(scalar(u"Select BillRoomCost From Bill Where BillIndex > 1"_s).toDouble(), charge.toDouble());
}

// A failed read of the room is said once; the window does not go on to the
// bookings and the consumption with another room's name, nor stay open on it.
void RoomFormTest::failedRoomReadStopsTheWindow()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    showRoom(room);
    QVERIFY(messages->shown.isEmpty());
    // Closing the database makes the next read of the room fail.
    Database::close();
    showRoom(room);
    QCOMPARE(messages->texts(), QStringList{u"数据库打开失败"_s});
    // QTRY_VERIFY spins the event loop until the window is hidden or the wait times out, so a
    // close that is queued rather than immediate still passes.
    QTRY_VERIFY(!form->isVisible());
}

// Enter in "房租收费" pressed "开始计时" (or "调整计时" on a running room):
// the room window has no button that takes Enter.
void RoomFormTest::enterInTheChargeStartsNothing()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    showRoom(room);
    // Waiting until the window is exposed lets the key clicks below reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->Edit1->setText(u"张先生"_s);
    form->Edit2->setFocus();
    form->Edit2->setText(u"30.00"_s);
    // Both the main Return key and the keypad Enter are sent, since a default button in a dialog
    // reacts to either.
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    QTest::keyClick(form->Edit2, Qt::Key_Enter);
    QVERIFY(form->isVisible());
    QCOMPARE(messages->texts(), QStringList());
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 0);
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        // Buttons whose top-level window is not the room window, such as those of a sub-window,
        // are skipped.
        if (button->window() == form.get())
            QVERIFY2(!button->isDefault(), qPrintable(button->text()));
    }
}

// QTEST_MAIN builds a full GUI application, which the windows shown in these tests need.
QTEST_MAIN(RoomFormTest)
#include "RoomFormTest.moc"
