#include "DataFolder.h"
#include "Database.h"
#include "Globals.h"
#include "MainForm.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The first start of an installed program, through the real main window,
// offscreen: the data folder is empty and the question decides.
class FirstStartTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void yesCreatesAnEmptyDatabaseAndGoesOn();
    void noShowsTheMissingFileMessageAndEnds();
    void portableProgramIsNotAsked();
    void laterStartsAreNotAsked();
    void dataFolderThatCannotBeMadeEnds();

private:
    void markInstalled(const TestProgram& program);

    std::unique_ptr<QTemporaryDir> homeTemp;
    QString userDir;
    QByteArray savedXdg;
};

const QString missingFile = u"数据库文件找不到，请联系锐滑软件有限公司099-99990000"_s;

void FirstStartTest::init()
{
    savedXdg = qgetenv("XDG_DATA_HOME");
    homeTemp = std::make_unique<QTemporaryDir>();
    // A folder that does not exist yet, as on a new user's machine.
    qputenv("XDG_DATA_HOME", (homeTemp->path() + u"/share"_s).toLocal8Bit());
    userDir = homeTemp->path() + u"/share/Glidewarden/"_s;
}

void FirstStartTest::cleanup()
{
    qputenv("XDG_DATA_HOME", savedXdg);
}

void FirstStartTest::markInstalled(const TestProgram& program)
{
    QFile marker(program.appDir() + QString::fromUtf16(InstalledMarkerFile));
    QVERIFY(marker.open(QIODevice::WriteOnly));
}

void FirstStartTest::yesCreatesAnEmptyDatabaseAndGoesOn()
{
    TestProgram program;
    markInstalled(program);
    ScriptedMessages messages;
    messages.answer({true});
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].kind, u"question"_s);
    QCOMPARE(messages.shown[0].title, u"新建数据库"_s);
    QCOMPARE(messages.shown[0].text, u"首次使用：创建新的数据库吗？"_s);
    // Created in the data folder, opened, logged in, the window ready.
    QVERIFY(QFile::exists(userDir + u"Glidewarden.db"_s));
    QVERIFY(!QFile::exists(program.databaseFile()));
    QCOMPARE(Database::connection().databaseName(), userDir + u"Glidewarden.db"_s);
    QVERIFY(form.isVisible());
    QVERIFY(form.Ready);
    QCOMPARE(globals().CurrentUser, u"经营主管"_s);
    // No demo rink: only the reserved rows.
    QCOMPARE(countRows(u"Select RoomIndex From Room"_s), 1);
    QCOMPARE(countRows(u"Select BillIndex From Bill"_s), 1);
    QCOMPARE(countRows(u"Select MoneyIndex From MoneyTable"_s), 0);
}

void FirstStartTest::noShowsTheMissingFileMessageAndEnds()
{
    TestProgram program;
    markInstalled(program);
    ScriptedMessages messages;
    messages.answer({false});
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QCOMPARE(messages.texts(), (QStringList{u"首次使用：创建新的数据库吗？"_s, missingFile}));
    QCOMPARE(messages.shown[1].kind, u"error"_s);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Ready);
    // Nothing was made in the user's folders.
    QVERIFY(!QFileInfo::exists(userDir));
}

// Without the marker the program is portable: a missing file is the maker's
// message at once, as it always was.
void FirstStartTest::portableProgramIsNotAsked()
{
    TestProgram program;
    ScriptedMessages messages;
    messages.answer({true});
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QCOMPARE(messages.texts(), QStringList{missingFile});
    QVERIFY(!form.isVisible());
    QVERIFY(!QFile::exists(program.databaseFile()));
    QVERIFY(!QFileInfo::exists(userDir));
}

void FirstStartTest::laterStartsAreNotAsked()
{
    TestProgram program;
    markInstalled(program);
    {
        ScriptedMessages messages;
        messages.answer({true});
        TFormMain first(program.appDir());
        first.show();
        first.FirstShow();
        QVERIFY(first.Ready);
    }
    Database::close();
    ScriptedMessages messages;
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(form.Ready);
}

// Yes, but the data folder cannot be made (a file stands where a folder must
// be): the reason is shown and the program ends rather than run without a
// database.
void FirstStartTest::dataFolderThatCannotBeMadeEnds()
{
    TestProgram program;
    markInstalled(program);
    QFile blocker(homeTemp->path() + u"/share"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedMessages messages;
    messages.answer({true});
    TFormMain form(program.appDir());
    form.show();
    form.FirstShow();
    QCOMPARE(messages.texts(), (QStringList{u"首次使用：创建新的数据库吗？"_s,
                                            u"数据库创建失败：无法建立文件夹 "_s + userDir}));
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Ready);
}

QTEST_MAIN(FirstStartTest)
#include "FirstStartTest.moc"
