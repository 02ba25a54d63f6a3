/*
 * Drives the bill correction window TFormBill offscreen against a new database. Each test inserts
 * a closed bill through addBill, which also sets the form's RecordIndex to it, adds cost lines
 * through AddCost or the TFormCost dialog, then calls the form's action handlers directly.
 * ScriptedMessages records each message box and gives scripted answers, RecordingPreview captures
 * the printed HTML, and whenModal runs a check against the next modal TFormCost. Results are read
 * from the form's boxes and from the Bill and Cost rows.
 */
#include "BillForm.h"
#include "CostEntries.h"
#include "CostForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "ModalHelper.h"
#include "RowTexts.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Correcting a closed bill and its lines, offscreen.
class BillFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showRecomputesFromTheLines();
    void addingALineStoresTheAmountsAtOnce();
    void deletingTheOnlyLine();
    void saveValidatesAmountsAndStoresTheBoxes();
    void amountsPastTheLimitWriteNothing_data();
    void amountsPastTheLimitWriteNothing();
    void consumptionPastTheLimitWritesNothing();
    void editingALineShowsItsOwnItem();
    void reprintShowsTheNewLines();

private:
    int addBill(double roomCost, double storedOther, double storedTotal);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    std::unique_ptr<TFormBill> form;
};

void BillFormTest::init()
{
    // Program files are copied before the database is created, and the message and preview
    // recorders exist before the form.
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    form = std::make_unique<TFormBill>();
}

void BillFormTest::cleanup()
{
    // Torn down in the reverse order of init, form first and program last.
    form.reset();
    preview.reset();
    messages.reset();
    program.reset();
}

int BillFormTest::addBill(double roomCost, double storedOther, double storedTotal)
{
    QString error;
    const qint64 bill = insertRow(Database::connection(), u"Bill"_s,
                                  {{u"BillSerial"_s, u"261211001"_s},
                                   {u"BillCreateTime"_s, u"2026-12-11 12:40:00"_s},
                                   {u"BillBeginTime"_s, u"2026-12-11 10:00:00"_s},
                                   {u"BillEndTime"_s, u"2026-12-11 12:00:00"_s},
                                   {u"BillRoomName"_s, u"A01"_s},
                                   {u"BillRoomUser"_s, u"张先生"_s},
                                   {u"BillRoomPrice"_s, 20},
                                   {u"BillRoomType"_s, u"计时收费"_s},
                                   {u"BillRoomCost"_s, roomCost},
                                   {u"BillOtherCost"_s, storedOther},
                                   {u"BillTotalCost"_s, storedTotal},
                                   {u"BillRemark"_s, QString()}},
                                  &error);
    if (bill < 0)
        qFatal("addBill: %s", qPrintable(error));
    // The form shows this bill on show(), so addBill must come before show().
    form->RecordIndex = int(bill);
    return int(bill);
}

void BillFormTest::showRecomputesFromTheLines()
{
    // The stored total of 999 disagrees with its parts: show() sums the lines again, 5.555 to
    // 5.56, and the total 40 + 5.56 = 45.56, which saving then stores.
    const int bill = addBill(40, 0, 999);
    QString error;
    QVERIFY(AddCost({0, bill, u"A01"_s, u"可乐"_s, 5.555, QString()}, &error));
    form->show();
    QCOMPARE(form->Edit1->text(), u"261211001"_s);
    QCOMPARE(form->Edit6->text(), u"5.56"_s); // rounded to two places
    QCOMPARE(form->Edit7->text(), u"45.56"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"帐单修改成功"_s});
    QVERIFY(form->Changed);
    QCOMPARE(scalar(u"Select BillTotalCost From Bill Where BillIndex = ?"_s, {bill}).toDouble(), 45.56);
}

void BillFormTest::addingALineStoresTheAmountsAtOnce()
{
    const int bill = addBill(40, 0, 40);
    form->show();
    // Registered before NewLineExecute opens the dialog; the dialog shows the bill's room, and the
    // line is 手套 for 10, making the total 40 + 10 = 50.
    whenModal<TFormCost>([](TFormCost* cost) {
        QCOMPARE(cost->RoomName->text(), u"A01"_s);
        cost->ComboBox1->setEditText(u"手套"_s);
        cost->Edit1->setText(u"10"_s);
        cost->ActionYesExecute();
    });
    form->NewLineExecute();
    QCOMPARE(form->Edit6->text(), u"10"_s);
    QCOMPARE(form->Edit7->text(), u"50"_s);
    form->reject(); // cancelling keeps what the line change stored
    QVERIFY(form->Changed);
    QCOMPARE(rowTexts(u"Select BillOtherCost, BillTotalCost From Bill Where BillIndex = ?"_s, {bill}),
             QStringList{u"10.0/50.0"_s});
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = ? And CostReason = ?"_s, {bill, u"手套"_s}), 1);
}

void BillFormTest::deletingTheOnlyLine()
{
    const int bill = addBill(40, 10, 50);
    QString error;
    QVERIFY(AddCost({0, bill, u"A01"_s, u"可乐"_s, 10, QString()}, &error));
    form->show();
    // Scripts a yes for the delete confirmation. The only line starts out selected; after it is
    // gone a second delete has nothing selected and only warns.
    messages->answer({true});
    form->DeleteLineExecute();
    QCOMPARE(messages->shown.back().title, u"删除警告"_s);
    QCOMPARE(messages->shown.back().text, u"确实要删除该记录吗？"_s);
    QCOMPARE(form->Edit6->text(), u"0"_s);
    QCOMPARE(form->Edit7->text(), u"40"_s);
    QCOMPARE(scalar(u"Select BillTotalCost From Bill Where BillIndex = ?"_s, {bill}).toDouble(), 40.0);
    form->DeleteLineExecute();
    QCOMPARE(messages->shown.back().text, u"请先选中需要删除的记录"_s);
}

void BillFormTest::saveValidatesAmountsAndStoresTheBoxes()
{
    const int bill = addBill(40, 0, 40);
    QString error;
    QVERIFY(AddCost({0, bill, u"A01"_s, u"可乐"_s, 5, QString()}, &error));
    form->show();
    // The room cost box refuses "abc" with the format message and leaves the form open for
    // correction.
    form->Edit5->setText(u"abc"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"金额格式有误，请重新输入"_s});
    QVERIFY(form->isVisible());
    form->Edit5->setText(u"60"_s);
    // 60 + 5 would give 65, so 70 in the table shows the total box is saved as typed. The create
    // time stays as it was.
    form->Edit7->setText(u"70"_s); // stored as typed, not recomputed
    form->Edit2->setText(u"B02"_s);
    form->Edit8->setText(u"补录"_s);
    form->ActionYesExecute();
    QCOMPARE(rowTexts(u"Select BillRoomName, BillRoomCost, BillTotalCost, BillRemark, BillCreateTime "
                      u"From Bill Where BillIndex = ?"_s,
                      {bill}),
             QStringList{u"B02/60.0/70.0/补录/2026-12-11 12:40:00"_s});
    // The lines keep their room name.
    QCOMPARE(countRows(u"Select * From Cost Where CostRoom = 'A01'"_s), 1);
}

void BillFormTest::amountsPastTheLimitWriteNothing_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("amount");
    // The box index picks Edit4 to Edit7: price, room cost, other cost, total.
    QTest::newRow("price 1e10") << 0 << u"10000000000"_s;
    QTest::newRow("room cost 1e10") << 1 << u"10000000000"_s;
    QTest::newRow("other cost 1e17") << 2 << u"100000000000000000"_s;
    QTest::newRow("total 1e10") << 3 << u"10000000000.00"_s;
}

// A bill takes no amount that money entry would refuse, so that no report
// sums past what it counts exactly.
void BillFormTest::amountsPastTheLimitWriteNothing()
{
    QFETCH(int, box);
    QFETCH(QString, amount);
    const int bill = addBill(40, 0, 40);
    form->show();
    const QList<QLineEdit*> boxes{form->Edit4, form->Edit5, form->Edit6, form->Edit7};
    boxes[box]->setText(amount);
    // The room name is changed too, and A01 staying in the table shows a refused amount stops the
    // name from being saved as well.
    form->Edit2->setText(u"B02"_s);
    form->ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"“%1”不是有效的金额"_s.arg(amount)});
    QVERIFY(form->isVisible());
    QCOMPARE(rowTexts(u"Select BillRoomName, BillRoomCost, BillOtherCost, BillTotalCost From Bill Where BillIndex = ?"_s,
                      {bill}),
             QStringList{u"A01/40.0/0.0/40.0"_s});
}

void BillFormTest::consumptionPastTheLimitWritesNothing()
{
    const int bill = addBill(40, 0, 40);
    form->show();
    // Captures this because the check reads messages inside the dialog, which stays open after the
    // refusal until the test rejects it.
    whenModal<TFormCost>([this](TFormCost* cost) {
        cost->ComboBox1->setEditText(u"手套"_s);
        cost->Edit1->setText(u"10000000000"_s);
        cost->ActionYesExecute();
        QCOMPARE(messages->texts(), QStringList{u"“10000000000”不是有效的金额"_s});
        QVERIFY(cost->isVisible());
        cost->reject();
    });
    form->NewLineExecute();
    QCOMPARE(countRows(u"Select * From Cost"_s), 0);
    QCOMPARE(rowTexts(u"Select BillOtherCost, BillTotalCost From Bill Where BillIndex = ?"_s, {bill}),
             QStringList{u"0.0/40.0"_s});
}

void BillFormTest::editingALineShowsItsOwnItem()
{
    const int bill = addBill(40, 0, 40);
    QString error;
    // The catalogue lists 可乐 at 6, while the line holds 5 and a remark, so the dialog must load
    // the line's own values.
    QVERIFY(AddCostItem(u"可乐"_s, 6, &error) == SaveItemOutcome::Saved);
    QVERIFY(AddCost({0, bill, u"A01"_s, u"可乐"_s, 5, u"两瓶"_s}, &error));
    form->show();
    whenModal<TFormCost>([](TFormCost* cost) {
        QCOMPARE(cost->ComboBox1->currentText(), u"可乐"_s);
        QCOMPARE(cost->Edit1->text(), u"5"_s); // its own amount, not the catalogue's 6
        QCOMPARE(cost->Memo1->toPlainText(), u"两瓶"_s);
        cost->Edit1->setText(u"7"_s);
        cost->ActionYesExecute();
    });
    form->EditLineExecute();
    // The edited line of 7 gives 40 + 7 = 47 and stays on the same bill.
    QCOMPARE(form->Edit7->text(), u"47"_s);
    QCOMPARE(scalar(u"Select CostBill From Cost Where CostMoney = 7"_s).toInt(), bill);
}

void BillFormTest::reprintShowsTheNewLines()
{
    const int bill = addBill(40, 0, 40);
    QString error;
    QVERIFY(AddCost({0, bill, u"A01"_s, u"热巧克力"_s, 12, QString()}, &error));
    form->show();
    // The new name is never saved, so its absence from the preview shows the reprint reads the
    // stored bill while still picking up its lines.
    form->Edit2->setText(u"未保存的名称"_s);
    form->ReprintExecute();
    QCOMPARE(preview->shownHtml.size(), 1);
    QVERIFY(preview->shownHtml[0].contains(u"热巧克力"_s));
    QVERIFY(!preview->shownHtml[0].contains(u"未保存的名称"_s));
}

// The forms are widgets, so this test needs a full application object.
QTEST_MAIN(BillFormTest)
#include "BillFormTest.moc"
