/*
 * Drives the room information dialog offscreen in its add and edit modes, answering its message
 * boxes through ScriptedMessages and checking the Room, Bill, Book and Cost rows behind it. open
 * sets Mode and RecordIndex and then shows the dialog; a test that reopens it hides it first. The
 * cases cover a new room's defaults and storage, refused names and prices, renames carried into
 * linked rows by exact old name, the name rule that ignores case, an edit that keeps the room's
 * state, and delete confirmation.
 */
#include "Database.h"
#include "Query.h"
#include "RoomForm2.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The room information window, offscreen, with its rules underneath.
class RoomCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newRoomIsStoredIdle();
    void invalidInputIsRefused_data();
    void invalidInputIsRefused();
    void renameCarriesIntoBillsBookingsAndEntries();
    void renameToATakenNameWritesNothing();
    void renameToAnotherCaseOfItsOwnName();
    void editKeepsStateAndShowsPriceAgain();
    void deleteAsksFirst();

private:
    void open(const QString& mode, int recordIndex = 0);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<TFormRoom2> form;
};

void RoomCatalogueTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    form = std::make_unique<TFormRoom2>();
}

void RoomCatalogueTest::cleanup()
{
    form.reset();
    messages.reset();
    program.reset();
}

// Mode and RecordIndex are set before show() because the dialog is filled for the mode and room
// when it is shown.
void RoomCatalogueTest::open(const QString& mode, int recordIndex)
{
    form->Mode = mode;
    form->RecordIndex = recordIndex;
    form->show();
}

// A new room starts with price 20 and no delete button, and the second charge type switches the
// unit label to per-time. The name carries a quote and a percent sign, and the exact-name lookup
// must find it stored as typed, idle, with price 12.5.
void RoomCatalogueTest::newRoomIsStoredIdle()
{
    open(u"新增"_s);
    QCOMPARE(form->windowTitle(), u"房间信息（新增）"_s);
    QCOMPARE(form->Edit2->text(), u"20"_s);
    QVERIFY(form->SpeedButton3->isHidden());
    form->Edit1->setText(u"O'Neil 100%"_s);
    form->ComboBox1->setCurrentIndex(1);
    QCOMPARE(form->Label4->text(), u"元/次"_s);
    form->Edit2->setText(u"12.5"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"记录新增成功"_s});
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(scalar(u"Select RoomState || '/' || RoomType || '/' || RoomPrice From Room Where RoomName = ?"_s,
                    {u"O'Neil 100%"_s})
                 .toString(),
             u"空闲/计次收费/12.5"_s);
}

// Each row must be refused with exactly one message. A01 exists beforehand, so a01 shows the name
// check ignores case. Two points and overlong numbers get the money-entry message quoting the
// text; letters and an empty price get the general format message. 10000000000 being refused puts
// the amount limit below 1e10.
void RoomCatalogueTest::invalidInputIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << u""_s << u"20"_s << u"房间名称不能为空"_s;
    QTest::newRow("letters as price") << u"B01"_s << u"abc"_s << u"金额格式有误，请重新输入"_s;
    QTest::newRow("empty price") << u"B01"_s << u""_s << u"金额格式有误，请重新输入"_s;
    QTest::newRow("two points") << u"B01"_s << u"1.2.3"_s << u"“1.2.3”不是有效的金额"_s;
    // The limit of every amount entered, with money entry's message.
    QTest::newRow("price of 1e10") << u"B01"_s << u"10000000000"_s << u"“10000000000”不是有效的金额"_s;
    QTest::newRow("price past 1e17") << u"B01"_s << u"123456789012345678"_s
                                     << u"“123456789012345678”不是有效的金额"_s;
    QTest::newRow("name taken") << u"A01"_s << u"20"_s << u"该房间名称已经存在，请重新操作"_s;
    QTest::newRow("name taken in another case") << u"a01"_s << u"20"_s << u"该房间名称已经存在，请重新操作"_s;
}

void RoomCatalogueTest::invalidInputIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, message);
    addRoom(u"A01"_s, u"空闲"_s);
    open(u"新增"_s);
    form->Edit1->setText(name);
    form->Edit2->setText(price);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{message});
    QVERIFY(form->isVisible());
    // The one counted room is the A01 from setup, so nothing from the refused save was stored.
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
}

// Rooms A and AB each get a bill, a booking, an open cost and a cost already on bill 2. Renaming A
// to C moves its bill, its booking and both of its costs, billed or not, and leaves all four AB
// rows alone. The rename matches the whole name, not a prefix, and the room keeps its occupied
// state.
void RoomCatalogueTest::renameCarriesIntoBillsBookingsAndEntries()
{
    const int room = addRoom(u"A"_s, u"占用"_s);
    addRoom(u"AB"_s, u"空闲"_s);
    QString error;
    QSqlDatabase db = Database::connection();
    for (const QString& name : {u"A"_s, u"AB"_s}) {
        insertRow(db, u"Bill"_s, {{u"BillRoomName"_s, name}, {u"BillSerial"_s, u"090701001"_s}}, &error);
        insertRow(db, u"Book"_s, {{u"BookRoom"_s, name}}, &error);
        insertRow(db, u"Cost"_s, {{u"CostRoom"_s, name}, {u"CostBill"_s, 0}}, &error);
        insertRow(db, u"Cost"_s, {{u"CostRoom"_s, name}, {u"CostBill"_s, 2}}, &error); // billed already
    }
    open(u"修改"_s, room);
    QCOMPARE(form->Edit1->text(), u"A"_s);
    // Edit mode shows the delete button that add mode hides.
    QVERIFY(!form->SpeedButton3->isHidden());
    form->Edit1->setText(u"C"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"记录修改成功"_s});
    QCOMPARE(countRows(u"Select * From Bill Where BillRoomName = 'C'"_s), 1);
    QCOMPARE(countRows(u"Select * From Book Where BookRoom = 'C'"_s), 1);
    QCOMPARE(countRows(u"Select * From Cost Where CostRoom = 'C'"_s), 2);
    QCOMPARE(countRows(u"Select * From Cost Where CostRoom = 'AB'"_s), 2); // only the exact name
    QCOMPARE(scalar(u"Select RoomName || '/' || RoomState From Room Where RoomIndex = ?"_s, {room}).toString(),
             u"C/占用"_s);
}

// A rename refused for a taken name writes nothing at all: the booking keeps the old name, and the
// price 99 typed in the same save is dropped, so the price stays 20.
void RoomCatalogueTest::renameToATakenNameWritesNothing()
{
    const int room = addRoom(u"A"_s, u"空闲"_s);
    addRoom(u"B"_s, u"空闲"_s);
    QString error;
    insertRow(Database::connection(), u"Book"_s, {{u"BookRoom"_s, u"A"_s}}, &error);
    open(u"修改"_s, room);
    form->Edit1->setText(u"B"_s);
    form->Edit2->setText(u"99"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"该房间名称已经存在，请重新操作"_s});
    QCOMPARE(countRows(u"Select * From Book Where BookRoom = 'A'"_s), 1);
    QCOMPARE(scalar(u"Select RoomPrice From Room Where RoomIndex = ?"_s, {room}).toDouble(), 20.0);
}

// A room may change the case of its own name; another room's name in any case
// is taken. Links follow the exact old name only, so rows of an older room that
// differs only in case stay with it.
void RoomCatalogueTest::renameToAnotherCaseOfItsOwnName()
{
    const int room = addRoom(u"vip"_s, u"空闲"_s);
    const int older = addRoom(u"Vip"_s, u"空闲"_s); // written before the rule
    addRoom(u"Hall"_s, u"空闲"_s);
    QString error;
    for (const QString& name : {u"vip"_s, u"Vip"_s})
        insertRow(Database::connection(), u"Cost"_s, {{u"CostRoom"_s, name}, {u"CostBill"_s, 0}}, &error);
    // HALL matches Hall, and the next try, VIP, matches the other room Vip; each refusal adds one
    // message.
    open(u"修改"_s, room);
    form->Edit1->setText(u"HALL"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"该房间名称已经存在，请重新操作"_s});
    form->Edit1->setText(u"VIP"_s); // "Vip" is another room
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList(2, u"该房间名称已经存在，请重新操作"_s));
    form->hide();
    open(u"修改"_s, older);
    form->Edit1->setText(u"VIP"_s);
    form->ActionYesExecute(); // "vip" is another room, too
    QCOMPARE(messages->texts(), QStringList(3, u"该房间名称已经存在，请重新操作"_s));
    // With the older room gone, vip alone holds the name in any case, so its change to VIP now
    // lands.
    ExecSql(SqlText(u"Delete From Room Where RoomIndex = ?"_s, {older}));
    form->hide();
    open(u"修改"_s, room);
    form->Edit1->setText(u"VIP"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts().last(), u"记录修改成功"_s);
    QCOMPARE(scalar(u"Select RoomName From Room Where RoomIndex = ?"_s, {room}).toString(), u"VIP"_s);
    // Only vip's entry follows the rename; the entry named Vip keeps its name although that room
    // is gone.
    QCOMPARE(countRows(u"Select * From Cost Where CostRoom = 'VIP'"_s), 1);
    QCOMPARE(countRows(u"Select * From Cost Where CostRoom = 'Vip'"_s), 1);
}

// A room in overtime is edited to the second charge type and price 12.5. Reopening shows the
// stored type and price, and the edit has left the state unchanged.
void RoomCatalogueTest::editKeepsStateAndShowsPriceAgain()
{
    const int room = addRoom(u"A"_s, u"超时"_s);
    open(u"修改"_s, room);
    form->ComboBox1->setCurrentIndex(1);
    form->Edit2->setText(u"12.5"_s);
    form->ActionYesExecute();
    form->hide();
    open(u"修改"_s, room);
    QCOMPARE(form->Edit2->text(), u"12.5"_s);
    QCOMPARE(form->ComboBox1->currentText(), u"计次收费"_s);
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"超时"_s);
}

// The first delete leaves the room and the Deleted flag untouched. With Yes scripted, the
// warning's title and text are checked, Deleted is set, the dialog is accepted and the room row is
// gone.
void RoomCatalogueTest::deleteAsksFirst()
{
    const int room = addRoom(u"A"_s, u"占用"_s);
    open(u"修改"_s, room);
    form->ActionDeleteExecute(); // unanswered: No
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
    QVERIFY(!form->Deleted);
    messages->answer({true});
    form->ActionDeleteExecute();
    QCOMPARE(messages->shown.back().title, u"删除警告"_s);
    QCOMPARE(messages->shown.back().text, u"确实要删除该房间吗？"_s);
    QVERIFY(form->Deleted);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 0);
}

QTEST_MAIN(RoomCatalogueTest)
#include "RoomCatalogueTest.moc"
