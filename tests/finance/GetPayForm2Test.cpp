/*
 * Tests the receivable and payable window offscreen against a real database, with its payment
 * buttons opening the real money record window through the openMoneyRecord hook, wired as the main
 * window wires it. init builds a fresh program and database, one bank account, reason and customer
 * parameters, and the bank account book, and gives both windows the same FinanceHooks: a fixed
 * finance date and a counter of refreshes. Each test sets Mode, Kind and RecordIndex before
 * show(), presses buttons by calling their Execute slots, scripts nested modal windows with
 * whenModal beforehand, and checks the window's labels against the stored GetPay and MoneyTable
 * rows. ScriptedMessages records every message and supplies scripted answers. The receivable
 * picker and the filter window are also driven on their own.
 */
#include "GetPayForm2.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "DataGrid.h"
#include "Database.h"
#include "GetPayForm.h"
#include "GetPayForm3.h"
#include "GetPayForm4.h"
#include "ModalHelper.h"
#include "MoneyRecords.h"
#include "Parameters.h"
#include "Receivables.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QCheckBox>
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

// The receivable window offscreen, wired to the real money record window as
// the program wires it: the 500/200/300 flows confirmed and cancelled, edits,
// deleting a payment from its list; and the picker and the filter window.
class GetPayForm2Test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newReceivableConfirmedAtOnce();
    void paymentThenConfirmLeavesOneRecord();
    void paymentThenCancelRemovesBoth();
    void cancelledPaymentThenCancelRemovesTheRecord();
    void cancelBeforeAnyPaymentWritesNothing();
    void refusedAmountSavesNothing();
    void editKeepsPaidAndRecountsOwed();
    void editingAPaymentFromTheList();
    void deletingAPaymentLowersPaid();
    void answeringNoKeepsThePayment();
    void missingRecordClosesWithCancel();
    void payableWording();
    void pickerListsTheCustomersReceivables();
    void pickerOnAnEmptyListAsksForARow();
    void newIncomeOffersThePicker();
    void filterWindowBuildsTheFilterOfItsKind();
    void restoredFromMinimizedKeepsTheSavedRecord();
    void restoredPickerKeepsTheChosenRow();
    void restoredFilterKeepsTheTypedTexts();
    void batchOfPaymentsShowsInTheWindow();
    void confirmCountsPaymentsTheWindowDidNotShow();
    void largestAmountKeepsEveryDigit();
    void roundAmountsEditAsTyped_data();
    void roundAmountsEditAsTyped();
    void enterSavesNoCustomer();

private:
    // Saves a record straight through SaveGetPay, dated the finance date, and returns its new
    // GetPayIndex; any status but Saved aborts the run with the error text.
    int addReceivable(const QString& kind, const QString& user, const QString& amount);
    // Writes one income record linked to getPay and returns its MoneyTable index; only the amount
    // varies between calls.
    int payByRecord(int getPay, const QString& amount);
    // Stored due, paid and owed figures of one record, as strings so that formatting is compared
    // too.
    QStringList figures(int getPay) const;
    // The three figures as the window shows them, in the same order as figures(), so the two lists
    // compare directly.
    QStringList labels() const;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormGetPay> moneyForm;
    std::unique_ptr<TFormGetPay2> form;
    // Bumped by the refresh hook that both windows share; reset in init, so tests compare it to
    // zero or to a value taken just before the step.
    int refreshes = 0;
    // Returned by the finance date hook: new records are dated with it, and the filter window
    // derives its default month, 12-01 to 12-31, from it.
    const QDate financeDate{2026, 12, 9};
    // The clock's day, two days after the finance date; payByRecord passes it as the entry date of
    // each payment.
    const QDate today{2026, 12, 11};
};

void GetPayForm2Test::init()
{
    // A fresh program directory and database for every test, so row counts start from the same
    // state each time.
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    // Clock fixed at 9:30 on today, so anything the windows stamp with the time is the same in
    // every run.
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(9, 30)));
    QString error;
    // A failed account save aborts the whole run, since no test can go on without the bank
    // account.
    if (AddAccount({u"工行"_s, account::Bank, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account: %s", qPrintable(error));
    // Pairs of parameter type and value; the reason lists checked later show 房租 among payable
    // reasons and 会员卡 among receivable ones, and 张三 is the only type 4 row, which
    // enterSavesNoCustomer counts.
    const std::pair<int, QString> parameters[] = {
        {0, u"房租"_s}, {1, u"会员卡"_s}, {4, u"张三"_s}, {5, u"李四"_s}};
    for (const auto& [type, value] : parameters)
        QCOMPARE(AddParameter(type, value, &error), ParameterOutcome::Done);
    // The bank book must be chosen and loaded, or init fails before any window opens.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    refreshes = 0;
    // Both windows get a copy of these hooks, so a refresh from either one bumps the same counter.
    const FinanceHooks hooks{[this] { return financeDate; }, [this] { ++refreshes; }};
    moneyForm = std::make_unique<TFormGetPay>();
    moneyForm->Finance = hooks;
    form = std::make_unique<TFormGetPay2>();
    form->Finance = hooks;
    // As the main window wires the two.
    form->openMoneyRecord = [this](const LinkedMoneyEntry& entry) {
        moneyForm->Mode = entry.mode;
        moneyForm->Kind = entry.kind;
        moneyForm->RecordIndex = entry.recordIndex;
        moneyForm->LinkedGetPay = entry.linkedGetPay;
        moneyForm->PresetUser = entry.user;
        moneyForm->PresetReason = entry.reason;
        moneyForm->PresetMan = entry.man;
        // exec blocks until the window closes, so tests register the inside steps with whenModal
        // before pressing the button that opens it.
        return moneyForm->exec() == 1;
    };
}

void GetPayForm2Test::cleanup()
{
    // Teardown runs in exact reverse order of creation: windows first, then clock, messages and
    // finally the program with its database.
    form.reset();
    moneyForm.reset();
    clock.reset();
    messages.reset();
    program.reset();
}

int GetPayForm2Test::addReceivable(const QString& kind, const QString& user, const QString& amount)
{
    // The three empty fields are left blank; UnsavedGetPay makes this an insert.
    const GetPayResult result = SaveGetPay(UnsavedGetPay, kind, {financeDate, user, amount, {}, {}, {}});
    if (result.status != GetPayResult::Status::Saved)
        qFatal("receivable: %s", qPrintable(result.error));
    return result.index;
}

int GetPayForm2Test::payByRecord(int getPay, const QString& amount)
{
    // A fixed income record from 张三 into 工行; only the amount changes between calls.
    const MoneyRecordInput input{u"SR26120901"_s, u"工行"_s, u"张三"_s, financeDate, u"销售收入"_s,
                                 amount,          u"现金"_s, u"收据"_s, {},          {}};
    // The third argument links the payment to getPay; the returned index is what
    // editingAPaymentFromTheList expects the money window to open on.
    return AddMoneyRecord(input, QString::fromUtf16(IncomeKind), getPay, today).index;
}

QStringList GetPayForm2Test::figures(int getPay) const
{
    // From the checks below, GetPaySum is due, GetPaySum2 paid and GetPaySum3 owed, e.g. 500, 200,
    // 300.
    QSqlQuery query(Database::connection());
    query.prepare(u"Select GetPaySum, GetPaySum2, GetPaySum3 From GetPay Where GetPayIndex = ?"_s);
    query.addBindValue(getPay);
    // A missing row yields an empty list, which fails any comparison with three figures.
    if (!query.exec() || !query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
}

QStringList GetPayForm2Test::labels() const
{
    // Due, paid and owed labels in that order.
    return {form->dueLabel->text(), form->paidLabel->text(), form->owedLabel->text()};
}

void GetPayForm2Test::newReceivableConfirmedAtOnce()
{
    form->Mode = u"新增"_s;
    form->Kind = u"应收"_s;
    form->show();
    QCOMPARE(form->windowTitle(), u"应收应付管理"_s);
    QCOMPARE(form->datePicker->date(), financeDate);
    QCOMPARE(form->amountEdit->text(), u"0"_s);
    QCOMPARE(form->RecordIndex, 1);
    // The unsaved record reads the reserved row: nothing due, nothing paid.
    QCOMPARE(labels(), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
    form->customerCombo->setEditText(u"张三"_s);
    form->amountEdit->setText(u"500"_s);
    form->ConfirmExecute();
    QCOMPARE(messages->texts(), QStringList{u"记录新增成功"_s});
    QCOMPARE(form->result(), 1);
    QVERIFY(form->Changed);
    // GetPayIndex above 1 skips the reserved row, so a count of 1 means exactly one new record.
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 1);
    const int index = scalar(u"Select Max(GetPayIndex) From GetPay"_s).toInt();
    // Nothing paid, so owed equals due: 500 - 0 = 500.
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"0"_s, u"500"_s}));
    QCOMPARE(scalar(u"Select GetPayReason From GetPay Where GetPayIndex = ?"_s, {index}).toString(),
             u"销售收入"_s); // the first income kind, left selected
}

void GetPayForm2Test::paymentThenConfirmLeavesOneRecord()
{
    form->Mode = u"新增"_s;
    form->Kind = u"应收"_s;
    form->show();
    form->customerCombo->setEditText(u"张三"_s);
    form->amountEdit->setText(u"500"_s);
    QString presetUser;
    // Registered before AddMoneyExecute opens the money window; it reads the preset customer, pays
    // 200 and confirms.
    whenModal<TFormGetPay>([&](TFormGetPay* money) {
        presetUser = money->customerCombo->currentText();
        money->amountEdit->setText(u"200"_s);
        money->ConfirmExecute();
    });
    // The record is saved first so the payment has a GetPayIndex to link to, which moves
    // RecordIndex off the reserved 1.
    form->AddMoneyExecute();
    QCOMPARE(presetUser, u"张三"_s);
    const int index = form->RecordIndex;
    QVERIFY(index > 1);
    QVERIFY(form->Changed);
    // The payment already counts, in the window and in the database.
    QCOMPARE(labels(), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    QCOMPARE(form->moneyGrid->model()->rowCount(), 1);
    QCOMPARE(form->moneyGrid->model()->rows()[0].value(u"MoneySum"_s).toDouble(), 200.0);

    form->ConfirmExecute();
    // Two success messages in all, yet the count below stays at one record: the confirm after the
    // payment updates the row already saved.
    QCOMPARE(messages->texts(), (QStringList{u"记录新增成功"_s, u"记录新增成功"_s}));
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 1);
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyGetPay = ? And MoneyIn = 200"_s, {index}), 1);
    // The 200 payment is the only money record in the database.
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
}

void GetPayForm2Test::paymentThenCancelRemovesBoth()
{
    form->Mode = u"新增"_s;
    form->Kind = u"应收"_s;
    form->show();
    form->customerCombo->setEditText(u"张三"_s);
    form->amountEdit->setText(u"500"_s);
    whenModal<TFormGetPay>([](TFormGetPay* money) {
        money->amountEdit->setText(u"200"_s);
        money->ConfirmExecute();
    });
    form->AddMoneyExecute();
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    // Taken after the payment, so the check below counts only the refresh the cancel itself
    // causes.
    const int before = refreshes;
    form->reject();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    // The balances lost the payment: the finance pages are reloaded.
    QCOMPARE(refreshes, before + 1);
}

void GetPayForm2Test::cancelledPaymentThenCancelRemovesTheRecord()
{
    form->Mode = u"新增"_s;
    form->show();
    form->amountEdit->setText(u"500"_s);
    // The money window is cancelled, so no payment is written.
    whenModal<TFormGetPay>([](TFormGetPay* money) { money->reject(); });
    form->AddMoneyExecute();
    // Saved for the payment that never came.
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 1);
    // No payment landed, so nothing counts as changed even though the record was saved.
    QVERIFY(!form->Changed);
    form->reject();
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
    // No payment had to be deleted on cancel, so no refresh, unlike paymentThenCancelRemovesBoth.
    QCOMPARE(refreshes, 0);
}

void GetPayForm2Test::cancelBeforeAnyPaymentWritesNothing()
{
    form->Mode = u"新增"_s;
    form->show();
    form->amountEdit->setText(u"500"_s);
    // Cancel with no save at all leaves the database untouched.
    form->reject();
    QCOMPARE(countRows(u"Select * From GetPay"_s), 1); // the reserved row only
    QVERIFY(!form->Changed);
}

void GetPayForm2Test::refusedAmountSavesNothing()
{
    form->Mode = u"新增"_s;
    form->show();
    // Three decimal places: refused before the money window opens.
    form->amountEdit->setText(u"12.345"_s);
    bool opened = false;
    // Replaces the real hook with one that only records that it ran, so the test can prove the
    // money window never opened.
    form->openMoneyRecord = [&opened](const LinkedMoneyEntry&) { return opened = true; };
    form->AddMoneyExecute();
    QCOMPARE(messages->texts(), QStringList{u"金额内容可能有误，请重新输入"_s});
    QVERIFY(!opened);
    // Nothing saved: the record still points at the reserved row.
    QCOMPARE(form->RecordIndex, 1);
    // A negative amount is refused by confirm with a different message, and the window stays open.
    form->amountEdit->setText(u"-5"_s);
    form->ConfirmExecute();
    QCOMPARE(messages->texts().last(), u"金额格式有误，请重新输入"_s);
    QVERIFY(form->isVisible());
    QCOMPARE(countRows(u"Select * From GetPay"_s), 1);
}

void GetPayForm2Test::editKeepsPaidAndRecountsOwed()
{
    const int index = addReceivable(u"应收"_s, u"张三"_s, u"500.5"_s);
    payByRecord(index, u"200"_s);
    form->Mode = u"修改"_s;
    form->Kind = u"应收"_s;
    form->RecordIndex = index;
    form->show();
    QCOMPARE(form->amountEdit->text(), u"500.5"_s);
    QCOMPARE(form->customerCombo->currentText(), u"张三"_s);
    // Owed is due less paid: 500.5 - 200 = 300.5.
    QCOMPARE(labels(), (QStringList{u"500.5"_s, u"200"_s, u"300.5"_s}));
    QCOMPARE(form->moneyGrid->model()->rowCount(), 1);
    form->amountEdit->setText(u"800"_s);
    form->ConfirmExecute();
    QCOMPARE(messages->texts(), QStringList{u"记录修改成功"_s});
    // The edit changes due only; paid stays 200, so owed becomes 800 - 200 = 600.
    QCOMPARE(figures(index), (QStringList{u"800"_s, u"200"_s, u"600"_s}));
    QVERIFY(form->Changed);
}

void GetPayForm2Test::editingAPaymentFromTheList()
{
    const int index = addReceivable(u"应收"_s, u"张三"_s, u"500"_s);
    const int payment = payByRecord(index, u"200"_s);
    form->Mode = u"修改"_s;
    form->RecordIndex = index;
    form->show();
    // The button works on the selected row of the payment list.
    form->moneyGrid->selectRow(0);
    int opened = 0;
    whenModal<TFormGetPay>([&opened](TFormGetPay* money) {
        // Captures which money record the window was opened on.
        opened = money->RecordIndex;
        money->amountEdit->setText(u"150"_s);
        money->ConfirmExecute();
    });
    form->EditMoneyExecute();
    QCOMPARE(opened, payment);
    // Paid falls from 200 to 150 and owed rises to 500 - 150 = 350, in the window and in the
    // database alike.
    QCOMPARE(labels(), (QStringList{u"500"_s, u"150"_s, u"350"_s}));
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"150"_s, u"350"_s}));
    QVERIFY(form->Changed);
}

void GetPayForm2Test::deletingAPaymentLowersPaid()
{
    const int index = addReceivable(u"应收"_s, u"张三"_s, u"500"_s);
    payByRecord(index, u"200"_s);
    payByRecord(index, u"50"_s);
    form->Mode = u"修改"_s;
    form->RecordIndex = index;
    form->show();
    // Row 0 is the 200 payment: after the delete 50 stays paid and owed becomes 500 - 50 = 450.
    form->moneyGrid->selectRow(0);
    // Scripts a yes to the delete question.
    messages->answer({true});
    form->DeleteMoneyExecute();
    QCOMPARE(messages->shown.first().title, u"删除警告"_s);
    QCOMPARE(messages->shown.first().text, u"确实要删除该记录吗？"_s);
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"50"_s, u"450"_s}));
    QCOMPARE(labels(), (QStringList{u"500"_s, u"50"_s, u"450"_s}));
    QCOMPARE(form->moneyGrid->model()->rowCount(), 1);
    // One refresh for the one deleted payment.
    QCOMPARE(refreshes, 1);
    QVERIFY(form->Changed);
}

void GetPayForm2Test::answeringNoKeepsThePayment()
{
    const int index = addReceivable(u"应收"_s, u"张三"_s, u"500"_s);
    payByRecord(index, u"200"_s);
    form->Mode = u"修改"_s;
    form->RecordIndex = index;
    form->show();
    form->moneyGrid->selectRow(0);
    // Scripts a no: nothing is deleted, nothing changes and nothing is refreshed.
    messages->answer({false});
    form->DeleteMoneyExecute();
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    QVERIFY(!form->Changed);
    QCOMPARE(refreshes, 0);
}

void GetPayForm2Test::missingRecordClosesWithCancel()
{
    form->Mode = u"修改"_s;
    form->RecordIndex = 77;
    // Record 77 does not exist; exec alone loads it and ends with result 2, distinct from
    // QDialog::Rejected, which the cancel tests get from reject().
    const int result = form->exec();
    QCOMPARE(result, 2);
    QCOMPARE(messages->texts(), QStringList{u"找不到要修改的记录"_s});
}

void GetPayForm2Test::payableWording()
{
    form->Mode = u"新增"_s;
    form->Kind = u"应付"_s;
    form->show();
    QCOMPARE((QStringList{form->dueCaption->text(), form->paidCaption->text(), form->owedCaption->text(),
                          form->amountLabel->text()}),
             (QStringList{u"应付："_s, u"已付："_s, u"未付："_s, u"应付金额"_s}));
    // A payable is paid by expenses: its kinds are the expense kinds.
    QCOMPARE(form->reasonCombo->findText(u"房租"_s) >= 0, true);
    QCOMPARE(form->reasonCombo->findText(u"会员卡"_s), -1);
    // The payable kind still shows a banner image.
    QVERIFY(!form->bannerLabel->pixmap().isNull());
}

void GetPayForm2Test::pickerListsTheCustomersReceivables()
{
    // Fully paid: 100 due, 100 paid, yet still listed by the picker.
    const int settled = addReceivable(u"应收"_s, u"张三"_s, u"100"_s);
    payByRecord(settled, u"100"_s);
    const int open = addReceivable(u"应收"_s, u"张三"_s, u"50.5"_s);
    // A payable of the same customer, left out of the receivable list.
    addReceivable(u"应付"_s, u"张三"_s, u"70"_s);
    TFormGetPay4 picker;
    picker.Customer = u"张三"_s;
    picker.Kind = u"应收"_s;
    picker.show();
    QCOMPARE(picker.windowTitle(), u"应收应付记录对应"_s);
    QCOMPARE(picker.promptLabel->text(), u"提示：是否更新该客户的应收记录，如果是，请先选择一条应收记录"_s);
    QCOMPARE(picker.grid->model()->rowCount(), 2);
    QCOMPARE(picker.grid->model()->headerData(2, Qt::Horizontal).toString(), u"应收金额"_s);
    QCOMPARE((QStringList{picker.grid->footer(0), picker.grid->footer(2), picker.grid->footer(3),
                          picker.grid->footer(4)}),
             (QStringList{u"合计"_s, u"150.50"_s, u"100.00"_s, u"50.50"_s}));
    // Row 1 is the open record, as the ChosenIndex check shows.
    picker.grid->selectRow(1);
    picker.ConfirmExecute();
    QCOMPARE(picker.result(), 1);
    QCOMPARE(picker.ChosenIndex, open);

    // Reshown as payable: the prompt and headers change and only the 70 payable is listed.
    picker.Kind = u"应付"_s;
    picker.show();
    QCOMPARE(picker.promptLabel->text(), u"提示：是否更新该客户的应付记录，如果是，请先选择一条应付记录"_s);
    QCOMPARE(picker.grid->model()->headerData(3, Qt::Horizontal).toString(), u"已付金额"_s);
    QCOMPARE(picker.grid->model()->rowCount(), 1);
}

void GetPayForm2Test::pickerOnAnEmptyListAsksForARow()
{
    TFormGetPay4 picker;
    // A customer with no records, so the grid is empty and confirm has no row to return.
    picker.Customer = u"无名"_s;
    picker.show();
    picker.ConfirmExecute();
    QCOMPARE(messages->texts(), QStringList{u"请先选中一条记录"_s});
    QVERIFY(picker.isVisible());
}

void GetPayForm2Test::newIncomeOffersThePicker()
{
    addReceivable(u"应收"_s, u"张三"_s, u"100"_s);
    const int chosen = addReceivable(u"应收"_s, u"张三"_s, u"300"_s);
    // As the main window wires the picker to money record entry.
    TFormGetPay4 picker;
    // Runs the picker modally; the chosen index comes back only when the picker ends with result
    // 1, otherwise nullopt.
    moneyForm->ChooseReceivable = [&picker](const QString& customer, const QString& kind) {
        picker.Customer = customer;
        picker.Kind = kind;
        return picker.exec() == 1 ? std::optional<int>(picker.ChosenIndex) : std::nullopt;
    };
    moneyForm->Mode = u"新增"_s;
    moneyForm->Kind = QString::fromUtf16(IncomeKind);
    moneyForm->show();
    moneyForm->customerCombo->setEditText(u"张三"_s);
    moneyForm->amountEdit->setText(u"120"_s);
    int offered = 0;
    whenModal<TFormGetPay4>([&offered](TFormGetPay4* shown) {
        offered = shown->grid->model()->rowCount();
        shown->grid->selectRow(1);
        shown->ConfirmExecute();
    });
    // Confirming a new income offers the customer's two open receivables; row 1 is the 300 one.
    moneyForm->ConfirmExecute();
    QCOMPARE(offered, 2);
    QCOMPARE(scalar(u"Select MoneyGetPay From MoneyTable"_s).toInt(), chosen);
    // The 120 payment counts against the chosen record: 300 - 120 = 180.
    QCOMPARE(figures(chosen), (QStringList{u"300"_s, u"120"_s, u"180"_s}));

    // Cancelling the picker saves the record unlinked.
    moneyForm->show();
    // A second income for the same customer, this time with the picker cancelled.
    moneyForm->customerCombo->setEditText(u"张三"_s);
    moneyForm->amountEdit->setText(u"10"_s);
    whenModal<TFormGetPay4>([](TFormGetPay4* shown) { shown->reject(); });
    moneyForm->ConfirmExecute();
    // Stored unlinked, with MoneyGetPay 0.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyGetPay = 0"_s), 1);
}

void GetPayForm2Test::filterWindowBuildsTheFilterOfItsKind()
{
    TFormGetPay3 filter;
    filter.Finance.financeDate = [this] { return financeDate; };
    filter.Kind = u"应收"_s;
    filter.show();
    QCOMPARE(filter.windowTitle(), u"应收应付记录筛选"_s);
    // The default range is the whole month of the finance date, disabled until the range box is
    // ticked.
    QCOMPARE(filter.firstDayPicker->date(), QDate(2026, 12, 1));
    QCOMPARE(filter.lastDayPicker->date(), QDate(2026, 12, 31));
    QVERIFY(!filter.firstDayPicker->isEnabled());
    QCOMPARE(filter.customerCombo->currentText(), QString());
    QVERIFY(filter.customerCombo->findText(u"张三"_s) >= 0);
    QVERIFY(filter.reasonCombo->findText(u"会员卡"_s) >= 0);
    // Everything empty and no range: the whole list.
    filter.ConfirmExecute();
    QCOMPARE(filter.result(), 1);
    // No customer, no range: an empty filter, so the list shows everything.
    QVERIFY(filter.GetFilter.isEmpty());

    filter.show();
    filter.customerCombo->setEditText(u"张"_s);
    filter.dateRangeCheck->setChecked(true);
    QVERIFY(filter.lastDayPicker->isEnabled());
    filter.ConfirmExecute();
    // Texts are wrapped in % for a partial match; the range is bound as midnight on the first day
    // and midnight after the last, so all of 12-31 falls inside.
    QCOMPARE(filter.GetFilter.values,
             (QVariantList{u"%张%"_s, u"2026-12-01 00:00:00"_s, u"2027-01-01 00:00:00"_s}));
    // Built as a receivable filter, so the payable filter stays empty.
    QVERIFY(filter.PayFilter.isEmpty());

    // The payable filter is its own; the range box keeps its tick.
    filter.Kind = u"应付"_s;
    filter.show();
    QVERIFY(filter.dateRangeCheck->isChecked());
    QVERIFY(filter.reasonCombo->findText(u"房租"_s) >= 0);
    filter.remarkEdit->setText(u"押金"_s);
    filter.ConfirmExecute();
    // Three values with the remark last.
    QCOMPARE(filter.PayFilter.values.size(), 3);
    QCOMPARE(filter.PayFilter.values.last(), QVariant(u"%押金%"_s));
    // The receivable filter from the previous pass is kept as it was.
    QCOMPARE(filter.GetFilter.values.size(), 3);
    // A cancel keeps both.
    filter.show();
    // The remark is cleared before cancelling, so an unchanged last value shows that reject did
    // not rebuild the filter.
    filter.remarkEdit->clear();
    filter.reject();
    QCOMPARE(filter.PayFilter.values.last(), QVariant(u"%押金%"_s));
}

void GetPayForm2Test::restoredFromMinimizedKeepsTheSavedRecord()
{
    form->Mode = u"新增"_s;
    form->Kind = u"应收"_s;
    form->show();
    form->customerCombo->setEditText(u"张三"_s);
    form->amountEdit->setText(u"500"_s);
    whenModal<TFormGetPay>([](TFormGetPay* money) {
        money->amountEdit->setText(u"200"_s);
        money->ConfirmExecute();
    });
    form->AddMoneyExecute();
    const int index = form->RecordIndex;
    QVERIFY(index > 1);
    // The operator minimizes the window and brings it back: still the same entry.
    form->setWindowState(Qt::WindowMinimized);
    form->setWindowState(Qt::WindowNoState);
    // Minimizing and restoring neither reloads nor resets the form: index, texts, Changed and
    // labels stay as they were.
    QCOMPARE(form->RecordIndex, index);
    QCOMPARE(form->customerCombo->currentText(), u"张三"_s);
    QCOMPARE(form->amountEdit->text(), u"500"_s);
    QVERIFY(form->Changed);
    QCOMPARE(labels(), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    // Cancelled now, it still takes the record and its payment with it.
    form->reject();
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

void GetPayForm2Test::restoredPickerKeepsTheChosenRow()
{
    addReceivable(u"应收"_s, u"张三"_s, u"100"_s);
    const int second = addReceivable(u"应收"_s, u"张三"_s, u"300"_s);
    TFormGetPay4 picker;
    picker.Customer = u"张三"_s;
    picker.Kind = u"应收"_s;
    picker.show();
    // Row 1 is the 300 record.
    picker.grid->selectRow(1);
    picker.setWindowState(Qt::WindowMinimized);
    picker.setWindowState(Qt::WindowNoState);
    // The selection survives minimizing and restoring.
    picker.ConfirmExecute();
    QCOMPARE(picker.ChosenIndex, second);
}

void GetPayForm2Test::restoredFilterKeepsTheTypedTexts()
{
    TFormGetPay3 filter;
    filter.Finance.financeDate = [this] { return financeDate; };
    filter.Kind = u"应收"_s;
    filter.show();
    filter.customerCombo->setEditText(u"张"_s);
    filter.manCombo->setEditText(u"李"_s);
    filter.setWindowState(Qt::WindowMinimized);
    filter.setWindowState(Qt::WindowNoState);
    filter.ConfirmExecute();
    // Only the two typed texts enter the filter, customer then man; no range is bound since the
    // box starts unticked.
    QCOMPARE(filter.GetFilter.values, (QVariantList{u"%张%"_s, u"%李%"_s}));
}

void GetPayForm2Test::batchOfPaymentsShowsInTheWindow()
{
    // With batch entry on, the money window saves record after record and is
    // then closed with Cancel: the payments are there all the same.
    QVERIFY(writeSetting(Setting::BatchEntry, u"开启"_s));
    const int index = addReceivable(u"应收"_s, u"张三"_s, u"500"_s);
    form->Mode = u"修改"_s;
    form->Kind = u"应收"_s;
    form->RecordIndex = index;
    form->show();
    whenModal<TFormGetPay>([](TFormGetPay* money) {
        money->amountEdit->setText(u"100"_s);
        // Saves the 100 payment and keeps the window open for the next one; the 50 follows the
        // same way.
        money->ContinueExecute();
        money->amountEdit->setText(u"50"_s);
        money->ContinueExecute();
        money->reject();
    });
    form->AddMoneyExecute();
    // Both payments count even though the window closed with Cancel: 100 + 50 = 150 paid, 500 -
    // 150 = 350 owed.
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"150"_s, u"350"_s}));
    QCOMPARE(labels(), (QStringList{u"500"_s, u"150"_s, u"350"_s}));
    QCOMPARE(form->moneyGrid->model()->rowCount(), 2);
    QVERIFY(form->Changed);
}

void GetPayForm2Test::confirmCountsPaymentsTheWindowDidNotShow()
{
    const int index = addReceivable(u"应收"_s, u"张三"_s, u"500"_s);
    payByRecord(index, u"200"_s);
    form->Mode = u"修改"_s;
    form->Kind = u"应收"_s;
    form->RecordIndex = index;
    form->show();
    QCOMPARE(labels(), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    // A payment written while the window shows 200 paid: the save counts it.
    payByRecord(index, u"100"_s);
    form->amountEdit->setText(u"600"_s);
    form->ConfirmExecute();
    // The save recounts paid from the database: 200 + 100 = 300, so owed is 600 - 300 = 300, not
    // the 400 the shown 200 would give.
    QCOMPARE(figures(index), (QStringList{u"600"_s, u"300"_s, u"300"_s}));
}

void GetPayForm2Test::largestAmountKeepsEveryDigit()
{
    const int index = addReceivable(u"应收"_s, u"张三"_s, u"9999999999.99"_s);
    payByRecord(index, u"0.01"_s);
    form->Mode = u"修改"_s;
    form->Kind = u"应收"_s;
    form->RecordIndex = index;
    form->show();
    QCOMPARE(form->amountEdit->text(), u"9999999999.99"_s);
    // Every digit is kept in the labels: 9999999999.99 - 0.01 = 9999999999.98, with no rounding or
    // exponent.
    QCOMPARE(labels(), (QStringList{u"9999999999.99"_s, u"0.01"_s, u"9999999999.98"_s}));
    form->ConfirmExecute();
    // Confirming unchanged writes the same exact figures back.
    QCOMPARE(figures(index), (QStringList{u"9999999999.99"_s, u"0.01"_s, u"9999999999.98"_s}));
}

void GetPayForm2Test::roundAmountsEditAsTyped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("amount");
    // Two kinds times three amounts: six rows, named like "应收 100000".
    for (const QString& kind : {u"应收"_s, u"应付"_s}) {
        for (const QString& amount : {u"100000"_s, u"2000000"_s, u"1234567.5"_s})
            QTest::addRow("%s %s", qPrintable(kind), qPrintable(amount)) << kind << amount;
    }
}

// An amount of 100000 once came back as "1e+05", which "确定" then refused.
void GetPayForm2Test::roundAmountsEditAsTyped()
{
    QFETCH(QString, kind);
    QFETCH(QString, amount);
    const int index = addReceivable(kind, u"张三"_s, amount);
    form->Mode = u"修改"_s;
    form->Kind = kind;
    form->RecordIndex = index;
    form->show();
    // The edit box shows the amount exactly as typed, not in exponent form.
    QCOMPARE(form->amountEdit->text(), amount);
    form->ConfirmExecute();
    QCOMPARE(messages->texts(), QStringList{u"记录修改成功"_s});
    // Nothing is paid, so stored due and owed must both equal the typed amount.
    const double sum = amount.toDouble();
    QCOMPARE(scalar(u"Select GetPaySum From GetPay Where GetPayIndex = ?"_s, {index}).toDouble(), sum);
    QCOMPARE(scalar(u"Select GetPaySum3 From GetPay Where GetPayIndex = ?"_s, {index}).toDouble(), sum);
}

// "保存客户" was the first button made and so the one Enter pressed: Enter in
// the amount said "客户名称不能为空" or stored the typed name as a customer.
// As in the money record window, no button takes Enter.
void GetPayForm2Test::enterSavesNoCustomer()
{
    form->Mode = u"新增"_s;
    form->Kind = u"应收"_s;
    form->show();
    // Waits until the window is exposed so the key clicks reach a focused widget.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->customerCombo->setEditText(QString());
    form->amountEdit->setFocus();
    form->amountEdit->setText(u"30"_s);
    // Return and Enter both pressed with the customer box empty, then Return again with a new name
    // typed.
    QTest::keyClick(form->amountEdit, Qt::Key_Return);
    QTest::keyClick(form->amountEdit, Qt::Key_Enter);
    form->customerCombo->setEditText(u"新客户"_s);
    QTest::keyClick(form->amountEdit, Qt::Key_Return);
    // No message at all, still only 张三 among type 4 parameters, no record saved and the window
    // still open.
    QCOMPARE(messages->texts(), QStringList());
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterType = 4"_s), 1);
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
    QVERIFY(form->isVisible());
    // No push button of the window is the default, so none reacts to Enter.
    for (const QPushButton* button : form->findChildren<QPushButton*>())
        QVERIFY2(!button->isDefault(), qPrintable(button->text()));
}

// Creates the application and runs each private slot in turn, with init before and cleanup after
// every test.
QTEST_MAIN(GetPayForm2Test)
#include "GetPayForm2Test.moc"
