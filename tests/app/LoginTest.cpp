#include "Database.h"
#include "Globals.h"
#include "IniFile.h"
#include "LoginForm.h"
#include "MainForm.h"
#include "ModalHelper.h"
#include "PowerForm.h"
#include "Query.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"
#include "Users.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Manual and automatic login, rights and the user window, through the real windows.
class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wrongEmptyAndRightPasswords();
    void lastUserIsPreselectedWithoutRegardToCase();
    void emptyUserTableOnlyCancels();
    void oneRightShowsOneButton();
    void userSwitchCancelledKeepsTheUser();
    void newUserAndRightsText_data();
    void newUserAndRightsText();
    void supervisorRules();
    void renameToATakenName();
    void onlyCancelLeavesTheLoginWindow();

private:
    int addUser(const QString& name, const QString& password, const QString& rights);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
};

void LoginTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
}

void LoginTest::cleanup()
{
    messages.reset();
    program.reset();
}

int LoginTest::addUser(const QString& name, const QString& password, const QString& rights)
{
    QString error;
    return int(insertRow(Database::connection(), u"Power"_s,
                         {{u"PowerName"_s, name}, {u"PowerKey"_s, password}, {u"PowerRange"_s, rights}}, &error));
}

void LoginTest::wrongEmptyAndRightPasswords()
{
    addUser(u"收银员"_s, u"Secret"_s, u"财务管理"_s);
    TFormLogin login;
    login.show();
    QCOMPARE(login.ComboBox1->currentText(), u"经营主管"_s);
    QVERIFY(!login.Label3->isHidden()); // the supervisor's password is empty
    login.ComboBox1->setCurrentText(u"收银员"_s);
    QVERIFY(login.Label3->isHidden());
    for (const QString& wrong : {u"secret"_s, u""_s, u" Secret"_s}) {
        login.Edit1->setText(wrong);
        login.ActionYesExecute();
    }
    QCOMPARE(messages->texts(), QStringList(3, u"密码不正确，请重新操作"_s));
    QVERIFY(login.isVisible());
    QVERIFY(globals().CurrentUser.isEmpty());
    login.Edit1->setText(u"Secret"_s);
    login.ActionYesExecute();
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(globals().CurrentUser, u"收银员"_s);
    QCOMPARE(globals().CurrentRights, u"财务管理"_s);

    login.show();
    login.ComboBox1->setCurrentText(u"经营主管"_s);
    login.ActionYesExecute(); // empty box, empty password
    QCOMPARE(globals().CurrentUser, u"经营主管"_s);
}

void LoginTest::lastUserIsPreselectedWithoutRegardToCase()
{
    addUser(u"Alice"_s, u"1"_s, QString());
    QVERIFY(WriteIniValue(u"Glidewarden"_s, u"LastUser"_s, u"ALICE"_s, globals().IniPath));
    TFormLogin login;
    login.show();
    QCOMPARE(login.ComboBox1->currentText(), u"Alice"_s);
    QVERIFY(login.Edit1->text().isEmpty());
}

void LoginTest::emptyUserTableOnlyCancels()
{
    ExecSql(SqlText(u"Delete From Power"_s));
    QVERIFY(writeSetting(Setting::LoginMode, u"手动登录"_s));
    Database::close();
    TFormMain form(program->appDir());
    form.show();
    whenModal<TFormLogin>([](TFormLogin* login) {
        QCOMPARE(login->ComboBox1->count(), 0);
        login->ActionYesExecute(); // nothing happens
        QVERIFY(login->isVisible());
        login->reject();
    });
    form.FirstShow();
    QVERIFY(!form.Ready);
    QVERIFY(!form.isVisible()); // cancelling the start-up login ends the program
}

void LoginTest::oneRightShowsOneButton()
{
    addUser(u"会计"_s, u"8"_s, u"财务管理"_s);
    QVERIFY(writeSetting(Setting::LoginMode, u"手动登录"_s));
    Database::close();
    TFormMain form(program->appDir());
    form.show();
    whenModal<TFormLogin>([](TFormLogin* login) {
        login->ComboBox1->setCurrentText(u"会计"_s);
        login->Edit1->setText(u"8"_s);
        login->ActionYesExecute();
    });
    form.FirstShow();
    QVERIFY(form.Ready);
    QVERIFY(form.reportButton()->isHidden());
    QVERIFY(!form.accountButton()->isHidden());
    QVERIFY(form.settingButton()->isHidden());
    QVERIFY(!form.loginButton()->isHidden());
}

void LoginTest::userSwitchCancelledKeepsTheUser()
{
    addUser(u"会计"_s, u"8"_s, u"财务管理"_s);
    Database::close();
    TFormMain form(program->appDir());
    form.show();
    form.FirstShow(); // automatic: the supervisor
    QVERIFY(writeSetting(Setting::LoginMode, u"手动登录"_s));
    whenModal<TFormLogin>([](TFormLogin* login) { login->reject(); });
    form.ActionLoginExecute();
    QCOMPARE(globals().CurrentUser, u"经营主管"_s);
    QVERIFY(!form.settingButton()->isHidden());
    whenModal<TFormLogin>([](TFormLogin* login) {
        login->ComboBox1->setCurrentText(u"会计"_s);
        login->Edit1->setText(u"8"_s);
        login->ActionYesExecute();
    });
    form.ActionLoginExecute();
    QCOMPARE(globals().CurrentUser, u"会计"_s);
    QVERIFY(form.settingButton()->isHidden());
    QVERIFY(form.isVisible());
}

void LoginTest::newUserAndRightsText_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("finance");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<QString>("rights");
    QTest::newRow("none") << false << false << false << u""_s;
    QTest::newRow("report") << true << false << false << u"经营报表"_s;
    QTest::newRow("finance and settings") << false << true << true << u"财务管理，参数设置"_s;
    QTest::newRow("all") << true << true << true << u"经营报表，财务管理，参数设置"_s;
}

void LoginTest::newUserAndRightsText()
{
    QFETCH(bool, report);
    QFETCH(bool, finance);
    QFETCH(bool, settings);
    QFETCH(QString, rights);
    TFormPower power;
    power.Mode = u"新增"_s;
    power.show();
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"用户名称不能为空"_s});
    power.Edit1->setText(u"Bob"_s);
    power.Edit2->setText(u"pw"_s);
    power.CheckBox1->setChecked(report);
    power.CheckBox2->setChecked(finance);
    power.CheckBox3->setChecked(settings);
    power.ActionYesExecute();
    QCOMPARE(messages->texts().last(), u"用户　Bob　新增成功"_s);
    QCOMPARE(scalar(u"Select PowerRange From Power Where PowerName = 'Bob'"_s).toString(), rights);
}

void LoginTest::supervisorRules()
{
    const int supervisor = scalar(u"Select PowerIndex From Power Where PowerName = ?"_s, {u"经营主管"_s}).toInt();
    TFormPower power;
    power.Mode = u"修改"_s;
    power.RecordIndex = supervisor;
    power.show();
    QVERIFY(power.CheckBox1->isChecked() && power.CheckBox2->isChecked() && power.CheckBox3->isChecked());
    power.Edit1->setText(u"老板"_s);
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"经营主管帐号不能修改"_s});
    power.Edit1->setText(u"经营主管"_s);
    power.Edit2->setText(u"new"_s);
    power.CheckBox2->setChecked(false); // has no effect on the supervisor
    power.ActionYesExecute();
    QCOMPARE(messages->texts().last(), u"用户权限修改成功"_s);
    QCOMPARE(scalar(u"Select PowerKey || '|' || PowerRange From Power Where PowerIndex = ?"_s, {supervisor}).toString(),
             u"new|经营报表，财务管理，参数设置"_s);
}

void LoginTest::renameToATakenName()
{
    addUser(u"甲"_s, QString(), QString());
    const int second = addUser(u"乙"_s, QString(), u"经营报表"_s);
    TFormPower power;
    power.Mode = u"修改"_s;
    power.RecordIndex = second;
    power.show();
    power.Edit1->setText(u"甲"_s);
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"该用户名称已经存在，请重新操作"_s});
    QCOMPARE(countRows(u"Select * From Power Where PowerName = '乙'"_s), 1);
}

// Escape or a window close at the start-up login used to end the program.
void LoginTest::onlyCancelLeavesTheLoginWindow()
{
    addUser(u"会计"_s, u"8"_s, u"财务管理"_s);
    QVERIFY(writeSetting(Setting::LoginMode, u"手动登录"_s));
    Database::close();
    TFormMain form(program->appDir());
    form.show();
    bool stayedOpen = false;
    whenModal<TFormLogin>([&stayedOpen](TFormLogin* login) {
        QTest::keyClick(login, Qt::Key_Escape);
        QTest::keyClick(login->Edit1, Qt::Key_Escape);
        login->close();
        stayedOpen = login->isVisible();
        login->ComboBox1->setCurrentText(u"会计"_s);
        login->Edit1->setText(u"8"_s);
        login->ActionYesExecute();
    });
    form.FirstShow();
    QVERIFY(stayedOpen);
    QVERIFY(form.Ready);
    QCOMPARE(globals().CurrentUser, u"会计"_s);

    whenModal<TFormLogin>([](TFormLogin* login) {
        const auto buttons = login->findChildren<QPushButton*>();
        const auto cancel = std::find_if(buttons.begin(), buttons.end(),
                                         [](QPushButton* button) { return button->text() == u"取消"_s; });
        QVERIFY(cancel != buttons.end());
        QTest::mouseClick(*cancel, Qt::LeftButton);
    });
    form.ActionLoginExecute();
    QCOMPARE(globals().CurrentUser, u"会计"_s);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(LoginTest)
#include "LoginTest.moc"
