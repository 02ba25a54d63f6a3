/*
 * Drives the account action window with a scripted message sink and checks what each button hands
 * on or saves. init() adds two bank accounts, with 工行 holding a base of 100 and a remark. It also
 * wires real editor and transfer windows into the form through raw pointers, and counts calls to
 * the finance refresh hook. Each test opens the form on 工行 and answers the nested modal window
 * through whenModal, registered before the click that opens it.
 */
#include "AccountForm2.h"
#include "AccountForm.h"
#include "Accounts.h"
#include "Database.h"
#include "DrawForm.h"
#include "ModalHelper.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "RowTexts.h"
#include "TestProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The account action window offscreen: what each action hands on, and the
// edit and delete it runs through the account editor.
class AccountForm2Test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheTile();
    void entryActionsHandOnTheAccount();
    void transferStartsFromTheAccount();
    void editSavesTheEditorsValues();
    void renameToATakenNameKeepsEverything();
    void deleteReportsTheAccountGone();
    void cancelledEditChangesNothing();

private:
    void open(const QString& tileName);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<TFormAccount> editor;
    std::unique_ptr<TFormDraw> draw;
    std::unique_ptr<TFormAccount2> form;
    int refreshes = 0;
    int bank = 0;
};

void AccountForm2Test::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    QString error;
    QCOMPARE(AddAccount({u"工行"_s, account::Bank, 100, u"城东"_s}, &error), SaveAccountOutcome::Saved);
    QCOMPARE(AddAccount({u"农行"_s, account::Bank, 0, {}}, &error), SaveAccountOutcome::Saved);
    // Tests look rows up by this index, so a rename or delete is checked against the same account
    // whatever its name becomes.
    bank = scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {u"工行"_s}).toInt();
    editor = std::make_unique<TFormAccount>();
    draw = std::make_unique<TFormDraw>();
    form = std::make_unique<TFormAccount2>();
    form->AccountEditor = editor.get();
    form->DrawWindow = draw.get();
    refreshes = 0;
    // The count lets each test tell whether a change was passed on: once after a save or delete,
    // never after a refusal or cancel.
    form->Finance.refreshFinance = [this] { ++refreshes; };
}

void AccountForm2Test::cleanup()
{
    // The form holds raw pointers to the editor and transfer window, so it is destroyed first; the
    // database goes last, after every widget that might use it.
    form.reset();
    draw.reset();
    editor.reset();
    messages.reset();
    program.reset();
}

void AccountForm2Test::open(const QString& tileName)
{
    form->TileName = tileName;
    form->BalanceText = u"100 元"_s;
    form->show();
}

void AccountForm2Test::showsTheTile()
{
    open(u"工行"_s);
    QCOMPARE(form->nameLabel->text(), u"工行"_s);
    QCOMPARE(form->balanceLabel->text(), u"100 元"_s);
}

void AccountForm2Test::entryActionsHandOnTheAccount()
{
    QStringList opened;
    form->openMoneyRecord = [&opened](const QString& account, const QString& kind) {
        opened << account + u'/' + kind;
    };
    form->showMonthRecords = [&opened](const QString& account) { opened << account + u"/当月记录"_s; };
    // Each button must hand on its request and close the form with Rejected; the form is reopened
    // on each pass because the previous click hid it.
    for (QPushButton* button : {form->getButton, form->payButton, form->searchButton}) {
        open(u"工行"_s);
        button->click();
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QVERIFY(!form->isVisible());
    }
    // The order follows the buttons: income kind, expense kind, then the month list, each prefixed
    // with the tile's account name.
    QCOMPARE(opened, (QStringList{u"工行/财务收入"_s, u"工行/财务支出"_s, u"工行/当月记录"_s}));
}

void AccountForm2Test::transferStartsFromTheAccount()
{
    open(u"工行"_s);
    whenModal<TFormDraw>([](TFormDraw* window) {
        // The transfer window opens with its source locked to the tile's account, so only the
        // destination and amount are chosen here.
        QVERIFY(!window->sourceCombo->isEnabled());
        QCOMPARE(window->sourceCombo->currentText(), u"工行"_s);
        window->destinationCombo->setCurrentIndex(window->destinationCombo->findText(u"农行"_s));
        window->amountEdit->setText(u"40"_s);
        window->confirmButton->click();
    });
    form->drawButton->click();
    QCOMPARE(messages->texts(), QStringList{u"平调成功"_s});
    // A transfer of 40 leaves one -40 row on the source account.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAccount = ? And MoneySum = -40"_s, {bank}), 1);
    QVERIFY(!form->isVisible());
}

void AccountForm2Test::editSavesTheEditorsValues()
{
    open(u"工行"_s);
    whenModal<TFormAccount>([](TFormAccount* window) {
        QCOMPARE(window->nameEdit->text(), u"工行"_s);
        // Switching to cash is expected to store type 2; the remark is left untouched, so the
        // saved row keeps 城东.
        window->cashBox->click();
        window->nameEdit->setText(u"工行 ICBC"_s);
        window->amountEdit->setText(u"250.5"_s);
        window->confirmButton->click();
    });
    form->editButton->click();
    QCOMPARE(messages->texts(), QStringList{u"帐户　工行 ICBC　修改成功"_s});
    QCOMPARE(rowTexts(u"Select AccountName, AccountType, AccountBase, AccountRemark "
                      u"From Account Where AccountIndex = ?"_s,
                      {bank}),
             QStringList{u"工行 ICBC/2/250.5/城东"_s});
    QCOMPARE(refreshes, 1);
    QVERIFY(!form->isVisible());
}

void AccountForm2Test::renameToATakenNameKeepsEverything()
{
    open(u"工行"_s);
    whenModal<TFormAccount>([](TFormAccount* window) {
        window->nameEdit->setText(u"农行"_s);
        window->amountEdit->setText(u"1"_s);
        window->confirmButton->click();
    });
    form->editButton->click();
    QCOMPARE(messages->texts(), QStringList{u"该帐户名已经存在，请重新操作"_s});
    // The base still reads 100.0, nothing is refreshed and the form stays open, so a refused
    // rename writes nothing and leaves room to retry.
    QCOMPARE(rowTexts(u"Select AccountName, AccountBase From Account Where AccountIndex = ?"_s, {bank}),
             QStringList{u"工行/100.0"_s});
    QCOMPARE(refreshes, 0);
    QVERIFY(form->isVisible());
}

void AccountForm2Test::deleteReportsTheAccountGone()
{
    QString error;
    // A money row on the account shows that the delete removes the account's records as well, not
    // only the account row.
    QVERIFY(insertRow(Database::connection(), u"MoneyTable"_s,
                      {{u"MoneyAccount"_s, bank}, {u"MoneySum"_s, 5}}, &error) > 0);
    open(u"工行"_s);
    // The single scripted yes answers the delete confirmation raised from inside the editor.
    messages->answer({true});
    whenModal<TFormAccount>([](TFormAccount* window) { window->deleteButton->click(); });
    form->editButton->click();
    QCOMPARE(messages->texts(),
             (QStringList{u"删除帐户将删除该帐户下所有记录，确实要删除吗？"_s, u"帐户　工行　删除成功"_s}));
    QCOMPARE(countRows(u"Select * From Account Where AccountIndex = ?"_s, {bank}), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    QCOMPARE(refreshes, 1);
}

void AccountForm2Test::cancelledEditChangesNothing()
{
    open(u"工行"_s);
    whenModal<TFormAccount>([](TFormAccount* window) {
        window->nameEdit->setText(u"改名"_s);
        window->cancelButton->click();
    });
    form->editButton->click();
    QVERIFY(messages->texts().isEmpty());
    QCOMPARE(scalar(u"Select AccountName From Account Where AccountIndex = ?"_s, {bank}).toString(),
             u"工行"_s);
    QCOMPARE(refreshes, 0);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(AccountForm2Test)
#include "AccountForm2Test.moc"
