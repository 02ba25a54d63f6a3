#include "BillForm.h"
#include "Database.h"
#include "DateTimePickers.h"
#include "Query.h"
#include "RoomForm.h"
#include "RowTexts.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The billing unit from the room window's charge to the bill: checkout keeps
// the unit, and the ticket, the bill window and a reprint show it from the
// bill, whatever the option says later.
class BillingUnitTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roomWindowChargesByTheUnitAndTheBillKeepsIt();
    void hourlyAndPerUseBillsShowNoUnit_data();
    void hourlyAndPerUseBillsShowNoUnit();

private:
    // Checks the room out through its window and returns the new bill's key.
    int checkOut(int room);
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    const QDateTime begin{QDate(2026, 12, 11), QTime(10, 0)};
};

void BillingUnitTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(11, 10)));
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
}

void BillingUnitTest::cleanup()
{
    preview.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

int BillingUnitTest::checkOut(int room)
{
    TFormRoom form;
    form.RecordIndex = room;
    form.show();
    messages->answer({true});
    form.ActionBillExecute();
    return scalar(u"Select Max(BillIndex) From Bill"_s).toInt();
}

void BillingUnitTest::roomWindowChargesByTheUnitAndTheBillKeepsIt()
{
    QVERIFY(writeSetting(Setting::BillingUnit, u"30分钟"_s));
    QVERIFY(writeSetting(Setting::GraceMinutes, u"5"_s));
    // 1:03 at 20 an hour: 58 minutes after the grace, two half hours, 20.00.
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, begin.addSecs(63 * 60));
    TFormRoom form;
    form.RecordIndex = room;
    form.show();
    QCOMPARE(form.Edit2->text(), u"20.00"_s);
    // Three minutes more: 1:06, 61 minutes counted, three half hours.
    form.EndPickers->setValue(begin.addSecs(66 * 60));
    QCOMPARE(form.Edit2->text(), u"30.00"_s);
    form.hide();

    const int bill = checkOut(room);
    QCOMPARE(rowTexts(u"Select BillUnit, BillRoomCost From Bill Where BillIndex = ?"_s, {bill}),
             QStringList{u"30/20.0"_s});
    QCOMPARE(preview->shownHtml.size(), 1);
    QVERIFY2(preview->shownHtml[0].contains(u"<td>计费单位：</td><td>30分钟</td>"_s), qPrintable(preview->shownHtml[0]));

    // Back to hours: the bill still says half hours, in its window and on a reprint.
    QVERIFY(writeSetting(Setting::BillingUnit, u"1小时"_s));
    TFormBill billForm;
    billForm.RecordIndex = bill;
    billForm.show();
    QVERIFY(billForm.billingUnitLabel->isVisible());
    QCOMPARE(billForm.billingUnitLabel->text(), u"计费单位：30分钟"_s);
    billForm.ReprintExecute();
    QCOMPARE(preview->shownHtml.size(), 2);
    QVERIFY(preview->shownHtml[1].contains(u"<td>计费单位：</td><td>30分钟</td>"_s));
}

void BillingUnitTest::hourlyAndPerUseBillsShowNoUnit_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("unitOption");
    QTest::addColumn<int>("storedUnit");
    QTest::newRow("by the hour") << u"计时收费"_s << u"1小时"_s << 60;
    QTest::newRow("per use while quarters are set") << u"计次收费"_s << u"15分钟"_s << 60;
}

void BillingUnitTest::hourlyAndPerUseBillsShowNoUnit()
{
    QFETCH(QString, type);
    QFETCH(QString, unitOption);
    QFETCH(int, storedUnit);
    QVERIFY(writeSetting(Setting::BillingUnit, unitOption));
    const int room = addRoom(u"A01"_s, u"占用"_s, type, begin, begin.addSecs(3600));
    const int bill = checkOut(room);
    QCOMPARE(scalar(u"Select BillUnit From Bill Where BillIndex = ?"_s, {bill}).toInt(), storedUnit);
    QCOMPARE(preview->shownHtml.size(), 1);
    QVERIFY(!preview->shownHtml[0].contains(u"计费单位"_s));
    // A window shown for a half-hour bill before must not keep its label.
    ExecSql(SqlText(u"Update Bill Set BillUnit = 30, BillRoomType = '计时收费' Where BillIndex = 1"_s));
    TFormBill billForm;
    billForm.RecordIndex = 1;
    billForm.show();
    QVERIFY(billForm.billingUnitLabel->isVisible());
    billForm.hide();
    billForm.RecordIndex = bill;
    billForm.show();
    QVERIFY(!billForm.billingUnitLabel->isVisible());
}

QTEST_MAIN(BillingUnitTest)
#include "BillingUnitTest.moc"
