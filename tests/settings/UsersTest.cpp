/*
 * Tests the user window (TFormPower), the settings window's user grid, and the user rules it
 * calls. These rules cover hashing, login checks, case-insensitive name clashes and keeping at
 * least one user. Each test starts from a fresh database that holds only the supervisor, and
 * ScriptedMessages both records the message texts shown and supplies scripted answers to
 * confirmations. Windows are driven by setting their boxes and calling their action methods
 * directly, then checked against the Power table and against CheckLogin.
 */
#include "DataGrid.h"
#include "Database.h"
#include "ModalHelper.h"
#include "Passwords.h"
#include "PowerForm.h"
#include "Query.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "TestProgram.h"
#include "Users.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The user window and the settings window's user list, with the user rules underneath.
class UsersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newUserAndRightsText_data();
    void newUserAndRightsText();
    void supervisorRules();
    void renameToATakenName();
    void plainPasswordOfAnOlderFileStillLogsIn();
    void editingOnlyTheRightsKeepsTheLogin();
    void typedPasswordReplacesAndClearEmpties();
    void gridHidesThePasswords();
    void lastUserCannotBeDeleted();
    void namesDifferingOnlyInLatinCaseAreTheSame();
    void loginTakesTheExactSpellingFirst();

private:
    // Hashes the password and inserts the row directly, bypassing AddUser's rules and log. This
    // lets tests create rows that those rules would refuse, such as names that differ only in
    // case. It returns the new row's index.
    int addUser(const QString& name, const QString& password, const QString& rights = QString());
    QString storedKey(int user);
    LoginCheck login(const QString& name, const QString& password);
    // Hides the window, then shows it again so it reloads for the new mode and record. Later tests
    // rely on this to reuse one window across several edits.
    void edit(TFormPower& power, int user);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
};

void UsersTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
}

void UsersTest::cleanup()
{
    messages.reset();
    program.reset();
}

int UsersTest::addUser(const QString& name, const QString& password, const QString& rights)
{
    QString error;
    const auto key = HashPassword(password);
    if (!key)
        qFatal("addUser: hashing failed");
    return int(insertRow(Database::connection(), u"Power"_s,
                         {{u"PowerName"_s, name}, {u"PowerKey"_s, *key}, {u"PowerRange"_s, rights}}, &error));
}

QString UsersTest::storedKey(int user)
{
    return scalar(u"Select PowerKey From Power Where PowerIndex = ?"_s, {user}).toString();
}

LoginCheck UsersTest::login(const QString& name, const QString& password)
{
    std::optional<UserRecord> user;
    QString error;
    return CheckLogin(name, password, &user, &error);
}

void UsersTest::edit(TFormPower& power, int user)
{
    power.hide();
    power.Mode = u"修改"_s;
    power.RecordIndex = user;
    power.show();
}

// The rights text joins the ticked rights in the fixed order report, finance, settings, separated
// by "，"; no ticks gives an empty text.
void UsersTest::newUserAndRightsText_data()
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

void UsersTest::newUserAndRightsText()
{
    QFETCH(bool, report);
    QFETCH(bool, finance);
    QFETCH(bool, settings);
    QFETCH(QString, rights);
    TFormPower power;
    power.Mode = u"新增"_s;
    power.show();
    QVERIFY(power.clearPasswordBox->isHidden()); // nothing to clear yet
    // Saving with an empty name is refused with a message before any other check runs.
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"用户名称不能为空"_s});
    power.Edit1->setText(u"Bob"_s);
    power.Edit2->setText(u"pw-Bob-7"_s);
    power.CheckBox1->setChecked(report);
    power.CheckBox2->setChecked(finance);
    power.CheckBox3->setChecked(settings);
    power.ActionYesExecute();
    QCOMPARE(messages->texts().last(), u"用户　Bob　新增成功"_s);
    QCOMPARE(scalar(u"Select PowerRange From Power Where PowerName = 'Bob'"_s).toString(), rights);
    // The typed password is nowhere in the table; what is there is its hash.
    QCOMPARE(countRows(u"Select * From Power Where PowerKey Like ?"_s, {u"%pw-Bob-7%"_s}), 0);
    const QString key = scalar(u"Select PowerKey From Power Where PowerName = 'Bob'"_s).toString();
    QVERIFY2(IsPasswordHash(key), qPrintable(key));
    QCOMPARE(login(u"Bob"_s, u"pw-Bob-7"_s), LoginCheck::Accepted);
}

void UsersTest::supervisorRules()
{
    const int supervisor = scalar(u"Select PowerIndex From Power Where PowerName = ?"_s, {u"经营主管"_s}).toInt();
    TFormPower power;
    edit(power, supervisor);
    QVERIFY(power.CheckBox1->isChecked() && power.CheckBox2->isChecked() && power.CheckBox3->isChecked());
    // Renaming the supervisor is refused outright, with a message and no save.
    power.Edit1->setText(u"老板"_s);
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"经营主管帐号不能修改"_s});
    power.Edit1->setText(u"经营主管"_s);
    power.Edit2->setText(u"new"_s);
    // The supervisor keeps all three rights whatever is ticked, while a typed password is still
    // applied.
    power.CheckBox2->setChecked(false); // has no effect on the supervisor
    power.ActionYesExecute();
    QCOMPARE(messages->texts().last(), u"用户权限修改成功"_s);
    QCOMPARE(scalar(u"Select PowerRange From Power Where PowerIndex = ?"_s, {supervisor}).toString(),
             u"经营报表，财务管理，参数设置"_s);
    QVERIFY(PasswordMatches(storedKey(supervisor), u"new"_s));
}

void UsersTest::renameToATakenName()
{
    addUser(u"甲"_s, QString());
    // The name 乙 is clashed against 甲; the count below shows the refused rename leaves 乙 in place.
    const int second = addUser(u"乙"_s, QString(), u"经营报表"_s);
    TFormPower power;
    edit(power, second);
    power.Edit1->setText(u"甲"_s);
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"该用户名称已经存在，请重新操作"_s});
    QCOMPARE(countRows(u"Select * From Power Where PowerName = '乙'"_s), 1);
}

void UsersTest::plainPasswordOfAnOlderFileStillLogsIn()
{
    QString error;
    // The plain key is written directly, the way an older file stored it.
    const int user = int(insertRow(Database::connection(), u"Power"_s,
                                   {{u"PowerName"_s, u"老员工"_s}, {u"PowerKey"_s, u"0815"_s}}, &error));
    Database::close();
    QVERIFY2(Database::open(program->databaseTarget(), &error), qPrintable(error));
    // Reopening the database has turned the plain key into a hash.
    QVERIFY(IsPasswordHash(storedKey(user)));
    QCOMPARE(login(u"老员工"_s, u"0815"_s), LoginCheck::Accepted);
    // Typing the stored hash itself as the password is refused.
    QCOMPARE(login(u"老员工"_s, storedKey(user)), LoginCheck::WrongPassword);
}

// The stored hash must never come back as a "typed" password: an edit that
// leaves the box empty keeps the password as it was.
void UsersTest::editingOnlyTheRightsKeepsTheLogin()
{
    const int user = addUser(u"收银员"_s, u"Secret"_s, u"经营报表"_s);
    const QString before = storedKey(user);
    TFormPower power;
    edit(power, user);
    QCOMPARE(power.Edit1->text(), u"收银员"_s);
    // An edit never shows the stored key in the password box.
    QVERIFY(power.Edit2->text().isEmpty());
    // The clear box shows only in edit mode; in add mode it stays hidden.
    QVERIFY(!power.clearPasswordBox->isHidden());
    QVERIFY(!power.clearPasswordBox->isChecked());
    power.CheckBox2->setChecked(true);
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"用户权限修改成功"_s});
    QCOMPARE(scalar(u"Select PowerRange From Power Where PowerIndex = ?"_s, {user}).toString(),
             u"经营报表，财务管理"_s);
    QCOMPARE(storedKey(user), before);
    QCOMPARE(login(u"收银员"_s, u"Secret"_s), LoginCheck::Accepted);
}

void UsersTest::typedPasswordReplacesAndClearEmpties()
{
    const int user = addUser(u"会计"_s, u"old"_s);
    TFormPower power;
    edit(power, user);
    power.Edit2->setText(u"n3w"_s);
    power.ActionYesExecute();
    QCOMPARE(login(u"会计"_s, u"n3w"_s), LoginCheck::Accepted);
    QCOMPARE(login(u"会计"_s, u"old"_s), LoginCheck::WrongPassword);
    // The new password is stored only as a hash, never as the typed text.
    QVERIFY(storedKey(user) != u"n3w"_s);

    edit(power, user);
    QVERIFY(power.Edit2->text().isEmpty()); // the last typed password is not shown again
    power.Edit2->setText(u"typed before ticking"_s);
    // Ticking the clear box empties and disables the password box, so the text typed before it is
    // never saved.
    power.clearPasswordBox->setChecked(true);
    QVERIFY(power.Edit2->text().isEmpty());
    QVERIFY(!power.Edit2->isEnabled());
    power.ActionYesExecute();
    QCOMPARE(storedKey(user), QString());
    // An empty stored key accepts an empty password.
    QCOMPARE(login(u"会计"_s, QString()), LoginCheck::Accepted);
    // Each of the two saves shows the same success message once.
    QCOMPARE(messages->texts(), QStringList(2, u"用户权限修改成功"_s));

    edit(power, user);
    // Reopening the window resets the clear box, so a clearing never carries over to the next
    // edit.
    QVERIFY(!power.clearPasswordBox->isChecked());
    QVERIFY(power.Edit2->isEnabled());
}

void UsersTest::gridHidesThePasswords()
{
    addUser(u"有密码"_s, u"1234"_s);
    TFormSetting form;
    form.show();
    const RecordTableModel* grid = form.DBGridEh1->model();
    // The two rows are the supervisor made with the database plus the one added here.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(0, 1).data().toString(), u"经营主管"_s);
    // Column 2 stays empty for a user with no password and shows a fixed "******" for a user with
    // one.
    QCOMPARE(grid->index(0, 2).data().toString(), QString()); // empty password
    QCOMPARE(grid->index(1, 1).data().toString(), u"有密码"_s);
    QCOMPARE(grid->index(1, 2).data().toString(), u"******"_s);
}

// Under manual login a table without users locks everyone out for good.
void UsersTest::lastUserCannotBeDeleted()
{
    const int second = addUser(u"前台"_s, QString());
    TFormSetting form;
    form.show();
    form.DBGridEh1->selectRow(0);
    messages->answer({true});
    // Deleting the supervisor is allowed here because 前台 still remains.
    form.ActionDeletePowerExecute(); // the supervisor may go while another user stays
    QCOMPARE(countRows(u"Select * From Power"_s), 1);
    form.DBGridEh1->selectRow(0);
    messages->answer({true});
    form.ActionDeletePowerExecute();
    // The second delete asks for confirmation, then refuses because only one user is left.
    QCOMPARE(messages->texts(), (QStringList{u"确定要删除该记录吗？"_s, u"至少需要保留一个用户"_s}));
    QCOMPARE(countRows(u"Select * From Power"_s), 1);
    QCOMPARE(form.DBGridEh1->model()->rowCount(), 1);

    // The rule refuses on its own, whatever the window checked before.
    QString error;
    // DeleteUser refuses the last user even without the window's check, and reports an unknown
    // index as NotFound.
    QCOMPARE(DeleteUser(second, &error), DeleteUserOutcome::LastUser);
    QCOMPARE(DeleteUser(9999, &error), DeleteUserOutcome::NotFound);
    QCOMPARE(countRows(u"Select * From Power"_s), 1);
}

void UsersTest::namesDifferingOnlyInLatinCaseAreTheSame()
{
    const int user = addUser(u"O'Brien"_s, QString());
    QString error;
    // Latin names that differ only in case count as the same name.
    QCOMPARE(AddUser({u"o'brien"_s, QString(), QString()}, &error), SaveUserOutcome::DuplicateName);
    TFormPower power;
    power.Mode = u"新增"_s;
    power.show();
    power.Edit1->setText(u"O'BRIEN"_s);
    power.ActionYesExecute();
    QCOMPARE(messages->texts(), QStringList{u"该用户名称已经存在，请重新操作"_s});
    // A refused name leaves the window open for correction.
    QVERIFY(power.isVisible());
    // Its own name in another case is no clash.
    edit(power, user);
    power.Edit1->setText(u"O'BRIEN"_s);
    power.ActionYesExecute();
    QCOMPARE(messages->texts().last(), u"用户权限修改成功"_s);
    // Renaming a user to its own name in another case is saved as typed.
    QCOMPARE(scalar(u"Select PowerName From Power Where PowerIndex = ?"_s, {user}).toString(), u"O'BRIEN"_s);
    QCOMPARE(countRows(u"Select * From Power"_s), 2);
}

// Rows written before the rule may differ only in case; each logs in with its own password.
void UsersTest::loginTakesTheExactSpellingFirst()
{
    addUser(u"amy"_s, u"lower"_s);
    // The insert bypasses the name rule, so amy and AMY both exist, with amy at the lower index.
    addUser(u"AMY"_s, u"upper"_s);
    std::optional<UserRecord> user;
    QString error;
    QCOMPARE(CheckLogin(u"AMY"_s, u"upper"_s, &user, &error), LoginCheck::Accepted);
    QCOMPARE(user->name, u"AMY"_s);
    QCOMPARE(CheckLogin(u"amy"_s, u"lower"_s, &user, &error), LoginCheck::Accepted);
    QCOMPARE(user->name, u"amy"_s);
    // No exact spelling: the first by key.
    QCOMPARE(CheckLogin(u"Amy"_s, u"lower"_s, &user, &error), LoginCheck::Accepted);
    QCOMPARE(user->name, u"amy"_s);
    // The password is checked only against the chosen row, so AMY's password fails for Amy.
    QCOMPARE(CheckLogin(u"Amy"_s, u"upper"_s, &user, &error), LoginCheck::WrongPassword);
}

// QTEST_MAIN creates a full application, which the windows need in order to show.
QTEST_MAIN(UsersTest)
#include "UsersTest.moc"
