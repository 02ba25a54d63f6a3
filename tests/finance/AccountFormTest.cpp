/*
 * Tests the account editor dialog on its own: creating an account, the checks that confirm applies
 * to type, name and opening amount, and the two type boxes acting as one choice. It also covers
 * loading an existing account for editing and deleting it. A ScriptedMessages object records every
 * message shown and supplies answers to questions, so tests compare its texts and leftover
 * answers. The editor reports through CreateAccount() or its dialog result and, apart from
 * deleting, leaves saving to its caller.
 */
#include "AccountForm.h"
#include "Accounts.h"
#include "Database.h"
#include "DateText.h"
#include "ModalHelper.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "RowTexts.h"
#include "TestProgram.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The account editor offscreen: what it hands back, what it refuses, and the
// deletion it runs itself.
class AccountFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createAddsTheAccount();
    void createRefusesATakenName();
    void confirmRefuses_data();
    void confirmRefuses();
    void typeBoxesActAsOneChoice();
    void editShowsTheAccount();
    void deleteAsksFirst();
    void deleteRefusesTheCheckoutAccount();

private:
    // Adds an account through AddAccount and returns its index; a failed add aborts the run, since
    // every later check would rest on it.
    int account(const QString& name, int type, double base = 0);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<TFormAccount> form;
};

void AccountFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    form = std::make_unique<TFormAccount>();
}

void AccountFormTest::cleanup()
{
    form.reset();
    messages.reset();
    program.reset();
}

int AccountFormTest::account(const QString& name, int type, double base)
{
    QString error;
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account: %s", qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void AccountFormTest::createAddsTheAccount()
{
    // A new editor is titled for adding, starts the amount at 0 and hides delete, since there is
    // nothing yet to delete.
    whenModal<TFormAccount>([](TFormAccount* editor) {
        QCOMPARE(editor->windowTitle(), u"新增帐户"_s);
        QCOMPARE(editor->amountEdit->text(), u"0"_s);
        QVERIFY(editor->deleteButton->isHidden());
        editor->bankBox->click();
        // The apostrophe, the negative amount and the line break in the remark must all come back
        // unchanged in the saved row.
        editor->nameEdit->setText(u"工行 O'Brien"_s);
        editor->amountEdit->setText(u"-5"_s);
        editor->remarkMemo->setPlainText(u"卡号 6222\n开户：城东支行"_s);
        editor->confirmButton->click();
    });
    QVERIFY(form->CreateAccount());
    QCOMPARE(messages->texts(), QStringList{u"帐户　工行 O'Brien　新增成功"_s});
    QCOMPARE(rowTexts(u"Select AccountType, AccountBase, AccountRemark, AccountPower "
                      u"From Account Where AccountName = ?"_s,
                      {u"工行 O'Brien"_s}),
             QStringList{u"1/-5.0/卡号 6222\n开户：城东支行/"_s});
}

void AccountFormTest::createRefusesATakenName()
{
    account(u"Petty Cash"_s, account::Cash, 10);
    whenModal<TFormAccount>([](TFormAccount* editor) {
        editor->cashBox->click();
        // The name differs from the stored one only in letter case and is still refused as taken.
        editor->nameEdit->setText(u"PETTY cash"_s);
        editor->confirmButton->click();
    });
    QVERIFY(!form->CreateAccount());
    QCOMPARE(messages->texts(), QStringList{u"该帐户名已经存在，请重新操作"_s});
    // The count is unchanged by the refused create: it covers only the account the fresh database
    // already holds past index 1 and Petty Cash.
    QCOMPARE(countRows(u"Select * From Account Where AccountIndex > 1"_s), 2);
}

void AccountFormTest::confirmRefuses_data()
{
    QTest::addColumn<bool>("chooseType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    // Each row leaves exactly one thing wrong; here the name and amount are valid, so only the
    // type check can refuse it.
    QTest::newRow("no type, all else filled") << false << u"工行"_s << u"100"_s << u"请先选择帐户类型"_s;
    QTest::newRow("no name") << true << QString() << u"100"_s << u"帐户名称不得为空"_s;
    QTest::newRow("no amount") << true << u"工行"_s << QString() << u"起初金额不得为空"_s;
    // Amounts that cannot be read as a number echo the typed text in the message, as '.', '1..2'
    // and the too-large value do; format faults such as a separator, an exponent, a plus sign or a
    // leading blank get a fixed message.
    QTest::newRow("point alone") << true << u"工行"_s << u"."_s << u"“.”不是有效的金额"_s;
    QTest::newRow("two points") << true << u"工行"_s << u"1..2"_s << u"“1..2”不是有效的金额"_s;
    QTest::newRow("thousands separator") << true << u"工行"_s << u"1,000"_s << u"金额格式有误，请重新输入"_s;
    // The opening amount takes the checks of money entry; only "-" is added.
    QTest::newRow("half a fen") << true << u"工行"_s << u"0.005"_s << u"金额内容可能有误，请重新输入"_s;
    QTest::newRow("exponent") << true << u"工行"_s << u"1e5"_s << u"金额格式有误，请重新输入"_s;
    QTest::newRow("plus") << true << u"工行"_s << u"+5"_s << u"金额格式有误，请重新输入"_s;
    QTest::newRow("blank before") << true << u"工行"_s << u" 12"_s << u"金额格式有误，请重新输入"_s;
    // The minus sign is accepted, so this row fails on size alone.
    QTest::newRow("too large") << true << u"工行"_s << u"-10000000000"_s << u"“-10000000000”不是有效的金额"_s;
}

void AccountFormTest::confirmRefuses()
{
    QFETCH(bool, chooseType);
    QFETCH(QString, name);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    form->show();
    if (chooseType)
        form->bankBox->click();
    form->nameEdit->setText(name);
    form->amountEdit->setText(amount);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{message});
    // A refused confirm keeps the dialog open with result 0, so the field can be corrected.
    QVERIFY(form->isVisible());
    QCOMPARE(form->result(), 0);
}

void AccountFormTest::typeBoxesActAsOneChoice()
{
    form->show();
    QCOMPARE(form->TypeCode, account::NoType);
    QVERIFY(!form->bankBox->isChecked() && !form->cashBox->isChecked());
    form->bankBox->click();
    QCOMPARE(form->TypeCode, account::Bank);
    QVERIFY(form->bankBox->isChecked() && !form->cashBox->isChecked());
    form->cashBox->click();
    QCOMPARE(form->TypeCode, account::Cash);
    QVERIFY(!form->bankBox->isChecked() && form->cashBox->isChecked());
    // Clicking the checked box keeps the choice: there is no way back to none.
    form->cashBox->click();
    QCOMPARE(form->TypeCode, account::Cash);
    QVERIFY(!form->bankBox->isChecked() && form->cashBox->isChecked());
}

void AccountFormTest::editShowsTheAccount()
{
    QString error;
    QCOMPARE(AddAccount({u"Bank A"_s, account::Bank, 1234.5, u"城东"_s}, &error), SaveAccountOutcome::Saved);
    // The name is given in different letter case; the editor still finds the stored account and
    // shows its stored spelling, type, base and remark.
    form->NameText = u"bank a"_s;
    form->show();
    QCOMPARE(form->windowTitle(), u"修改帐户"_s);
    QCOMPARE(form->TypeCode, account::Bank);
    QVERIFY(form->bankBox->isChecked());
    QCOMPARE(form->nameEdit->text(), u"Bank A"_s);
    QCOMPARE(form->amountEdit->text(), u"1234.5"_s);
    QCOMPARE(form->remarkMemo->toPlainText(), u"城东"_s);
    QVERIFY(!form->deleteButton->isHidden());
    form->nameEdit->setText(u"Bank B"_s);
    form->confirmButton->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(form->NameText, u"Bank B"_s);
    QCOMPARE(form->BaseAmount, 1234.5);
    QCOMPARE(form->RemarkText, u"城东"_s);
    QVERIFY(messages->texts().isEmpty());
    // The editor itself writes nothing; its caller saves.
    QCOMPARE(countRows(u"Select * From Account Where AccountName = ?"_s, {u"Bank A"_s}), 1);
}

void AccountFormTest::deleteAsksFirst()
{
    const int bank = account(u"工行"_s, account::Bank);
    QString error;
    QVERIFY(insertRow(Database::connection(), u"MoneyTable"_s,
                      {{u"MoneyAccount"_s, bank}, {u"MoneySum"_s, 5}}, &error) > 0);
    form->NameText = u"工行"_s;
    form->show();
    // The first answer is no: one warning is shown, and the money row and the dialog remain.
    messages->answer({false});
    form->deleteButton->click();
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown[0].title, u"删除警告"_s);
    QCOMPARE(messages->shown[0].text, u"删除帐户将删除该帐户下所有记录，确实要删除吗？"_s);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    QVERIFY(form->isVisible());

    // With yes, the editor deletes the account and its money row itself and accepts, keeping
    // NameText set to the deleted account's name.
    messages->answer({true});
    form->deleteButton->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(countRows(u"Select * From Account Where AccountIndex = ?"_s, {bank}), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    QCOMPARE(form->NameText, u"工行"_s);
}

void AccountFormTest::deleteRefusesTheCheckoutAccount()
{
    // This is the checkout account in the fresh database, so the editor refuses the delete before
    // asking any question.
    form->NameText = u"现金"_s;
    form->show();
    messages->answer({true});
    form->deleteButton->click();
    QCOMPARE(messages->texts(), QStringList{u"该帐户是结帐入帐帐户，请先在参数设置中选择其他结帐银行"_s});
    QCOMPARE(messages->answers.size(), 1); // never asked
    // The row at index 2 is that checkout account and must still be present.
    QCOMPARE(countRows(u"Select * From Account Where AccountIndex = 2"_s), 1);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(AccountFormTest)
#include "AccountFormTest.moc"
