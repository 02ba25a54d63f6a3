/*
 * Tests login through the real TFormLogin and TFormMain. It covers password checks against hashed
 * keys, preselecting the last user from the ini file, the masked password box and an empty user
 * table. It also checks that rights decide which main-window buttons show, switching users, which
 * ways of closing leave the login window, and the audit rows that logins leave. init gives every
 * test a new TestProgram with a created, open database and a ScriptedMessages that records message
 * boxes and answers questions. cleanup drops the messages before the program. The supervisor 经营主管
 * exists from the start with an empty password, and addUser adds further Power rows.
 */
#include "AuditCheck.h"
#include "Database.h"
#include "Globals.h"
#include "IniFile.h"
#include "LoginForm.h"
#include "MainForm.h"
#include "ModalHelper.h"
#include "Passwords.h"
#include "Query.h"
#include "RowTexts.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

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
    void lastUserTakesTheExactSpellingFirst();
    void passwordIsShownAsHashSigns();
    void emptyUserTableOnlyCancels();
    void oneRightShowsOneButton();
    void userSwitchCancelledKeepsTheUser();
    void onlyCancelLeavesTheLoginWindow();
    void loginsFailuresAndSwitchesAreLogged();

private:
    // Returns the new row's index as given by insertRow; the tests here do not use it.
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

// Stored as the program stores a password: hashed.
int LoginTest::addUser(const QString& name, const QString& password, const QString& rights)
{
    QString error;
    // HashPassword gives no value on failure, and qFatal then ends the whole run, since no key
    // could be stored.
    const auto key = HashPassword(password);
    if (!key)
        qFatal("addUser: hashing failed");
    // Writing the Power row directly skips AddUser's case-blind name check, which lets
    // lastUserTakesTheExactSpellingFirst store two names that differ only in case.
    return int(insertRow(Database::connection(), u"Power"_s,
                         {{u"PowerName"_s, name}, {u"PowerKey"_s, *key}, {u"PowerRange"_s, rights}}, &error));
}

void LoginTest::wrongEmptyAndRightPasswords()
{
    addUser(u"收银员"_s, u"Secret"_s, u"财务管理"_s);
    TFormLogin login;
    login.show();
    QCOMPARE(login.ComboBox1->currentText(), u"经营主管"_s);
    QVERIFY(!login.Label3->isHidden()); // the supervisor's password is empty
    login.ComboBox1->setCurrentText(u"收银员"_s);
    // Label3 is hidden once a user with a stored password is chosen.
    QVERIFY(login.Label3->isHidden());
    // Each wrong try differs from Secret only in case, in being empty or in a leading blank; all
    // three must fail, which shows the comparison is exact.
    for (const QString& wrong : {u"secret"_s, u""_s, u" Secret"_s}) {
        login.Edit1->setText(wrong);
        login.ActionYesExecute();
    }
    QCOMPARE(messages->texts(), QStringList(3, u"密码不正确，请重新操作"_s));
    // After failures the window stays open and no user is set.
    QVERIFY(login.isVisible());
    QVERIFY(globals().CurrentUser.isEmpty());
    login.Edit1->setText(u"Secret"_s);
    login.ActionYesExecute();
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(globals().CurrentUser, u"收银员"_s);
    QCOMPARE(globals().CurrentRights, u"财务管理"_s);

    // Shows the same window again; an empty box matches the supervisor's empty password.
    login.show();
    login.ComboBox1->setCurrentText(u"经营主管"_s);
    login.ActionYesExecute(); // empty box, empty password
    QCOMPARE(globals().CurrentUser, u"经营主管"_s);
}

void LoginTest::lastUserIsPreselectedWithoutRegardToCase()
{
    addUser(u"Alice"_s, u"1"_s, QString());
    // LastUser is stored in a different case from the row, and the combo box must still pick the
    // row.
    QVERIFY(WriteIniValue(u"Glidewarden"_s, u"LastUser"_s, u"ALICE"_s, globals().IniPath));
    TFormLogin login;
    login.show();
    QCOMPARE(login.ComboBox1->currentText(), u"Alice"_s);
    // The password box starts empty even when a user is preselected.
    QVERIFY(login.Edit1->text().isEmpty());
}

// Older files may hold names that differ only in case; the one spelled exactly
// as LastUser is preselected, not the first that matches without regard to case.
void LoginTest::lastUserTakesTheExactSpellingFirst()
{
    addUser(u"alice"_s, u"1"_s, QString());
    addUser(u"Alice"_s, u"2"_s, QString());
    QVERIFY(WriteIniValue(u"Glidewarden"_s, u"LastUser"_s, u"Alice"_s, globals().IniPath));
    TFormLogin login;
    login.show();
    // In key order the supervisor is at 0, alice at 1 and Alice at 2; a case-blind first match
    // would give 1, so 2 proves the exact spelling wins.
    QCOMPARE(login.ComboBox1->currentIndex(), 2);
    QCOMPARE(login.ComboBox1->currentText(), u"Alice"_s);
}

// The login window masks the typed password with "#", as its operators know it.
void LoginTest::passwordIsShownAsHashSigns()
{
    TFormLogin login;
    login.show();
    login.Edit1->setText(u"pw1"_s);
    // displayText shows one # for each typed character, while text keeps what was typed.
    QCOMPARE(login.Edit1->displayText(), u"###"_s);
    QCOMPARE(login.Edit1->text(), u"pw1"_s);
}

void LoginTest::emptyUserTableOnlyCancels()
{
    // Deletes every Power row, the supervisor's included, so the login window has nobody to list.
    ExecSql(SqlText(u"Delete From Power"_s));
    QVERIFY(writeSetting(Setting::LoginMode, u"手动登录"_s));
    // Closes the test's connection; TFormMain opens the database from the program folder when it
    // starts.
    Database::close();
    TFormMain form(program->appDir());
    form.show();
    // whenModal must be set up before the call that opens the login window; the handler then runs
    // while the window is modal inside FirstShow.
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
    // With only 财务管理, only the account button shows beside the login button.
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
    // The mode is set only after the automatic start, so the next ActionLoginExecute shows the
    // login window.
    QVERIFY(writeSetting(Setting::LoginMode, u"手动登录"_s));
    whenModal<TFormLogin>([](TFormLogin* login) { login->reject(); });
    form.ActionLoginExecute();
    // A cancelled switch keeps the supervisor and its settings button.
    QCOMPARE(globals().CurrentUser, u"经营主管"_s);
    QVERIFY(!form.settingButton()->isHidden());
    whenModal<TFormLogin>([](TFormLogin* login) {
        login->ComboBox1->setCurrentText(u"会计"_s);
        login->Edit1->setText(u"8"_s);
        login->ActionYesExecute();
    });
    form.ActionLoginExecute();
    QCOMPARE(globals().CurrentUser, u"会计"_s);
    // The new user's rights take effect at once: without the settings right its button is hidden.
    QVERIFY(form.settingButton()->isHidden());
    QVERIFY(form.isVisible());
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
        // Escape on the window and on the password box and a close() must all leave it open;
        // stayedOpen records this, and it is checked after FirstShow returns.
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
        // The cancel button is found by its text 取消, the one way out of the window.
        const auto cancel = std::find_if(buttons.begin(), buttons.end(),
                                         [](QPushButton* button) { return button->text() == u"取消"_s; });
        QVERIFY(cancel != buttons.end());
        QTest::mouseClick(*cancel, Qt::LeftButton);
    });
    form.ActionLoginExecute();
    QCOMPARE(globals().CurrentUser, u"会计"_s);
    // After cancel, no modal window is left open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Who sat at the desk when: the start-up login, a wrong password and the
// switch each leave one row; a cancelled switch leaves none.
void LoginTest::loginsFailuresAndSwitchesAreLogged()
{
    addUser(u"会计"_s, u"8"_s, u"财务管理"_s);
    Database::close();
    TFormMain form(program->appDir());
    form.show();
    form.FirstShow(); // automatic: the supervisor
    QVERIFY(writeSetting(Setting::LoginMode, u"手动登录"_s));
    whenModal<TFormLogin>([](TFormLogin* login) { login->reject(); });
    form.ActionLoginExecute();
    whenModal<TFormLogin>([](TFormLogin* login) {
        login->ComboBox1->setCurrentText(u"会计"_s);
        login->Edit1->setText(u"9"_s);
        login->ActionYesExecute();
        login->Edit1->setText(u"8"_s);
        login->ActionYesExecute();
    });
    form.ActionLoginExecute();
    // The start's automatic backup has its own row beside them.
    QCOMPARE(rowTexts(u"Select AuditAction From AuditLog Where AuditAction = '自动备份'"_s), QStringList{u"自动备份"_s});
    // rowTexts joins the columns with "|", so empty AuditBefore and AuditAfter give empty fields;
    // only the switch row records both the old and the new user.
    QCOMPARE(rowTexts(u"Select AuditAction, AuditObject, AuditBefore, AuditAfter From AuditLog "
                      u"Where AuditAction <> '自动备份' Order By AuditIndex"_s,
                      {}, u"|"_s),
             (QStringList{u"登录|经营主管||"_s, u"登录失败|会计||"_s, u"切换用户|会计|经营主管|会计"_s}));
    // AuditUser is whoever was logged in when the row was written: the failed try still counts
    // under the supervisor, and the switch row counts under the new user.
    QCOMPARE(rowTexts(u"Select AuditUser From AuditLog Where AuditAction <> '自动备份' Order By AuditIndex"_s),
             (QStringList{u"经营主管"_s, u"经营主管"_s, u"会计"_s}));
}

QTEST_MAIN(LoginTest)
#include "LoginTest.moc"
