/*
 * Drives the money record window offscreen against a fresh database for each test, checking the
 * fields it fills, the rows it writes, the messages it raises and the hooks it calls. init builds
 * the program files, the database, three accounts and the parameter lists, chooses the bank book,
 * and points the window's finance-date and refresh hooks at this fixture, so tests can count
 * reloads in refreshes. openNew and openEdit set Mode, Kind and RecordIndex before show, and each
 * test reads the filled fields right after showing. ScriptedMessages records each message and
 * supplies answers to questions, and RecordingPreview keeps printed HTML instead of showing it.
 */
#include "GetPayForm.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "Database.h"
#include "DateText.h"
#include "MoneyRecords.h"
#include "Parameters.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"
#include "Transaction.h"
#include "Transfer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The money record window offscreen in each of its modes: what it shows,
// what it writes, its messages, batch entry, automatic printing and the
// reload of the finance pages after each save or delete.
class GetPayFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newIncomeFromPresets();
    void editAnExpenseThenDeleteIt();
    // Supplies the rows for refusalsKeepTheWindowOpen, which QtTest runs once per row with init
    // and cleanup around each run.
    void refusalsKeepTheWindowOpen_data();
    void refusalsKeepTheWindowOpen();
    void missingRecordClosesWithCancel();
    void transferLegCanOnlyBePrintedOrDeleted();
    void batchEntryContinuesAndPrintsEachRecord();
    void printButtonShowsTheVoucher();
    void receivableLinks();
    void saveCustomer();
    // One row opens a new record and the other opens the outgoing leg of a transfer.
    void enterSavesNoCustomer_data();
    void enterSavesNoCustomer();
    void fixedAccountHoldsForOneShowing();
    void pressingAgainAfterAnUnansweredSaveAddsOnce();
    void aNewEntryAfterAnUnansweredSaveIsWritten();

private:
    void openNew(const QString& kind);
    void openEdit(int index, const QString& kind);
    int addRecord(const QString& kind, const QString& reason, const QString& amount);
    // The fixture objects live only for one test function: init creates them and cleanup resets
    // them.
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormGetPay> form;
    // Counts calls to the window's refreshFinance hook. Tests expect one per save or delete and
    // none when input is refused.
    int refreshes = 0;
    // Returned by the financeDate hook. New records take their date and their serial from it.
    const QDate financeDate{2026, 12, 9};
    // The day the fake clock reports. Records store it as their record time, and addRecord passes
    // it to AddMoneyRecord directly.
    const QDate today{2026, 12, 11};
};

void GetPayFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    // Holds the clock at a fixed moment, so the stored record time can be compared with
    // toDbText(today).
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(9, 30)));
    QString error;
    // Adds two bank accounts and one cash account. Because the bank book is chosen below, new
    // records list only the two banks, which is the count of two the tests expect.
    for (const auto& [name, type] : {std::pair{u"工行"_s, account::Bank}, std::pair{u"农行"_s, account::Bank},
                                     std::pair{u"备用金"_s, account::Cash}}) {
        // qFatal ends the whole run instead of failing one test, since every test depends on these
        // accounts.
        if (AddAccount({name, type, 0, {}}, &error) != SaveAccountOutcome::Saved)
            qFatal("account: %s", qPrintable(error));
    }
    // A new database already lists 销售收入, 现金 and 收据 for checkout.
    const std::pair<int, QString> parameters[] = {{0, u"房租"_s},   {0, u"水电"_s}, {1, u"会员卡"_s},
                                                  {1, u"培训费"_s}, {2, u"转帐"_s}, {3, u"发票"_s},
                                                  {4, u"张三"_s},   {5, u"李四"_s}, {5, u"王五"_s}};
    // A failed QCOMPARE here fails init, and QtTest then skips the test function that follows.
    for (const auto& [type, value] : parameters)
        QCOMPARE(AddParameter(type, value, &error), ParameterOutcome::Done);
    // The chosen book limits which accounts the combo lists. 备用金 appears only where a record or
    // FixedAccount names it.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    // Each test gets a new window, so presets, FixedAccount and LinkedGetPay never carry over from
    // an earlier test.
    form = std::make_unique<TFormGetPay>();
    refreshes = 0;
    // The lambdas capture this, so the window must not outlive the fixture. cleanup destroys it
    // first for that reason.
    form->Finance.financeDate = [this] { return financeDate; };
    form->Finance.refreshFinance = [this] { ++refreshes; };
}

void GetPayFormTest::cleanup()
{
    // The window goes before the clock, preview, message recorder and database that it works with.
    form.reset();
    clock.reset();
    preview.reset();
    messages.reset();
    program.reset();
}

void GetPayFormTest::openNew(const QString& kind)
{
    // Mode and Kind must be set before show, because the fields the tests read are filled by the
    // time show returns.
    form->Mode = u"新增"_s;
    form->Kind = kind;
    form->show();
}

void GetPayFormTest::openEdit(int index, const QString& kind)
{
    // RecordIndex names the MoneyTable row to load. An index with no row makes the window report
    // it and close.
    form->Mode = u"修改"_s;
    form->Kind = kind;
    form->RecordIndex = index;
    form->show();
}

int GetPayFormTest::addRecord(const QString& kind, const QString& reason, const QString& amount)
{
    // A fixed expense-style input: serial ZC26120901, account 工行, customer 张三, category 转帐, token
    // 发票 and handler 王五. Only the reason and the amount vary.
    const MoneyRecordInput input{u"ZC26120901"_s, u"工行"_s, u"张三"_s, QDate(2026, 12, 8), reason,
                                 amount,          u"转帐"_s, u"发票"_s, u"王五"_s,          u"旧记录"_s};
    // The 0 links the record to no receivable. Passing today stores the fake clock's day as the
    // record time.
    const MoneyRecordResult result = AddMoneyRecord(input, kind, 0, today);
    if (result.status != MoneyRecordResult::Status::Saved)
        qFatal("record: %s", qPrintable(result.error));
    // The new MoneyIndex, which openEdit loads.
    return result.index;
}

void GetPayFormTest::newIncomeFromPresets()
{
    // The presets are set before the first showing and used for that showing only.
    form->PresetUser = u"赵六"_s;
    form->PresetAmount = u"100"_s;
    form->PresetReason = u"培训费"_s;
    form->PresetMan = u"王五"_s;
    form->PresetRemark = u"冬训"_s;
    openNew(u"财务收入"_s);
    QCOMPARE(form->windowTitle(), u"FormGetPay"_s);
    // The banner image must load from the copied program files. A null pixmap means the files are
    // missing.
    QVERIFY(!form->bannerLabel->pixmap().isNull());
    // The serial is the prefix, then the finance date in six digits, then a two-digit count. The
    // first income record of the day ends in 01.
    QCOMPARE(form->serialEdit->text(), u"SR26120901"_s);
    QCOMPARE(form->datePicker->date(), financeDate);
    // Only the chosen book's accounts; only income kinds.
    QCOMPARE(form->accountCombo->count(), 2);
    QCOMPARE(form->accountCombo->currentText(), u"工行"_s);
    // The income kinds are 销售收入 from the new database plus the two added in init. The preset 培训费
    // is selected among them.
    QCOMPARE(form->reasonCombo->count(), 3);
    QCOMPARE(form->reasonCombo->currentText(), u"培训费"_s);
    QCOMPARE(form->customerCombo->currentText(), u"赵六"_s);
    QCOMPARE(form->manCombo->currentText(), u"王五"_s);
    QCOMPARE(form->amountEdit->text(), u"100"_s);
    QCOMPARE(form->remarkEdit->text(), u"冬训"_s);
    QVERIFY(form->confirmButton->isVisible());
    QVERIFY(!form->deleteButton->isVisible());
    QVERIFY(!form->printButton->isVisible());
    QVERIFY(!form->continueButton->isVisible()); // batch entry is off by default
    // The presets hold for one showing.
    QCOMPARE((QStringList{form->PresetUser, form->PresetAmount, form->PresetReason, form->PresetMan,
                          form->PresetRemark}),
             QStringList(5));

    // Index 1 is 农行, the second bank, which the stored row must name instead of the default 工行.
    form->accountCombo->setCurrentIndex(1);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"记录新增成功"_s});
    // 1 is QDialog::Accepted. The window hides after a successful save.
    QCOMPARE(form->result(), 1);
    QVERIFY(!form->isVisible());
    QCOMPARE(refreshes, 1);
    QVERIFY(preview->shownHtml.isEmpty()); // BillPrint is not set
    QSqlQuery row(Database::connection());
    // The join turns MoneyAccount back into the account name, so the stored account can be
    // compared as text.
    QVERIFY(row.exec(u"Select MoneySerial, AccountName, MoneyUser, MoneyIn, MoneyOut, MoneySum, MoneyReason, "
                     u"MoneyType, MoneyToken, MoneyMan, MoneyRemark, MoneyCreateTime, MoneyRecordTime "
                     u"From MoneyTable, Account Where AccountIndex = MoneyAccount"_s));
    QVERIFY(row.next());
    QStringList stored;
    // Reads all 13 selected columns as text, in the order of the Select list.
    for (int i = 0; i < 13; ++i)
        stored << row.value(i).toString();
    // An income of 100 stores MoneyIn 100, MoneyOut 0 and MoneySum 100. Category 现金 and token 收据
    // are the defaults from the new database. The create time is the finance date, and the record
    // time is the clock's day.
    QCOMPARE(stored, (QStringList{u"SR26120901"_s, u"农行"_s, u"赵六"_s, u"100"_s, u"0"_s, u"100"_s,
                                  u"培训费"_s, u"现金"_s, u"收据"_s, u"王五"_s, u"冬训"_s,
                                  toDbText(financeDate), toDbText(today)}));
    QVERIFY(!row.next());

    // The next showing starts without the presets.
    messages->clear();
    // A second new income counts up to 02 now that a record ending in 01 exists, and all
    // preset-driven fields are back at their defaults.
    openNew(u"财务收入"_s);
    QCOMPARE(form->serialEdit->text(), u"SR26120902"_s);
    QCOMPARE(form->customerCombo->currentText(), QString());
    QCOMPARE(form->reasonCombo->currentText(), u"销售收入"_s);
    QCOMPARE(form->amountEdit->text(), QString());
}

void GetPayFormTest::editAnExpenseThenDeleteIt()
{
    // A kind no longer in the list shows the list's first item, and saving stores it.
    const int index = addRecord(u"财务支出"_s, u"已停用项目"_s, u"100"_s);
    openEdit(index, u"财务支出"_s);
    QCOMPARE(form->serialEdit->text(), u"ZC26120901"_s);
    // The stored MoneySum of an expense is negative, but the amount field shows the unsigned
    // value.
    QCOMPARE(form->amountEdit->text(), u"100"_s); // unsigned
    QCOMPARE(form->reasonCombo->currentText(), u"房租"_s);
    QCOMPARE(form->categoryCombo->currentText(), u"转帐"_s);
    QCOMPARE(form->tokenCombo->currentText(), u"发票"_s);
    QCOMPARE(form->customerCombo->currentText(), u"张三"_s);
    QCOMPARE(form->datePicker->date(), QDate(2026, 12, 8));
    QVERIFY(form->confirmButton->isVisible());
    QVERIFY(form->deleteButton->isVisible());
    QVERIFY(form->printButton->isVisible());
    QVERIFY(!form->continueButton->isVisible());

    form->amountEdit->setText(u"80"_s);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"记录修改成功"_s});
    QCOMPARE(form->result(), 1);
    QCOMPARE(refreshes, 1);
    // Saving an expense of 80 stores MoneySum -80 and MoneyOut 80, which keeps the sign rule that
    // the income test shows in reverse.
    QCOMPARE(scalar(u"Select MoneySum From MoneyTable"_s).toDouble(), -80.0);
    QCOMPARE(scalar(u"Select MoneyOut From MoneyTable"_s).toDouble(), 80.0);
    QCOMPARE(scalar(u"Select MoneyReason From MoneyTable"_s).toString(), u"房租"_s);

    messages->clear();
    openEdit(index, u"财务支出"_s);
    // The scripted answer to the delete question is No. The window stays open and the row stays in
    // MoneyTable.
    messages->answer({false});
    form->deleteButton->click();
    // shown keeps the title and the text of every question, so the exact wording of the
    // confirmation is checked.
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown[0].title, u"删除警告"_s);
    QCOMPARE(messages->shown[0].text, u"确实要删除该记录吗？"_s);
    QVERIFY(form->isVisible());
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    // Answering Yes deletes the row, accepts the window and triggers the second reload.
    messages->answer({true});
    form->deleteButton->click();
    QCOMPARE(form->result(), 1);
    QVERIFY(!form->isVisible());
    QCOMPARE(refreshes, 2);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

void GetPayFormTest::refusalsKeepTheWindowOpen_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("noCategory");
    QTest::addColumn<QString>("message");
    // Three decimal places get their own message. The two format messages below differ from it.
    QTest::newRow("three places") << u"12.345"_s << false << u"金额内容可能有误，请重新输入"_s;
    QTest::newRow("comma") << u"1,000"_s << false << u"金额格式有误，请重新输入"_s;
    QTest::newRow("minus") << u"-5"_s << false << u"金额格式有误，请重新输入"_s;
    // For input that is neither a number nor a format error, the message quotes the text as
    // entered, here a lone point.
    QTest::newRow("point alone") << u"."_s << false << u"“.”不是有效的金额"_s;
    QTest::newRow("two points") << u"1..2"_s << false << u"“1..2”不是有效的金额"_s;
    // An amount of 5 is valid, so only the empty category triggers the refusal.
    QTest::newRow("no category") << u"5"_s << true << u"请选择帐款类别"_s;
}

void GetPayFormTest::refusalsKeepTheWindowOpen()
{
    QFETCH(QString, amount);
    QFETCH(bool, noCategory);
    QFETCH(QString, message);
    openNew(u"财务支出"_s);
    form->amountEdit->setText(amount);
    if (noCategory)
        form->categoryCombo->setCurrentIndex(-1);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{message});
    QVERIFY(form->isVisible());
    // The refused amount stays in the field for correction, and the window neither reloads
    // anything nor writes a row.
    QCOMPARE(form->amountEdit->text(), amount);
    QCOMPARE(refreshes, 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

void GetPayFormTest::missingRecordClosesWithCancel()
{
    // MoneyTable is empty, so index 999 matches no row.
    openEdit(999, u"财务收入"_s);
    QCOMPARE(messages->texts(), QStringList{u"找不到要修改的记录"_s});
    // QTRY_VERIFY runs the event loop until the window is hidden, which still passes if the close
    // happens after the message.
    QTRY_VERIFY(!form->isVisible());
    // 2 rather than the accepted 1, so the caller can tell the load failed from a save.
    QCOMPARE(form->result(), 2);
}

void GetPayFormTest::transferLegCanOnlyBePrintedOrDeleted()
{
    // A transfer of 30 from 工行 to 备用金 writes two MoneyTable rows. The one with a positive sum is
    // the leg into 备用金.
    const TransferResult moved = RunTransfer({u"工行"_s, u"备用金"_s, u"30"_s, financeDate, {}}, today, true);
    QCOMPARE(int(moved.status), int(TransferResult::Status::Saved));
    const int leg = scalar(u"Select MoneyIndex From MoneyTable Where MoneySum > 0"_s).toInt();
    openEdit(leg, u"财务收入"_s);
    // A transfer leg cannot be saved from this window. Only print and delete stay visible.
    QVERIFY(!form->confirmButton->isVisible());
    QVERIFY(form->printButton->isVisible());
    QVERIFY(form->deleteButton->isVisible());
    // The account outside the chosen book is kept, not replaced by the first listed.
    QCOMPARE(form->accountCombo->currentText(), u"备用金"_s);
    QCOMPARE(form->amountEdit->text(), u"30"_s);
    messages->answer({true});
    form->deleteButton->click();
    QCOMPARE(form->result(), 1);
    // Deleting removes only the leg that is shown. The outgoing leg remains in MoneyTable.
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
}

void GetPayFormTest::batchEntryContinuesAndPrintsEachRecord()
{
    // Both settings are read from the database when the window is shown, which is why they are
    // written before openNew.
    QVERIFY(writeSetting(Setting::BatchEntry, u"开启"_s));
    QVERIFY(writeSetting(Setting::BillPrint, u"开单时自动打印"_s));
    // 0 means no receivable link for these records.
    form->LinkedGetPay = 0;
    openNew(u"财务收入"_s);
    QVERIFY(form->continueButton->isVisible());
    form->customerCombo->setEditText(u"赵六"_s);
    form->amountEdit->setText(u"12.5"_s);
    form->remarkEdit->setText(u"第一张"_s);
    // Continue saves the record and keeps the window open for the next one.
    form->continueButton->click();
    QCOMPARE(messages->texts(), QStringList{u"记录新增成功"_s});
    QVERIFY(form->isVisible());
    // The next entry takes the following serial. The amount resets to 0 and the remark clears,
    // while the customer stays for the batch.
    QCOMPARE(form->serialEdit->text(), u"SR26120902"_s);
    QCOMPARE(form->amountEdit->text(), u"0"_s);
    QCOMPARE(form->remarkEdit->text(), QString());
    QCOMPARE(form->customerCombo->currentText(), u"赵六"_s);
    QCOMPARE(refreshes, 1);
    // Automatic printing shows one voucher per new record, titled after the income kind.
    QCOMPARE(preview->shownHtml.size(), 1);
    QCOMPARE(preview->titles, QStringList{u"财务收入单"_s});
    QVERIFY(preview->shownHtml[0].contains(u"SR26120901"_s));
    // 12.5 printed in capital numerals, one unit per column: tens, yuan, jiao and fen.
    QVERIFY(preview->shownHtml[0].contains(u"壹拾　贰元　伍角　零分　"_s));
    // CapitalAmount keeps the capital text of the last printout.
    QCOMPARE(form->CapitalAmount, u"壹拾　贰元　伍角　零分　"_s);

    // Confirm also prints automatically, then closes the window, so the batch ends with two
    // records and two vouchers.
    form->amountEdit->setText(u"3"_s);
    form->confirmButton->click();
    QCOMPARE(form->result(), 1);
    QCOMPARE(preview->shownHtml.size(), 2);
    QVERIFY(preview->shownHtml[1].contains(u"SR26120902"_s));
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 2);

    // Edits are not printed automatically.
    const int index = scalar(u"Select Max(MoneyIndex) From MoneyTable"_s).toInt();
    openEdit(index, u"财务收入"_s);
    form->confirmButton->click();
    // Saving an edit adds no voucher even with automatic printing on.
    QCOMPARE(preview->shownHtml.size(), 2);
}

void GetPayFormTest::printButtonShowsTheVoucher()
{
    // 1005.5 is written as the stored amount of the record the print button will show.
    const int index = addRecord(u"财务支出"_s, u"房租"_s, u"1005.5"_s);
    openEdit(index, u"财务支出"_s);
    form->printButton->click();
    QCOMPARE(preview->titles, QStringList{u"财务支出单"_s});
    QVERIFY(preview->shownHtml[0].contains(u"财务支出单"_s));
    // The voucher shows the amount with two decimals, and the capital text spells out the empty
    // hundreds and tens places as 零.
    QVERIFY(preview->shownHtml[0].contains(u"1005.50"_s));
    QCOMPARE(form->CapitalAmount, u"壹仟　零佰　零拾　伍元　伍角　零分　"_s);
    // Printing raises no message.
    QVERIFY(messages->texts().isEmpty());
    QVERIFY(form->isVisible()); // printing leaves the window open
}

void GetPayFormTest::receivableLinks()
{
    QString error;
    // A receivable of 300 with nothing paid: GetPaySum2 holds the paid part and GetPaySum3 the
    // rest.
    const qint64 getPay = insertRow(Database::connection(), u"GetPay"_s,
                                    {{u"GetPayUser"_s, u"张三"_s},
                                     {u"GetPayKind"_s, u"应收"_s},
                                     {u"GetPaySum"_s, 300.0},
                                     {u"GetPaySum2"_s, 0.0},
                                     {u"GetPaySum3"_s, 300.0}},
                                    &error);
    QVERIFY2(getPay > 1, qPrintable(error));
    // Without a picker the record is saved unlinked.
    openNew(u"财务收入"_s);
    form->customerCombo->setEditText(u"张三"_s);
    form->amountEdit->setText(u"100"_s);
    form->confirmButton->click();
    QCOMPARE(scalar(u"Select MoneyGetPay From MoneyTable"_s).toInt(), 0);

    QStringList asked;
    // The window calls this hook with the customer and the kind of balance, and links the record
    // to the index it returns.
    form->ChooseReceivable = [&](const QString& customer, const QString& kind) -> std::optional<int> {
        asked << customer << kind;
        return int(getPay);
    };
    openNew(u"财务收入"_s);
    form->customerCombo->setEditText(u"张三"_s);
    form->amountEdit->setText(u"120"_s);
    form->confirmButton->click();
    QCOMPARE(asked, (QStringList{u"张三"_s, u"应收"_s}));
    // Paying 120 against 300 moves 120 into GetPaySum2 and leaves 300 - 120 = 180 in GetPaySum3.
    QCOMPARE(scalar(u"Select MoneyGetPay From MoneyTable Where MoneySum = 120"_s).toInt(), int(getPay));
    QCOMPARE(scalar(u"Select GetPaySum2 From GetPay Where GetPayIndex = ?"_s, {getPay}).toDouble(), 120.0);
    QCOMPARE(scalar(u"Select GetPaySum3 From GetPay Where GetPayIndex = ?"_s, {getPay}).toDouble(), 180.0);
    // The window clears LinkedGetPay when it closes, so a later record is not linked by accident.
    QCOMPARE(form->LinkedGetPay, 0); // reset on close

    // Opened from the receivable window: linked without asking.
    asked.clear();
    // With LinkedGetPay set, the record is linked directly and the picker is never called. The
    // paid part grows from 120 to 150.
    form->LinkedGetPay = int(getPay);
    openNew(u"财务收入"_s);
    form->customerCombo->setEditText(u"张三"_s);
    form->amountEdit->setText(u"30"_s);
    form->confirmButton->click();
    QVERIFY(asked.isEmpty());
    QCOMPARE(scalar(u"Select GetPaySum2 From GetPay Where GetPayIndex = ?"_s, {getPay}).toDouble(), 150.0);
}

void GetPayFormTest::saveCustomer()
{
    openNew(u"财务收入"_s);
    // An empty customer is refused with a message, and nothing is saved.
    form->customerCombo->setEditText(QString());
    form->saveCustomerButton->click();
    QCOMPARE(messages->texts(), QStringList{u"客户名称不能为空"_s});
    messages->clear();
    form->customerCombo->setEditText(u"孙七"_s);
    form->saveCustomerButton->click();
    QCOMPARE(messages->texts(), QStringList{u"客户名称保存成功"_s});
    // Type 4 now holds two rows: 张三 from init and 孙七.
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterType = 4"_s), 2);
    // The combo reloads its list and keeps the saved name selected.
    QCOMPARE(form->customerCombo->count(), 2);
    QCOMPARE(form->customerCombo->currentText(), u"孙七"_s);
    messages->clear();
    // Saving the same name again still reports success but adds no second row.
    form->saveCustomerButton->click();
    QCOMPARE(messages->texts(), QStringList{u"客户名称保存成功"_s});
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterType = 4"_s), 2);
}

void GetPayFormTest::enterSavesNoCustomer_data()
{
    QTest::addColumn<bool>("transferLeg");
    QTest::newRow("new record without a customer") << false;
    QTest::newRow("leg of a transfer") << true;
}

// "保存客户" was the first button made and so the one Enter pressed: Enter in
// the amount said "客户名称不能为空", or stored a transfer leg's text as a
// customer. No button of the window takes Enter.
void GetPayFormTest::enterSavesNoCustomer()
{
    QFETCH(bool, transferLeg);
    if (transferLeg) {
        const TransferResult moved = RunTransfer({u"工行"_s, u"备用金"_s, u"30"_s, financeDate, {}}, today, true);
        QCOMPARE(int(moved.status), int(TransferResult::Status::Saved));
        // The leg with a negative sum is the outgoing one from 工行, opened as an expense. Its
        // customer field already holds text.
        openEdit(scalar(u"Select MoneyIndex From MoneyTable Where MoneySum < 0"_s).toInt(), u"财务支出"_s);
        QVERIFY(!form->customerCombo->currentText().isEmpty());
    } else {
        openNew(u"财务收入"_s);
        form->customerCombo->setEditText(QString());
    }
    const int records = countRows(u"Select * From MoneyTable"_s);
    form->amountEdit->setFocus();
    form->amountEdit->setText(u"30"_s);
    // Return and Enter are separate keys, so both are sent.
    QTest::keyClick(form->amountEdit, Qt::Key_Return);
    QTest::keyClick(form->amountEdit, Qt::Key_Enter);
    QCOMPARE(messages->texts(), QStringList());
    // Enter in the amount field saves no customer, adds no record and shows no message.
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterType = 4"_s), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), records);
    QVERIFY(form->isVisible());
    // No push button is the default, which is what would otherwise take Enter.
    for (const QPushButton* button : form->findChildren<QPushButton*>())
        QVERIFY2(!button->isDefault(), qPrintable(button->text()));
}

void GetPayFormTest::fixedAccountHoldsForOneShowing()
{
    // The account window's income and expense fix the account, outside the book too.
    form->FixedAccount = u"备用金"_s;
    openNew(u"财务支出"_s);
    // The fixed account is the combo's only entry and cannot be changed.
    QVERIFY(!form->accountCombo->isEnabled());
    QCOMPARE(form->accountCombo->count(), 1);
    QCOMPARE(form->accountCombo->currentText(), u"备用金"_s);
    QCOMPARE(form->FixedAccount, QString());
    QCOMPARE(form->serialEdit->text(), u"ZC26120901"_s);
    QCOMPARE(form->reasonCombo->currentText(), u"房租"_s); // expense kinds
    form->amountEdit->setText(u"7"_s);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"记录新增成功"_s});
    QCOMPARE(
        scalar(u"Select AccountName From MoneyTable, Account Where AccountIndex = MoneyAccount"_s).toString(),
        u"备用金"_s);
    // An expense of 7 is stored as -7 on the fixed cash account.
    QCOMPARE(scalar(u"Select MoneySum From MoneyTable"_s).toDouble(), -7.0);

    // Without FixedAccount, the next showing lists the two bank accounts again and enables the
    // combo.
    openNew(u"财务支出"_s);
    QVERIFY(form->accountCombo->isEnabled());
    QCOMPARE(form->accountCombo->count(), 2);
}

// A save the program reported as failed although it landed (the answer to
// its commit was lost) is not stored a second time when "确定" is pressed
// again with the same input; changed input is a record of its own.
void GetPayFormTest::pressingAgainAfterAnUnansweredSaveAddsOnce()
{
    openNew(u"财务收入"_s);
    form->amountEdit->setText(u"40"_s);
    // The hook answers true only at the Answered stage, which makes the commit land while the save
    // is reported as failed.
    Transaction::setCommitHookForTests(
        [](Transaction::CommitStage stage) { return stage == Transaction::CommitStage::Answered; });
    form->confirmButton->click();
    // Cleared right after the click, so later commits in the test run normally.
    Transaction::setCommitHookForTests({});
    QCOMPARE(messages->texts(), QStringList{u"SQL命令执行出错"_s});
    QVERIFY(form->isVisible());
    // MoneyAttempt marks rows written by a press. One row exists even though the window reported
    // an error.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAttempt <> ''"_s), 1);
    // The same input pressed again matches the marked row, so the window reports 已保存 and accepts
    // without writing.
    form->confirmButton->click();
    // Found, not written: the answer says it is saved.
    QCOMPARE(messages->texts().last(), u"已保存"_s);
    QCOMPARE(form->result(), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAttempt <> ''"_s), 1);

    messages->clear();
    openNew(u"财务收入"_s);
    form->amountEdit->setText(u"40"_s);
    Transaction::setCommitHookForTests(
        [](Transaction::CommitStage stage) { return stage == Transaction::CommitStage::Answered; });
    form->confirmButton->click();
    Transaction::setCommitHookForTests({});
    // A changed amount no longer matches the marked row.
    form->amountEdit->setText(u"41"_s);
    form->confirmButton->click();
    // The serial went to the record that landed; this one draws the next.
    QVERIFY2(messages->texts().last().startsWith(u"记录新增成功"_s), qPrintable(messages->texts().last()));
    // Three rows: the 40 from the first half, the 40 that landed again here, and the new 41.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAttempt <> ''"_s), 3);
}

// The mark of a failed press belongs to that entry: the window opened
// again for a new entry with the same input writes a record of its own.
void GetPayFormTest::aNewEntryAfterAnUnansweredSaveIsWritten()
{
    openNew(u"财务收入"_s);
    // The serial is kept so the next entry can use the same input as the failed one.
    const QString serial = form->serialEdit->text();
    form->amountEdit->setText(u"40"_s);
    Transaction::setCommitHookForTests(
        [](Transaction::CommitStage stage) { return stage == Transaction::CommitStage::Answered; });
    form->confirmButton->click();
    Transaction::setCommitHookForTests({});
    QCOMPARE(messages->texts(), QStringList{u"SQL命令执行出错"_s});
    // Closes with result 2 and without a save, which ends this entry and its attempt mark.
    form->done(2);
    QVERIFY(!form->isVisible());

    messages->clear();
    openNew(u"财务收入"_s);
    // The serial and the amount match the failed press, but the window was opened again, so this
    // is a new entry.
    form->serialEdit->setText(serial);
    form->amountEdit->setText(u"40"_s);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"记录新增成功"_s});
    // Two marked rows: the one that landed unanswered and this new one.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAttempt <> ''"_s), 2);
}

// Creates the application object that the widgets need and runs every private slot as a test.
QTEST_MAIN(GetPayFormTest)
#include "GetPayFormTest.moc"
