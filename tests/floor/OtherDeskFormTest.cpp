/*
 * Drives the room window offscreen through four operator actions after a direct call into the
 * room, checkout or cost functions has already changed the same room behind the open window, as
 * another desk would. init builds a fake clock, a fresh program directory and database, scripted
 * message boxes, a recording print preview and the window, and cleanup tears them down in reverse.
 * Each test adds a room, shows it through showRoom, makes the competing write, then triggers the
 * window's action. It checks through expectToldAndRefreshed and row counts that the window's own
 * write did not land.
 */
#include "Checkout.h"
#include "CostEntries.h"
#include "CostForm.h"
#include "DataGrid.h"
#include "ModalHelper.h"
#include "Query.h"
#include "RoomForm.h"
#include "RoomGuard.h"
#include "RoomTasks.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The room window of a desk whose room another desk changed while it was
// open: the operator is told, nothing is written, and the window shows the
// room as it is now.
class OtherDeskFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void checkoutOfARoomAnotherDeskCheckedOut();
    void startOfARoomAnotherDeskStarted();
    void consumptionForARoomAnotherDeskCheckedOut();
    void deletingAnEntryAnotherDeskBilled();

private:
    void showRoom(int room);
    void expectToldAndRefreshed(const QString& state);

    // Its now() is the checkout time handed to RunCheckout; init sets it to 12:00, between begin
    // and end.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    std::unique_ptr<TFormRoom> form;
    // Task times given to addRoom for running rooms: 10:00 to 12:30.
    const QDateTime begin{QDate(2026, 12, 11), QTime(10, 0)};
    const QDateTime end{QDate(2026, 12, 11), QTime(12, 30)};
};

void OtherDeskFormTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(12, 0)));
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    form = std::make_unique<TFormRoom>();
}

void OtherDeskFormTest::cleanup()
{
    // Reverse of init's order, so the window is destroyed while the message script, preview and
    // database created before it still exist.
    form.reset();
    preview.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

// Hides first because show() on a widget that is already visible sends no new show event, so the
// window would not load the new RecordIndex.
void OtherDeskFormTest::showRoom(int room)
{
    form->hide();
    form->RecordIndex = room;
    form->show();
}

// Looks only at the last message shown, so confirmations answered earlier in the action do not
// matter; state is the room state the group box title must carry once the window has reloaded the
// room.
void OtherDeskFormTest::expectToldAndRefreshed(const QString& state)
{
    QVERIFY(!messages->shown.isEmpty());
    QCOMPARE(messages->shown.back().text, u"该房间已被其他前台操作，请刷新后重试"_s);
    // Still open, showing the room as stored now, and the dashboard reloads after it.
    QVERIFY(form->isVisible());
    QCOMPARE(form->GroupBox1->title(), u"当前状态："_s + state);
    QVERIFY(form->Changed);
}

// The checkout button is visible at first; the direct RunCheckout checks the room out and leaves
// one bill and one money row. The window's own checkout is then refused: it adds no second bill or
// money row, prints nothing, and hides the button because the room is now idle.
void OtherDeskFormTest::checkoutOfARoomAnotherDeskCheckedOut()
{
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, end);
    showRoom(room);
    QVERIFY(!form->SpeedButton2->isHidden());
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, clock->now()).status), int(CheckoutResult::Status::Done));

    // Yes to the confirmation the window asks before its checkout writes.
    messages->answer({true});
    form->ActionBillExecute();
    expectToldAndRefreshed(u"空闲"_s);
    QVERIFY(form->SpeedButton2->isHidden());
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    QVERIFY(preview->shownHtml.isEmpty());
}

// Another desk starts the room for a different customer after the window was shown. The name typed
// into the window is discarded, the edit shows the stored customer, the button switches to its
// adjust-timing text, and the database keeps the other desk's customer.
void OtherDeskFormTest::startOfARoomAnotherDeskStarted()
{
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    showRoom(room);
    QString error;
    QCOMPARE(int(BeginTask(room, {u"李女士"_s, begin, end, 0, QString()}, &error)), int(WriteOutcome::Done));

    form->Edit1->setText(u"张先生"_s);
    form->ActionBeginExecute();
    expectToldAndRefreshed(u"占用"_s);
    QCOMPARE(form->SpeedButton1->text(), u"调整计时"_s);
    QCOMPARE(form->Edit1->text(), u"李女士"_s);
    QCOMPARE(scalar(u"Select RoomUser From Room Where RoomIndex = ?"_s, {room}).toString(), u"李女士"_s);
}

void OtherDeskFormTest::consumptionForARoomAnotherDeskCheckedOut()
{
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, end);
    showRoom(room);
    QCOMPARE(int(RunCheckout(room, {60, 0, 60}, clock->now()).status), int(CheckoutResult::Status::Done));

    // Registered before ActionNewCostExecute because the cost dialog is modal; the handler fills
    // in an item and amount and confirms from inside it.
    whenModal<TFormCost>([](TFormCost* cost) {
        cost->ComboBox1->setEditText(u"可乐"_s);
        cost->Edit1->setText(u"5"_s);
        cost->ActionYesExecute();
    });
    form->ActionNewCostExecute();
    expectToldAndRefreshed(u"空闲"_s);
    // The room was already checked out, so the confirmed entry is not stored at all.
    QCOMPARE(countRows(u"Select * From Cost"_s), 0);
}

// The entry is added while the room runs, so the grid lists it as the one open entry. The other
// desk's checkout then bills it, and the window's delete is refused: the entry stays on its bill,
// and the refreshed grid lists no open entries.
void OtherDeskFormTest::deletingAnEntryAnotherDeskBilled()
{
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, end);
    QString error;
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 5, QString()}, &error));
    showRoom(room);
    QCOMPARE(form->DBGridEh2->model()->rowCount(), 1);
    form->DBGridEh2->selectRow(0);
    QCOMPARE(int(RunCheckout(room, {60, 5, 65}, clock->now()).status), int(CheckoutResult::Status::Done));

    messages->answer({true});
    form->ActionDeleteCostExecute();
    expectToldAndRefreshed(u"空闲"_s);
    QCOMPARE(countRows(u"Select * From Cost Where CostBill > 0"_s), 1);
    QCOMPARE(form->DBGridEh2->model()->rowCount(), 0);
}

QTEST_MAIN(OtherDeskFormTest)
#include "OtherDeskFormTest.moc"
