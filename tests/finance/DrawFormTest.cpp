/*
 * Drives the transfer dialog TFormDraw against a fresh database holding two bank accounts and one
 * cash account, with the bank book chosen and loaded. A FakeClock stands at 2026-12-11 09:30, and
 * the form's Finance hooks are replaced: the finance date is fixed at 2026-12-09 and a refresh
 * only bumps a counter. Each test picks accounts and an amount through fill, presses confirm, and
 * checks the recorded messages, the MoneyTable rows and the refresh count. Refusals must leave the
 * window open with its input, and an accepted transfer writes one row per side.
 */
#include "DrawForm.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "RowTexts.h"
#include "TestProgram.h"
#include "Transaction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The transfer window offscreen: its lists, its messages, the over-balance
// question and the reload of the finance pages after a save.
class DrawFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsTheBookAndStartsOnTheFinanceDate();
    void fixedSourceHoldsForOneShowing();
    void overBalanceAsks();
    void refusalsKeepTheWindowOpen_data();
    void refusalsKeepTheWindowOpen();
    void pressingAgainAfterAnUnansweredTransferMovesOnce();

private:
    // Selects each account by its text; an empty or unlisted name finds -1, which clears the
    // combo, as the no-source and no-destination rows need.
    void fill(const QString& source, const QString& destination, const QString& amount);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormDraw> form;
    int refreshes = 0;
    // Two days before the clock's date, so the picker and the record rows show which date each
    // value came from.
    const QDate financeDate{2026, 12, 9};
};

void DrawFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
    QString error;
    // Only the first account starts with money, 100.00, so taking 100.01 out of it is one fen over
    // and asks the over-balance question; a failed add stops the run with its error.
    for (const auto& [name, type, base] :
         {std::tuple{u"工行"_s, account::Bank, 100.0}, std::tuple{u"农行"_s, account::Bank, 0.0},
          std::tuple{u"备用金"_s, account::Cash, 0.0}}) {
        if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
            qFatal("account: %s", qPrintable(error));
    }
    // The bank book limits both lists to the two bank accounts, so the cash account is never
    // offered.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    form = std::make_unique<TFormDraw>();
    refreshes = 0;
    form->Finance.financeDate = [this] { return financeDate; };
    form->Finance.refreshFinance = [this] { ++refreshes; };
}

void DrawFormTest::cleanup()
{
    form.reset();
    clock.reset();
    messages.reset();
    program.reset();
}

void DrawFormTest::fill(const QString& source, const QString& destination, const QString& amount)
{
    form->sourceCombo->setCurrentIndex(form->sourceCombo->findText(source));
    form->destinationCombo->setCurrentIndex(form->destinationCombo->findText(destination));
    form->amountEdit->setText(amount);
}

void DrawFormTest::listsTheBookAndStartsOnTheFinanceDate()
{
    // Typed before showing, to prove that showing clears the amount.
    form->amountEdit->setText(u"9"_s);
    form->show();
    QVERIFY(form->sourceCombo->isEnabled());
    QCOMPARE(form->sourceCombo->count(), 2);
    QCOMPARE(form->sourceCombo->itemText(0), u"工行"_s);
    QCOMPARE(form->sourceCombo->itemText(1), u"农行"_s);
    QCOMPARE(form->sourceCombo->currentIndex(), -1);
    QCOMPARE(form->destinationCombo->count(), 2);
    QCOMPARE(form->destinationCombo->currentIndex(), -1);
    QCOMPARE(form->amountEdit->text(), QString());
    QCOMPARE(form->datePicker->date(), financeDate);
}

void DrawFormTest::fixedSourceHoldsForOneShowing()
{
    // FixedAccount applies to the next showing only: it locks the source to that one account and
    // is then emptied, so hiding and showing again offers both accounts.
    form->FixedAccount = u"工行"_s;
    form->show();
    QVERIFY(!form->sourceCombo->isEnabled());
    QCOMPARE(form->sourceCombo->count(), 1);
    QCOMPARE(form->sourceCombo->currentText(), u"工行"_s);
    QCOMPARE(form->FixedAccount, QString());
    // The destination list still offers the source.
    fill(u"工行"_s, u"工行"_s, u"10"_s);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"调出帐户和调入帐户不能相同"_s});
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);

    form->hide();
    form->show();
    QVERIFY(form->sourceCombo->isEnabled());
    QCOMPARE(form->sourceCombo->count(), 2);
}

void DrawFormTest::overBalanceAsks()
{
    form->show();
    fill(u"工行"_s, u"农行"_s, u"100.01"_s);
    // The first answer refuses: nothing is written, no refresh runs and the window stays open.
    messages->answer({false});
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"输入的金额已经超过调出帐户所具有的资金，是否继续？"_s});
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    QCOMPARE(refreshes, 0);
    QVERIFY(form->isVisible());

    messages->clear();
    messages->answer({true});
    form->remarkEdit->setText(u"转存"_s);
    form->confirmButton->click();
    QCOMPARE(messages->texts(),
             (QStringList{u"输入的金额已经超过调出帐户所具有的资金，是否继续？"_s, u"平调成功"_s}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(refreshes, 1);
    // One row per side: the outgoing row is negative and names the destination, the incoming row
    // is positive and names the source. Both carry the remark, the finance date as creation time
    // and the clock's day as record time.
    QCOMPARE(rowTexts(u"Select MoneyUser, MoneySum, MoneyCreateTime, MoneyRecordTime, MoneyRemark "
                      u"From MoneyTable Order By MoneyIndex"_s),
             (QStringList{u"调出->农行/-100.01/2026-12-09 00:00:00/2026-12-11 00:00:00/转存"_s,
                          u"工行->调入/100.01/2026-12-09 00:00:00/2026-12-11 00:00:00/转存"_s}));
}

void DrawFormTest::refusalsKeepTheWindowOpen_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no source") << QString() << u"农行"_s << u"1"_s << u"请选择调出帐户"_s;
    QTest::newRow("no destination") << u"工行"_s << QString() << u"1"_s << u"请选择调入帐户"_s;
    QTest::newRow("three decimals") << u"工行"_s << u"农行"_s << u"12.345"_s
                                    << u"金额内容可能有误，请重新输入"_s;
    QTest::newRow("negative") << u"工行"_s << u"农行"_s << u"-5"_s << u"金额格式有误，请重新输入"_s;
    QTest::newRow("thousands separator")
        << u"工行"_s << u"农行"_s << u"1,000"_s << u"金额格式有误，请重新输入"_s;
    QTest::newRow("point alone") << u"工行"_s << u"农行"_s << u"."_s << u"“.”不是有效的金额"_s;
}

void DrawFormTest::refusalsKeepTheWindowOpen()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    form->show();
    fill(source, destination, amount);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{message});
    QVERIFY(form->isVisible());
    // The typed amount is kept so it can be corrected.
    QCOMPARE(form->amountEdit->text(), amount);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    QCOMPARE(refreshes, 0);
}

// A transfer reported as failed although it landed (the answer to its
// commit was lost) is not made again when "确定" is pressed again with the
// same input; the window opened again for a new entry makes a new one.
void DrawFormTest::pressingAgainAfterAnUnansweredTransferMovesOnce()
{
    form->show();
    fill(u"工行"_s, u"农行"_s, u"50"_s);
    // With the hook returning true only at the Answered stage, the confirm reports a database
    // error even though both rows are written.
    Transaction::setCommitHookForTests(
        [](Transaction::CommitStage stage) { return stage == Transaction::CommitStage::Answered; });
    form->confirmButton->click();
    // Cleared at once so that no later commit goes through the hook.
    Transaction::setCommitHookForTests({});
    QCOMPARE(messages->texts(), QStringList{u"SQL命令执行出错"_s});
    QVERIFY(form->isVisible());
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 2);
    // Same input again: the form reports it as already saved and closes accepted, adding no rows.
    form->confirmButton->click();
    QCOMPARE(messages->texts().last(), u"已保存"_s);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 2);

    messages->clear();
    // A new showing forgets the earlier transfer, so the same input makes a second transfer of two
    // more rows.
    form->show();
    fill(u"工行"_s, u"农行"_s, u"50"_s);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"平调成功"_s});
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 4);
}

QTEST_MAIN(DrawFormTest)
#include "DrawFormTest.moc"
