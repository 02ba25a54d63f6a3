/*
 * Exercises the settings window TFormSetting offscreen: its option combos and their confirm
 * actions, the checkout account, the ring sound, the user and cost-item grids, the clean-up
 * actions and the maintenance group. Each test gets a new program and database from init, and
 * reads or writes stored options through readSetting, writeSetting and optionsWritten. The tests
 * show that a choice reaches storage through its Yes action; showing the window or changing a
 * combo does not store it. Modal child windows are driven by handlers queued with whenModal before
 * the action that opens them. ScriptedMessages records message boxes and answers confirmations
 * with the replies queued by answer, and answers no when none is queued.
 */
#include "AuditForm.h"
#include "CostEntries.h"
#include "CostReasonForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "Globals.h"
#include "IniOptions.h"
#include "IniFile.h"
#include "ModalHelper.h"
#include "PowerForm.h"
#include "Query.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The settings window's options and lists, offscreen.
class SettingFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void optionsFromAMissingFile();
    void eachYesWritesItsKey_data();
    void eachYesWritesItsKey();
    void unconfirmedChoicesAreNotWritten();
    void rinkName();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void checkoutAccountChoice();
    void noAccountsToChoose();
    void loginModeShowsTheUserList();
    void ringFileChooseAndListen();
    void usersAndItems();
    void itemNamesIgnoreLatinCase();
    void cleanUpsSetChanged();
    void maintenanceOpensTheChangeLog();

private:
    void addAccount(const QString& name);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<TFormSetting> form;
};

// The form is created but not shown; each test calls show() itself, and hides and shows again to
// see values reloaded from storage.
void SettingFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    form = std::make_unique<TFormSetting>();
}

void SettingFormTest::cleanup()
{
    form.reset();
    messages.reset();
    program.reset();
}

// In a new database the 现金 account has index 2, so the first account added here gets index 3, the
// value checkoutAccountChoice stores. The error text is not checked.
void SettingFormTest::addAccount(const QString& name)
{
    QString error;
    insertRow(Database::connection(), u"Account"_s, {{u"AccountName"_s, name}, {u"AccountType"_s, 1}}, &error);
}

void SettingFormTest::optionsFromAMissingFile()
{
    // optionsWritten is empty both before and after show(), so the defaults below come from code
    // and showing them creates no entries.
    QCOMPARE(optionsWritten(), QStringList());
    form->show();
    QCOMPARE(form->ComboBox1->currentText(), u"自动登录"_s);
    QCOMPARE(form->Edit1->text(), program->appDir() + u"ShortRing.wav"_s);
    QCOMPARE(form->ComboBox2->currentText(), u"一次响铃"_s);
    QCOMPARE(form->ComboBox3->currentText(), u"结帐时打印小票"_s);
    QCOMPARE(form->ComboBox5->currentText(), u"现金"_s);
    QCOMPARE(form->ComboBox4->currentText(), u"纵向打印"_s);
    QCOMPARE(form->ComboBox7->currentText(), u"按日期生成编号"_s);
    QCOMPARE(form->rinkNameEdit->text(), u"锐滑溜冰场"_s);
    QVERIFY(!form->Changed);
    QCOMPARE(optionsWritten(), QStringList()); // showing writes nothing
}

// Each row names a combo, a value to pick in it and the confirmation its Yes action must show; the
// row tag also picks the control in the test body.
void SettingFormTest::eachYesWritesItsKey_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("login") << u"手动登录"_s << u"软件登录模式修改成功"_s;
    QTest::newRow("ring mode") << u"多次响铃"_s << u"响铃模式设置成功"_s;
    QTest::newRow("ticket") << u"结帐时不打印小票"_s << u"小票打印模式设置成功"_s;
    QTest::newRow("print type") << u"横向打印"_s << u"报表打印方式设置为：横向打印"_s;
    QTest::newRow("serials") << u"按数字生成编号"_s << u"编号自动生成方式设置为：按数字生成编号"_s;
}

void SettingFormTest::eachYesWritesItsKey()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    form->show();
    struct Control {
        const char* row;
        Setting setting;
        QComboBox* combo;
        void (TFormSetting::*yes)();
    };
    // Maps each data tag to its setting key, combo and Yes slot. find_if matches on
    // QTest::currentDataTag, so a data row without an entry here fails the QVERIFY below.
    const Control controls[] = {
        {"login", Setting::LoginMode, form->ComboBox1, &TFormSetting::LoginModeYes},
        {"ring mode", Setting::RingMode, form->ComboBox2, &TFormSetting::RingModeYes},
        {"ticket", Setting::TicketPrint, form->ComboBox3, &TFormSetting::TicketYes},
        {"print type", Setting::PrintType, form->ComboBox4, &TFormSetting::PrintTypeYes},
        {"serials", Setting::MoneyIndex, form->ComboBox7, &TFormSetting::MoneyIndexYes},
    };
    const auto control = std::ranges::find_if(
        controls, [](const Control& c) { return qstrcmp(c.row, QTest::currentDataTag()) == 0; });
    QVERIFY(control != std::end(controls));
    control->combo->setCurrentText(value);
    (form.get()->*control->yes)();
    QCOMPARE(messages->texts(), QStringList{message});
    QCOMPARE(readSetting(control->setting), value);
    form->hide();
    form->show();
    QCOMPARE(control->combo->currentText(), value);
}

void SettingFormTest::unconfirmedChoicesAreNotWritten()
{
    QVERIFY(writeSetting(Setting::RingMode, u"响个不停"_s)); // neither value: shown as the second item
    form->show();
    QCOMPARE(form->ComboBox2->currentText(), u"多次响铃"_s);
    // Changing the ticket combo without its Yes action is lost at the next show, and the stored
    // value keeps its default.
    form->ComboBox3->setCurrentIndex(1);
    form->hide();
    form->show();
    QCOMPARE(form->ComboBox3->currentText(), u"结帐时打印小票"_s);
    QCOMPARE(readSetting(Setting::TicketPrint), u"结帐时打印小票"_s);
}

void SettingFormTest::rinkName()
{
    form->show();
    // Leading and trailing spaces are trimmed both in the stored name and in the message.
    form->rinkNameEdit->setText(u"  冰雪乐园 "_s);
    form->RinkNameYes();
    QCOMPARE(messages->texts(), QStringList{u"场馆名称设置为：冰雪乐园"_s});
    QCOMPARE(readSetting(Setting::RinkName), u"冰雪乐园"_s);
    form->hide();
    form->show();
    QCOMPARE(form->rinkNameEdit->text(), u"冰雪乐园"_s);
    // A printout heading must never come out empty.
    form->rinkNameEdit->setText(u"　 "_s);
    // A full-width space followed by an ASCII space is blank after trimming, so the name is
    // refused and the earlier one stays stored.
    form->RinkNameYes();
    QCOMPARE(messages->texts().last(), u"请输入场馆名称"_s);
    QCOMPARE(readSetting(Setting::RinkName), u"冰雪乐园"_s);
}

// Gives one row per Yes action, keyed by the names used in the map of failedWriteIsReported.
void SettingFormTest::failedWriteIsReported_data()
{
    QTest::addColumn<QString>("option");
    for (const QString& option : {u"login"_s, u"ring file"_s, u"ring mode"_s, u"ticket"_s, u"print type"_s,
                                  u"serials"_s, u"account"_s, u"rink name"_s})
        QTest::newRow(qPrintable(option)) << option;
}

void SettingFormTest::failedWriteIsReported()
{
    // Every option used to confirm its change even when the file could not be
    // written, and the change was gone at the next start.
    QFETCH(QString, option);
    const QMap<QString, void (TFormSetting::*)()> yes = {
        {u"login"_s, &TFormSetting::LoginModeYes},  {u"ring file"_s, &TFormSetting::RingFileYes},
        {u"ring mode"_s, &TFormSetting::RingModeYes}, {u"ticket"_s, &TFormSetting::TicketYes},
        {u"print type"_s, &TFormSetting::PrintTypeYes}, {u"serials"_s, &TFormSetting::MoneyIndexYes},
        {u"account"_s, &TFormSetting::AccountYes},    {u"rink name"_s, &TFormSetting::RinkNameYes}};
    // Creates a plain file named blocker and puts the ini path inside it, so the ini folder cannot
    // be created and every write must fail.
    QFile blocker(program->appDir() + u"blocker"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    globals().IniPath = program->appDir() + u"blocker/Glidewarden.ini"_s; // its folder is a file
    form->show();
    QVERIFY(yes.contains(option));
    (form.get()->*yes.value(option))();
    // Exactly one error box names the path, and optionsWritten stays empty.
    QCOMPARE(messages->texts(), QStringList{u"参数保存失败："_s + globals().IniPath});
    QCOMPARE(messages->shown.front().kind, u"error"_s);
    QCOMPARE(optionsWritten(), QStringList());
}

void SettingFormTest::checkoutAccountChoice()
{
    addAccount(u"工商银行"_s);
    // AccountForBill holds an account index as text; 3 is the account just added.
    QVERIFY(writeSetting(Setting::AccountForBill, u"3"_s));
    form->show();
    QCOMPARE(form->ComboBox5->currentText(), u"工商银行"_s);
    // An account that no longer exists: the first of the list shows, and "确定" stores it.
    QVERIFY(writeSetting(Setting::AccountForBill, u"99"_s));
    form->hide();
    form->show();
    QCOMPARE(form->ComboBox5->currentText(), u"现金"_s);
    form->AccountYes();
    QCOMPARE(messages->texts(), QStringList{u"结帐银行设置为为：现金"_s});
    // Confirming the first entry shown stores its index, 2.
    QCOMPARE(readSetting(Setting::AccountForBill), u"2"_s);
}

void SettingFormTest::noAccountsToChoose()
{
    // With every account above index 1 deleted the combo is empty. AccountYes then only asks for
    // an account to be entered first and writes nothing, so the default 2 stays.
    ExecSql(SqlText(u"Delete From Account Where AccountIndex > 1"_s));
    form->show();
    QCOMPARE(form->ComboBox5->count(), 0);
    form->AccountYes();
    QCOMPARE(messages->texts(), QStringList{u"请先在财务管理模块，录入银行帐户"_s});
    QCOMPARE(readSetting(Setting::AccountForBill), u"2"_s);
    QCOMPARE(optionsWritten(), QStringList());
}

void SettingFormTest::loginModeShowsTheUserList()
{
    // The label and the user grid follow the login combo as soon as it changes, while the stored
    // mode changes only on confirm.
    form->show();
    QCOMPARE(form->Label1->text(), u"以经营主管身份自动登录"_s);
    QVERIFY(!form->DBGridEh1->isVisibleTo(form.get()));
    form->ComboBox1->setCurrentText(u"手动登录"_s);
    QCOMPARE(form->Label1->text(), u"要输入帐号密码登录软件"_s);
    QVERIFY(form->DBGridEh1->isVisibleTo(form.get()));
    QCOMPARE(readSetting(Setting::LoginMode), u"自动登录"_s); // stored only by its "确定"
}

void SettingFormTest::ringFileChooseAndListen()
{
    // These dialog and sound objects exist only for this test; the file dialog must open in the
    // program folder.
    ScriptedFileDialogs dialogs;
    RecordingSoundPlayer sound;
    dialogs.answers = {u"/sounds/bell.wav"_s};
    form->show();
    form->RingFileChoose();
    QCOMPARE(dialogs.started, QStringList{program->appDir()});
    QCOMPARE(form->Edit1->text(), u"/sounds/bell.wav"_s);
    // Choosing a file fills the edit but leaves the stored ring file at its default until
    // RingFileYes. Listen plays whatever the edit holds.
    QCOMPARE(readSetting(Setting::RingFile), program->appDir() + u"ShortRing.wav"_s);
    form->RingFileListen();
    QCOMPARE(sound.played, QStringList{u"/sounds/bell.wav"_s});
    form->RingFileYes();
    QCOMPARE(readSetting(Setting::RingFile), u"/sounds/bell.wav"_s);
    QCOMPARE(messages->texts(), QStringList{u"响铃声音设置成功"_s});
}

void SettingFormTest::usersAndItems()
{
    form->show();
    // A new database holds one user; the TFormPower handler adds a second.
    QCOMPARE(form->DBGridEh1->model()->rowCount(), 1);
    whenModal<TFormPower>([](TFormPower* power) {
        power->Edit1->setText(u"前台"_s);
        power->ActionYesExecute();
    });
    form->ActionNewPowerExecute();
    QCOMPARE(form->DBGridEh1->model()->rowCount(), 2);
    // Any user may be deleted, the supervisor too.
    form->DBGridEh1->selectRow(0);
    // Queues a yes for the delete confirmation. Row 0 is the supervisor, whose row disappears.
    messages->answer({true});
    form->ActionDeletePowerExecute();
    QCOMPARE(messages->shown.back().title, u"删除警告"_s);
    QCOMPARE(messages->shown.back().text, u"确定要删除该记录吗？"_s);
    QCOMPARE(countRows(u"Select * From Power Where PowerName = ?"_s, {u"经营主管"_s}), 0);

    // No cost item exists yet, so editing only asks for a selection.
    form->ActionEditCostReasonExecute();
    QCOMPARE(messages->texts().last(), u"请先选中需要修改的记录"_s);
    whenModal<TFormCostReason>([](TFormCostReason* item) {
        item->Edit1->setText(u"热可可"_s);
        item->Edit2->setText(u"abc"_s); // not a number: stored as 0
        item->ActionYesExecute();
    });
    form->ActionNewCostReasonExecute();
    QCOMPARE(messages->texts().last(), u"项目　热可可　新增成功"_s);
    QCOMPARE(form->DBGridEh2->model()->rowCount(), 1);
    QCOMPARE(scalar(u"Select CostReasonPrice From CostReason"_s).toDouble(), 0.0);
    // A duplicate name is refused inside the entry window, which stays visible; the handler then
    // closes it with reject.
    bool stayedOpen = false;
    whenModal<TFormCostReason>([&stayedOpen](TFormCostReason* item) {
        item->Edit1->setText(u"热可可"_s);
        item->ActionYesExecute(); // refused: the window stays open for a new name
        stayedOpen = item->isVisible();
        item->reject();
    });
    form->ActionNewCostReasonExecute();
    QVERIFY(stayedOpen);
    QCOMPARE(messages->texts().last(), u"该项目名称已经存在，请重新操作"_s);
    QCOMPARE(form->DBGridEh2->model()->rowCount(), 1);
    // None of these user or item actions sets Changed, unlike the clean-ups in cleanUpsSetChanged.
    QVERIFY(!form->Changed);
}

// "cola" beside "Cola" would be two items the operator cannot tell apart.
void SettingFormTest::itemNamesIgnoreLatinCase()
{
    QString error;
    // Items added through the library functions, outside the window. The window's add must still
    // see Cola when COLA is typed.
    QCOMPARE(AddCostItem(u"Cola"_s, 5, &error), SaveItemOutcome::Saved);
    QCOMPARE(AddCostItem(u"Tea"_s, 3, &error), SaveItemOutcome::Saved);
    form->show();
    whenModal<TFormCostReason>([](TFormCostReason* item) {
        item->Edit1->setText(u"COLA"_s);
        item->ActionYesExecute();
        item->reject();
    });
    form->ActionNewCostReasonExecute();
    QCOMPARE(messages->texts(), QStringList{u"该项目名称已经存在，请重新操作"_s});
    const int cola = scalar(u"Select CostReasonIndex From CostReason Where CostReasonName = 'Cola'"_s).toInt();
    // Renaming Cola to tea clashes with Tea. Renaming it to COLA matches only its own row, so it
    // is saved with price 6.
    QCOMPARE(EditCostItem(cola, u"tea"_s, 5, &error), SaveItemOutcome::DuplicateName);
    QCOMPARE(EditCostItem(cola, u"COLA"_s, 6, &error), SaveItemOutcome::Saved); // its own name
    // The entry window's look-up and its "保存" find the item whatever the case typed.
    std::optional<CostItem> found;
    QVERIFY(FindCostItem(u"cola"_s, &found, &error));
    QVERIFY(found);
    QCOMPARE(found->name, u"COLA"_s);
    // Saving a price under the name Cola finds the row now spelled COLA and sets 7 without adding
    // a third row.
    QVERIFY(SaveCostItemPrice(u"Cola"_s, 7, &error));
    QCOMPARE(countRows(u"Select * From CostReason"_s), 2);
    QCOMPARE(scalar(u"Select CostReasonPrice From CostReason Where CostReasonIndex = ?"_s, {cola}).toDouble(), 7.0);
}

void SettingFormTest::cleanUpsSetChanged()
{
    form->show();
    form->ClearBookingsExecute(); // No
    QVERIFY(!form->Changed);
    // Two yes replies cover the two confirmations, and Changed becomes true. Messages from index 1
    // on hold each confirmation followed by its success note; index 0 is the confirmation answered
    // no above.
    messages->answer({true, true});
    form->ClearBookingsExecute();
    form->ClearConsumptionExecute();
    QVERIFY(form->Changed);
    QCOMPARE(messages->texts().mid(1), (QStringList{u"此操作将清空所有房间的一切预订记录，您确定要继续吗？"_s,
                                                    u"房间预订记录清空成功"_s,
                                                    u"此操作将清空所有房间的一切消费记录，您确定要继续吗？"_s,
                                                    u"房间消费记录清空成功"_s}));
}

// The log is reached from the maintenance group, beside backup and restore.
void SettingFormTest::maintenanceOpensTheChangeLog()
{
    form->show();
    QGroupBox* maintenance = nullptr;
    // Finds the group by its title; if several groups match, the last one found is kept.
    for (QGroupBox* group : form->findChildren<QGroupBox*>())
        if (group->title() == u"数据维护"_s)
            maintenance = group;
    QVERIFY(maintenance);
    QStringList captions;
    QPushButton* logButton = nullptr;
    for (QPushButton* button : maintenance->findChildren<QPushButton*>()) {
        captions << button->text();
        if (button->text() == u"操作日志"_s)
            logButton = button;
    }
    // The group must hold exactly these three buttons in this order: backup, restore, then the
    // log.
    QCOMPARE(captions, (QStringList{u"备份数据"_s, u"恢复数据"_s, u"操作日志"_s}));
    bool opened = false;
    // The handler records that the log window opened modally from the button click, then closes
    // it.
    whenModal<TFormAudit>([&opened](TFormAudit* audit) {
        opened = true;
        audit->reject();
    });
    logButton->click();
    QVERIFY(opened);
}

QTEST_MAIN(SettingFormTest)
#include "SettingFormTest.moc"
