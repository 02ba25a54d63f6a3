/*
 * Drives ParameterPage offscreen against a new database whose Parameter table is emptied before
 * each test, checking how entries are added, edited and deleted in its typed lists. The prompt
 * opens modally inside each Add or Edit call, so each test queues its reply with answer() before
 * that call. ScriptedMessages records the message boxes shown and supplies the yes replies queued
 * with messages->answer. Results are checked in the page's list widgets and by counting Parameter
 * rows. Together the tests show that a name must be unique within its ParameterType, ignoring
 * Latin letter case.
 */
#include "AskForm.h"
#include "Database.h"
#include "ModalHelper.h"
#include "ParameterPage.h"
#include "Query.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The six finance lists with their prompt window, offscreen.
class ParametersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void uniqueWithinTheTypeOnly();
    void emptyOrCancelledWritesNothing();
    void incomeAdditionReloadsBothKindLists();
    void editWithoutChangeAndRename();
    void namesDifferingOnlyInLatinCaseAreTheSame();
    void lookUpTakesTheExactSpellingFirst();
    void emptyListsAskForASelection_data();
    void emptyListsAskForASelection();
    void deleteAsksFirst();

private:
    void answer(const QString& text, bool ok = true);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ParameterPage> page;
};

// Order matters: the database must be open and Parameter emptied before the page is built, so
// LoadAll fills the lists from an empty table; tests that insert rows directly call LoadAll again
// to see them.
void ParametersTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    ExecSql(SqlText(u"Delete From Parameter"_s));
    messages = std::make_unique<ScriptedMessages>();
    page = std::make_unique<ParameterPage>();
    page->show();
    page->LoadAll();
}

// Resets in reverse order of creation, so the page goes before the message script and the program
// that owns the database.
void ParametersTest::cleanup()
{
    page.reset();
    messages.reset();
    program.reset();
}

// Queues a handler for the next TFormAsk shown modally. It checks the prompt's title, types the
// text, then either presses the OK button (ok true) or rejects the prompt, which stands for a
// cancel. It must be called before the action that opens the prompt.
void ParametersTest::answer(const QString& text, bool ok)
{
    whenModal<TFormAsk>([text, ok](TFormAsk* ask) {
        QCOMPARE(ask->windowTitle(), u"参数设置"_s);
        ask->Edit1->setText(text);
        if (ok)
            ask->BitBtn1Click();
        else
            ask->reject();
    });
}

void ParametersTest::uniqueWithinTheTypeOnly()
{
    answer(u"场地出租"_s);
    page->AddParameterExecute(1);
    answer(u"场地出租"_s);
    page->AddParameterExecute(0); // the same text as an expense kind is fine
    answer(u"场地出租"_s);
    page->AddParameterExecute(1);
    // Only the third add, into type 1 again, is refused, so two rows with this value remain: one
    // of type 0 and one of type 1.
    QCOMPARE(messages->texts(), QStringList{u"存在同名的收入种类，请改名"_s});
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterValue = ?"_s, {u"场地出租"_s}), 2);
    // A value holding an apostrophe is stored, and the new entry becomes the current item of list
    // 4.
    answer(u"O'Hara"_s);
    page->AddParameterExecute(4);
    QCOMPARE(page->listBox(4)->currentItem()->text(), u"O'Hara"_s);
}

void ParametersTest::emptyOrCancelledWritesNothing()
{
    // An empty answer is refused with a message before anything is written.
    answer(QString());
    page->AddParameterExecute(5);
    QCOMPARE(messages->texts(), QStringList{u"业务员名不能为空"_s});
    // A cancelled prompt adds no message, so the count stays at 1 and the table stays empty.
    answer(u"王芳"_s, false);
    page->AddParameterExecute(5);
    QCOMPARE(messages->texts().size(), 1);
    QCOMPARE(countRows(u"Select * From Parameter"_s), 0);
}

void ParametersTest::incomeAdditionReloadsBothKindLists()
{
    QString error;
    for (const QString& value : {u"房租"_s, u"水电"_s})
        insertRow(Database::connection(), u"Parameter"_s, {{u"ParameterType"_s, 0}, {u"ParameterValue"_s, value}}, &error);
    // The two type-0 rows were inserted without LoadAll, so list 0 can only show them if adding a
    // type-1 entry reloads list 0 as well.
    answer(u"会员卡"_s);
    page->AddParameterExecute(1);
    QCOMPARE(page->listBox(0)->count(), 2);
    QCOMPARE(page->listBox(0)->currentItem()->text(), u"水电"_s);
    QCOMPARE(page->listBox(1)->currentItem()->text(), u"会员卡"_s);
}

void ParametersTest::editWithoutChangeAndRename()
{
    QString error;
    insertRow(Database::connection(), u"Parameter"_s, {{u"ParameterType"_s, 4}, {u"ParameterValue"_s, u"张三"_s}}, &error);
    insertRow(Database::connection(), u"Parameter"_s, {{u"ParameterType"_s, 4}, {u"ParameterValue"_s, u"李四"_s}}, &error);
    // The MoneyTable row still holds the old name after the rename, so renaming a type-4 entry
    // leaves MoneyTable untouched.
    insertRow(Database::connection(), u"MoneyTable"_s, {{u"MoneyUser"_s, u"李四"_s}}, &error);
    page->LoadAll();
    // After LoadAll the current entry is 李四, so answering its own name is an edit without change
    // and shows no message.
    answer(u"李四"_s);
    page->EditParameterExecute(4);
    QVERIFY(messages->shown.isEmpty());
    answer(u"张三"_s);
    page->EditParameterExecute(4);
    QCOMPARE(messages->texts(), QStringList{u"该客户名称已经存在，请改名"_s});
    answer(u"李四（会员）"_s);
    page->EditParameterExecute(4);
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterValue = ?"_s, {u"李四（会员）"_s}), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyUser = ?"_s, {u"李四"_s}), 1);
}

// "cash" beside "Cash" would be two entries the operator cannot tell apart in a combo.
void ParametersTest::namesDifferingOnlyInLatinCaseAreTheSame()
{
    answer(u"Cash"_s);
    page->AddParameterExecute(2);
    answer(u"cASH"_s);
    page->AddParameterExecute(2);
    QCOMPARE(messages->texts(), QStringList{u"存在同名的类别，请改名"_s});
    answer(u"cash"_s);
    page->AddParameterExecute(3); // another list: allowed
    QCOMPARE(messages->texts().size(), 1);
    answer(u"Bank"_s);
    page->AddParameterExecute(2);
    answer(u"CASH"_s);
    page->EditParameterExecute(2); // "Bank" is selected, the last entry
    QCOMPARE(messages->texts().last(), u"存在同名的类别，请改名"_s);
    // Row 0 is Cash. Renaming it to CASH matches only its own row, so no new message appears, one
    // CASH row exists, and list 2 still holds two rows: CASH and Bank.
    page->listBox(2)->setCurrentRow(0);
    answer(u"CASH"_s);
    page->EditParameterExecute(2); // its own name in another case
    QCOMPARE(messages->texts().size(), 2);
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterType = 2 And ParameterValue = ?"_s, {u"CASH"_s}), 1);
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterType = 2"_s), 2);
}

// Rows written before the rule may differ only in case; each stays reachable by its own spelling.
void ParametersTest::lookUpTakesTheExactSpellingFirst()
{
    // Two type-4 rows differ only in case. After LoadAll the current item is VIP, and deleting it
    // must remove exactly that row and leave vip, not both.
    QString error;
    for (const QString& value : {u"vip"_s, u"VIP"_s})
        insertRow(Database::connection(), u"Parameter"_s, {{u"ParameterType"_s, 4}, {u"ParameterValue"_s, value}}, &error);
    page->LoadAll();
    QCOMPARE(page->listBox(4)->currentItem()->text(), u"VIP"_s);
    // Queues a yes for the delete confirmation.
    messages->answer({true});
    page->DeleteParameterExecute(4);
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterValue = ?"_s, {u"vip"_s}), 1);
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterType = 4"_s), 1);
}

// Each row gives a list type and the two messages expected when edit and then delete run on that
// list with nothing selected.
void ParametersTest::emptyListsAskForASelection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("remove");
    QTest::newRow("expense kinds") << 0 << u"请先选中要修改的支出种类"_s << u"请先选中要删除的支出种类"_s;
    QTest::newRow("categories") << 2 << u"请先选中要修改的类别"_s << u"请先选中要删除的类别"_s;
    QTest::newRow("vouchers") << 3 << u"请先选中要修改的凭证"_s << u"请先选中要删除的凭证"_s;
    QTest::newRow("salesmen") << 5 << u"请先选中要修改的业务员"_s << u"请先选中要删除的业务员"_s;
}

void ParametersTest::emptyListsAskForASelection()
{
    QFETCH(int, type);
    QFETCH(QString, edit);
    QFETCH(QString, remove);
    // Parameter is empty, so no list has a current item, and each action must only show its
    // message, in this order.
    page->EditParameterExecute(type);
    page->DeleteParameterExecute(type);
    QCOMPARE(messages->texts(), (QStringList{edit, remove}));
}

void ParametersTest::deleteAsksFirst()
{
    QString error;
    insertRow(Database::connection(), u"Parameter"_s, {{u"ParameterType"_s, 3}, {u"ParameterValue"_s, u"收据"_s}}, &error);
    page->LoadAll();
    // With no reply queued, the confirmation is answered no and the row stays.
    page->DeleteParameterExecute(3);
    QCOMPARE(messages->shown.back().title, u"删除警告"_s);
    QCOMPARE(messages->shown.back().text, u"确实要删除该参数吗？"_s);
    QCOMPARE(countRows(u"Select * From Parameter"_s), 1);
    messages->answer({true});
    page->DeleteParameterExecute(3);
    QCOMPARE(countRows(u"Select * From Parameter"_s), 0);
    // The deletion also removes the entry from list 3.
    QCOMPARE(page->listBox(3)->count(), 0);
}

QTEST_MAIN(ParametersTest)
#include "ParametersTest.moc"
