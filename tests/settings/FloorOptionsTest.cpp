/*
 * Tests the floor options box on the settings window, rebuilding a fresh program with an open
 * database, a message recorder and a settings form for every test. Each test shows the form, sets
 * or reads the box's four controls, and checks what the controls show, which messages were
 * recorded and what the settings file then holds. The data-driven test picks the control and its
 * confirm method from the row's tag, so the tag names must match the branches below.
 */
#include "FloorOptionsBox.h"
#include "Globals.h"
#include "IniOptions.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The floor options on the page "经营设置": shown from the file, each written
// by its own "确定" with its own message.
class FloorOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultsFromAMissingFile();
    void shownAsTheFileHoldsThem();
    void eachYesWritesItsKey_data();
    void eachYesWritesItsKey();
    void unconfirmedChangesAreNotWritten();
    void failedWriteIsReported();

private:
    // Reaches through form, so it is only usable between init and cleanup.
    FloorOptionsBox* box() const { return form->floorOptions; }
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<TFormSetting> form;
};

void FloorOptionsTest::init()
{
    // The database is opened before the form is built, so the form starts with a working
    // connection.
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    form = std::make_unique<TFormSetting>();
}

void FloorOptionsTest::cleanup()
{
    // Reset in the reverse of the order init made them, so the form goes first.
    form.reset();
    messages.reset();
    program.reset();
}

void FloorOptionsTest::defaultsFromAMissingFile()
{
    form->show();
    // The box sits on the page "经营设置".
    QCOMPARE(form->PageControl1->tabText(form->PageControl1->indexOf(box()->parentWidget())), u"经营设置"_s);
    // text() includes the spin box's suffix, unlike value() used in the other tests.
    QCOMPARE(box()->remindMinutes->text(), u"5 分钟"_s);
    QCOMPARE(box()->billingUnit->currentText(), u"1小时"_s);
    QCOMPARE(box()->graceMinutes->value(), 0);
    QCOMPARE(box()->autoBackup->currentText(), u"开启"_s);
    // Showing the form alone must write nothing.
    QCOMPARE(optionsWritten(), QStringList());
}

void FloorOptionsTest::shownAsTheFileHoldsThem()
{
    QVERIFY(writeSetting(Setting::RemindMinutes, u"0"_s));
    QVERIFY(writeSetting(Setting::BillingUnit, u"15分钟"_s));
    QVERIFY(writeSetting(Setting::GraceMinutes, u"7"_s));
    QVERIFY(writeSetting(Setting::AutoBackup, u"关闭"_s));
    form->show();
    QCOMPARE(box()->remindMinutes->value(), 0);
    QCOMPARE(box()->billingUnit->currentText(), u"15分钟"_s);
    QCOMPARE(box()->graceMinutes->value(), 7);
    QCOMPARE(box()->autoBackup->currentText(), u"关闭"_s);
}

void FloorOptionsTest::eachYesWritesItsKey_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("remind") << u"10"_s << u"到时提醒设置成功"_s;
    QTest::newRow("remind off") << u"0"_s << u"到时提醒设置成功"_s;
    QTest::newRow("unit") << u"30分钟"_s << u"计费单位设置成功"_s;
    QTest::newRow("grace") << u"5"_s << u"免费分钟设置成功"_s;
    QTest::newRow("backup") << u"关闭"_s << u"自动备份设置成功"_s;
}

void FloorOptionsTest::eachYesWritesItsKey()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    form->show();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Both "remind" rows keep this starting value; the other branches replace it.
    Setting setting = Setting::RemindMinutes;
    // A prefix test so that "remind" and "remind off" share one branch.
    if (tag.startsWith(u"remind"_s)) {
        box()->remindMinutes->setValue(value.toInt());
        box()->RemindYes();
    } else if (tag == u"unit"_s) {
        setting = Setting::BillingUnit;
        box()->billingUnit->setCurrentText(value);
        box()->BillingUnitYes();
    } else if (tag == u"grace"_s) {
        setting = Setting::GraceMinutes;
        box()->graceMinutes->setValue(value.toInt());
        box()->GraceYes();
    } else {
        setting = Setting::AutoBackup;
        box()->autoBackup->setCurrentText(value);
        box()->AutoBackupYes();
    }
    QCOMPARE(messages->texts(), QStringList{message});
    // The row's value must come back as the same string, so "0" and "10" round-trip through
    // toInt() unchanged.
    QCOMPARE(readSetting(setting), value);
}

void FloorOptionsTest::unconfirmedChangesAreNotWritten()
{
    form->show();
    box()->remindMinutes->setValue(30);
    box()->billingUnit->setCurrentIndex(2);
    // Hiding and showing again reloads the file, discarding the unconfirmed 30 and index 2.
    form->hide();
    form->show();
    QCOMPARE(box()->remindMinutes->value(), 5);
    QCOMPARE(box()->billingUnit->currentText(), u"1小时"_s);
    QCOMPARE(optionsWritten(), QStringList());
}

void FloorOptionsTest::failedWriteIsReported()
{
    // A plain file named "blocker" stands where the ini file's folder would have to be made.
    QFile blocker(program->appDir() + u"blocker"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    globals().IniPath = program->appDir() + u"blocker/Glidewarden.ini"_s; // its folder is a file
    form->show();
    // Pressed with no change, it still attempts the write and meets the failure.
    box()->BillingUnitYes();
    QCOMPARE(messages->texts(), QStringList{u"参数保存失败："_s + globals().IniPath});
    // The only recorded message must be of the error kind.
    QCOMPARE(messages->shown.front().kind, u"error"_s);
}

QTEST_MAIN(FloorOptionsTest)
#include "FloorOptionsTest.moc"
