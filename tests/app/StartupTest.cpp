/*
 * Starts the real main window offscreen against a database prepared in one particular way per
 * test, and checks what the operator sees at start-up. Each test makes a TestProgram with its own
 * app folder and often creates the database there. It then closes that connection, so TFormMain
 * opens the database by itself, and shows the form. Either it calls FirstShow directly or it waits
 * for the event loop to run it. ScriptedMessages records every message box shown, and the checks
 * read those records along with the Ready flag, the dashboard tiles, globals() and the timer.
 * onPostgres() decides which tests run: file problems apply only to SQLite and server problems
 * only to PostgreSQL.
 */
#include "Database.h"
#include "ChoseForm.h"
#include "FinanceForm.h"
#include "GetPayForm.h"
#include "Globals.h"
#include "ModalHelper.h"
#include "MainForm.h"
#include "RoomDashboard.h"
#include "RoomTile.h"
#include "Schema.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "ShiftForm.h"
#include "TestProgram.h"
#include "VersionOneDatabase.h"

#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Start-up through the real main window, offscreen.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void missingDatabaseEndsTheProgram();
    void unusableFileKeepsTheWindowIdle_data();
    void unusableFileKeepsTheWindowIdle();
    void serverProblemKeepsTheWindowIdle_data();
    void serverProblemKeepsTheWindowIdle();
    void goodDatabaseLogsInAutomatically();
    void userSwitchInAutomaticModeOnlyExplains();
    void financeButtonOpensTheFinanceWindow();
    void shiftButtonStandsBelowTheSettingsAndOpensTheShiftWindow();
};

// No database file is prepared here, so start-up meets a missing file.
void StartupTest::missingDatabaseEndsTheProgram()
{
    if (onPostgres())
        QSKIP("a missing file is SQLite's");
    TestProgram program;
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    // FirstShow is called directly rather than left to the event loop, so its single message has
    // already been recorded when the checks below run.
    form.FirstShow();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].kind, u"error"_s);
    QCOMPARE(messages.shown[0].text, u"数据库文件找不到，请联系锐滑软件有限公司099-99990000"_s);
    // The window is hidden in this case, whereas the unusable-file and server cases below leave it
    // visible.
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Ready);
    QVERIFY(!QFile::exists(program.databaseFile())); // nothing was created in its place
}

// Each row gives the content to prepare and the reason the message must contain. The content is
// either raw bytes written as they are, or one of the keywords "foreign", "empty" and "version 1",
// which the test turns into a prepared file.
void StartupTest::unusableFileKeepsTheWindowIdle_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // 8192 bytes of the letter z are written straight into the database file, so SQLite cannot
    // read it as a database.
    QTest::newRow("not a database") << QByteArray(8192, 'z') << u"文件已损坏，或不是数据库文件"_s;
    QTest::newRow("another program's database") << QByteArray("foreign") << u"该文件不是本软件的数据库"_s;
    // Every table, no rows: what an interrupted creation used to leave.
    QTest::newRow("tables without rows")
        << QByteArray("empty") << u"数据库不完整（数据表 Room 缺少编号为 1 的保留行）"_s;
    // A file of the previous version whose upgrade cannot even make its safety copy.
    QTest::newRow("older file, upgrade failed")
        << QByteArray("version 1") << u"升级到新版本没有成功，文件保持原样，未作任何改动。\n原因：无法创建数据库备份目录"_s;
}

void StartupTest::unusableFileKeepsTheWindowIdle()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    if (onPostgres())
        QSKIP("unusable files are SQLite's");
    TestProgram program;
    // Both keyword rows build a real SQLite file through a separately named connection "foreign",
    // so the program's own connection is never touched.
    if (content == "foreign" || content == "empty") {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"foreign"_s);
        db.setDatabaseName(program.databaseFile());
        QVERIFY(db.open());
        // "empty" gets every statement of the schema but no rows; "foreign" gets one unrelated
        // table.
        const QStringList statements = content == "empty"
                                           ? Schema::createStatements()
                                           : QStringList{u"Create Table Customers (Id Integer, Name Text)"_s};
        for (const QString& statement : statements)
            QVERIFY(QSqlQuery(db).exec(statement));
        db.close();
        // The handle is emptied before removeDatabase because Qt keeps a connection, and warns,
        // while a QSqlDatabase copy of it is still alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"foreign"_s);
    } else if (content == "version 1") {
        QCOMPARE(createVersionOneDatabase(program.databaseFile()), QString());
        // A plain file standing at the path of the backup folder makes the upgrade fail when it
        // makes its backup directory, which is the reason this row expects.
        QFile blocker(program.appDir() + u"数据库备份"_s); // a file where the backup folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        QFile file(program.databaseFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QCOMPARE(messages.shown.size(), 1);
    // Every reason shares the same prefix. The full message text is printed whenever a check
    // fails, so a wrong reason can be read in the output.
    QVERIFY2(messages.shown[0].text.startsWith(u"数据库文件无法打开："_s), qPrintable(messages.shown[0].text));
    QVERIFY2(messages.shown[0].text.contains(reason), qPrintable(messages.shown[0].text));
    // No login, no tiles, the timer idle; the window stays until the operator closes it.
    QVERIFY(form.isVisible());
    QVERIFY(!form.Ready);
    QVERIFY(!form.dashboard()->tilesBuilt());
    QVERIFY(globals().CurrentUser.isEmpty());
    // A timer tick on the idle window must add no second message.
    form.Timer1Timer();
    QCOMPARE(messages.shown.size(), 1);
}

void StartupTest::serverProblemKeepsTheWindowIdle_data()
{
    // An empty connection string stands for the working test server, but with its tables dropped.
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("message");
    QTest::newRow("nobody listening") << u"host=127.0.0.1 port=1"_s << u"无法连接数据库服务器："_s;
    QTest::newRow("wrong password") << u"host=127.0.0.1 password=wrong"_s << u"无法连接数据库服务器："_s;
    QTest::newRow("without our tables") << QString() << u"数据库无法打开：PostgreSQL："_s;
}

// A desk configured for a server that cannot be used says why, once, and
// creates nothing there: the window stays without login and tiles.
void StartupTest::serverProblemKeepsTheWindowIdle()
{
    QFETCH(QString, conninfo);
    QFETCH(QString, message);
    if (!onPostgres())
        QSKIP("a server database");
    TestProgram program;
    program.createAndOpenDatabase();
    // The connection still succeeds in this case, so start-up gets past connecting and fails on
    // the missing tables instead.
    if (conninfo.isEmpty()) {
        conninfo = program.databaseTarget().location;
        QSqlQuery query(Database::connection());
        for (const Schema::Table& table : Schema::tables())
            QVERIFY(query.exec(u"Drop Table %1"_s.arg(QString::fromUtf16(table.name))));
    } else {
        // The other rows store a connection string that cannot connect (port 1, or a wrong
        // password) as the desk's database setting.
        writeSetting(Setting::DatabaseConnection, conninfo);
    }
    // The test's own connection is closed so that only TFormMain tries the server.
    Database::close();
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].kind, u"error"_s);
    QVERIFY2(messages.shown[0].text.startsWith(message), qPrintable(messages.shown[0].text));
    QVERIFY(form.isVisible());
    QVERIFY(!form.Ready);
    QVERIFY(!form.dashboard()->tilesBuilt());
    QVERIFY(!Database::isOpen());
    // Only for the dropped-tables row: a second connection named "look" checks that the server
    // holds nothing but serverinfo, so start-up re-created none of the schema's tables.
    if (conninfo == program.databaseTarget().location) {
        QString error;
        QVERIFY(Database::connectTo(program.databaseTarget(), u"look"_s, &error));
        QCOMPARE(QSqlDatabase::database(u"look"_s, false).tables(), QStringList{u"serverinfo"_s});
        Database::disconnect(u"look"_s);
    }
}

void StartupTest::goodDatabaseLogsInAutomatically()
{
    TestProgram program;
    // One room is added so that the dashboard has a tile to show.
    program.createAndOpenDatabase();
    addRoom(u"A01"_s, u"空闲"_s);
    // Closing here leaves TFormMain to open the database and log in by itself.
    Database::close();
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    QTRY_VERIFY(form.Ready); // the first show runs once the event loop shows the window
    QVERIFY(messages.shown.isEmpty());
    // No prompt is shown; the login lands on 经营主管 with these three rights, and the four buttons
    // checked below are all visible.
    QCOMPARE(globals().CurrentUser, u"经营主管"_s);
    QCOMPARE(globals().CurrentRights, u"经营报表，财务管理，参数设置"_s);
    for (QToolButton* button : {form.loginButton(), form.reportButton(), form.accountButton(), form.settingButton()})
        QVERIFY(!button->isHidden());
    QCOMPARE(form.windowTitle(), u"锐滑溜冰场管理软件 2.0"_s);
    // Tile 0 carries the room added above, so the tiles were built from the database.
    QCOMPARE(form.dashboard()->tile(0)->name(), u"A01"_s);
    // Once the window is Ready, the clock timer ticks every 1000 ms.
    QVERIFY(form.timer()->isActive());
    QCOMPARE(form.timer()->interval(), 1000);
}

void StartupTest::userSwitchInAutomaticModeOnlyExplains()
{
    TestProgram program;
    program.createAndOpenDatabase();
    Database::close();
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    // The login mode is written after start-up, so the login at start is unaffected, and the
    // button click then meets automatic mode.
    QVERIFY(writeSetting(Setting::LoginMode, u"自动登录"_s));
    QTest::mouseClick(form.loginButton(), Qt::LeftButton);
    // The click shows only this explanation and leaves CurrentUser as 经营主管.
    QCOMPARE(messages.texts(), QStringList{u"当前的登录模式设置为：以经营主管身份直接登录\n\n"
                                           u"　　　　如果想以其他用户身份登录软件\n\n"
                                           u"　　请先进入参数设置，修改软件登录模式"_s});
    QCOMPARE(globals().CurrentUser, u"经营主管"_s);
}

// The area button once said "not yet open"; it now opens the finance window,
// which asks for the account book at its first showing.
void StartupTest::financeButtonOpensTheFinanceWindow()
{
    TestProgram program;
    program.createAndOpenDatabase();
    Database::close();
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QVERIFY(form.Ready);
    QStringList seen;
    // whenModal arms a handler that runs when a TFormChose opens modally. It records the title and
    // chooses book "2", which later appears in the AccountType setting.
    whenModal<TFormChose>([&seen](TFormChose* chose) {
        seen << chose->windowTitle();
        chose->Choose(u"2"_s);
    });
    // The handler for the money record window is armed inside the finance handler, so it waits for
    // ActionGetExecute to open TFormGetPay before it can fire.
    whenModal<TFormFinance>([&seen](TFormFinance* finance) {
        seen << finance->windowTitle();
        // "收入" reaches the money record window the main window made.
        whenModal<TFormGetPay>([&seen](TFormGetPay* getPay) {
            // Kind and Mode show which money record window was opened: an income record, in add
            // mode.
            seen << getPay->Kind + u' ' + getPay->Mode;
            getPay->reject();
        });
        finance->ActionGetExecute();
        finance->reject();
    });
    QTest::mouseClick(form.accountButton(), Qt::LeftButton);
    // The order of seen shows the book chooser came first, then the finance window, then the money
    // record window.
    QCOMPARE(seen, (QStringList{u"帐簿选择"_s, u"财务管理"_s, u"财务收入 新增"_s}));
    QVERIFY(form.financeForm()->TileShown);
    QCOMPARE(readSetting(Setting::AccountType), u"2"_s);
    QVERIFY(messages.shown.isEmpty());
}

// The shift button takes the place under "参数设置"; the separator and the
// two buttons below it move down by one button, so none overlaps another.
void StartupTest::shiftButtonStandsBelowTheSettingsAndOpensTheShiftWindow()
{
    TestProgram program;
    program.createAndOpenDatabase();
    Database::close();
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QVERIFY(form.Ready);
    // Button geometry is keyed by the button's text; if two buttons had the same text, the later
    // one would overwrite the earlier.
    QMap<QString, QRect> places;
    for (QToolButton* button : form.findChildren<QToolButton*>())
        places.insert(button->text(), button->geometry());
    // Stacked buttons step 40 pixels down from one another. The step of 73 from 交班结算 to 访问主页
    // leaves room for the separator.
    QCOMPARE(places.value(u"参数设置"_s), QRect(16, 464, 105, 41));
    QCOMPARE(places.value(u"交班结算"_s), QRect(16, 504, 105, 41));
    QCOMPARE(places.value(u"访问主页"_s), QRect(16, 577, 105, 41));
    QCOMPARE(places.value(u"技术支持"_s), QRect(16, 617, 105, 41));
    QVERIFY(!form.shiftButton()->isHidden());
    QString shown;
    // The handler captures the title and the user label, then rejects the window so the modal call
    // returns.
    whenModal<TFormShift>([&shown](TFormShift* shift) {
        shown = shift->windowTitle() + u' ' + shift->userLabel->text();
        shift->reject();
    });
    QTest::mouseClick(form.shiftButton(), Qt::LeftButton);
    // The shift window names the user logged in at start-up.
    QCOMPARE(shown, u"交班结算 经营主管"_s);
    QVERIFY(messages.shown.isEmpty());
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
