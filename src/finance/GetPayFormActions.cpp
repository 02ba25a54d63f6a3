// The money record window's actions: saving, deleting, the customer list and
// the voucher printout.
#include "GetPayForm.h"

#include "Amounts.h"
#include "Clock.h"
#include "Messages.h"
#include "MoneyRecords.h"
#include "Parameters.h"
#include "PrintPreview.h"
#include "SavableText.h"
#include "Settings.h"
#include "Transaction.h"
#include "Voucher.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

constexpr int CustomerList = 4; // Parameter type of the customers

// A voucher is half an A4 sheet.
constexpr PaperSize VoucherPaper{210, 148};

} // namespace

// Turns a check or write result into feedback: Saved says nothing, and Failed shows the write
// error and leaves the focus where it is. Each field-validation status first moves the focus to
// the control to correct and then falls through to the shared message below.
void TFormGetPay::report(const MoneyRecordResult& result)
{
    using Status = MoneyRecordResult::Status;
    switch (result.status) {
    case Status::Saved:
        return;
    case Status::Failed:
        messages().information(WriteFailureText(result.error, u"SQL命令执行出错"_s));
        return;
    case Status::NoAccount:
        accountCombo->setFocus();
        break;
    case Status::NoReason:
        reasonCombo->setFocus();
        break;
    case Status::AmountNotNumeric:
    case Status::AmountTooPrecise:
    case Status::AmountNoNumber:
        amountEdit->setFocus();
        break;
    case Status::NoCategory:
        categoryCombo->setFocus();
        break;
    case Status::NoToken:
        tokenCombo->setFocus();
        break;
    // These statuses have no single control to point at, so they only get the message.
    case Status::AccountMissing:
    case Status::NotFound:
    case Status::TransferLeg:
        break;
    }
    // Reached by every status except Saved and Failed.
    messages().information(MoneyRecordMessage(result));
}

// Steps shared by confirm and save-and-continue: check, offer the receivable
// picker, write, and print when the options ask for it.
bool TFormGetPay::saveNew()
{
    // Validation runs before any database access, so rejected input never opens the receivable
    // picker or spends an attempt mark.
    const MoneyRecordInput input = entered();
    const MoneyRecordResult checked = CheckMoneyRecord(input);
    if (checked.status != MoneyRecordResult::Status::Saved) {
        report(checked);
        return false;
    }
    // The lookup happens only while the record is still unlinked, so a link chosen on an earlier
    // press that failed to write is kept for the retry.
    if (LinkedGetPay == 0) {
        QString error;
        const std::optional<bool> hasGetPay = HasGetPay(input.user, Kind, &error);
        // An empty optional means the lookup itself failed, and the save stops before writing.
        if (!hasGetPay) {
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
            return false;
        }
        // The picker offers the customer's receivables; cancelled, the record stays unlinked.
        if (*hasGetPay && ChooseReceivable) {
            if (const std::optional<int> getPay = ChooseReceivable(input.user, GetPayKindFor(Kind)))
                LinkedGetPay = *getPay;
        }
    }
    // A serial the operator typed is kept as typed, even when it reads as the proposed one.
    const bool proposed = !serialEdit->isModified() && !proposedSerial.isEmpty() && input.serial == proposedSerial;
    MoneyRecordInput attempt = input;
    // Pressing again with exactly the input that last failed reuses that attempt's mark, so the
    // write can recognise a record the earlier attempt already committed (reported as
    // result.earlier). Any changed field gets a fresh mark.
    attempt.attempt = failedInput == input ? failedAttempt : NewAttemptMark();
    const MoneyRecordResult result =
        AddMoneyRecord(attempt, Kind, LinkedGetPay, Clock::today(), proposed ? proposedDay : QDate());
    if (result.status != MoneyRecordResult::Status::Saved) {
        // Remembered so the next press with the same input can retry under the same mark.
        failedInput = input;
        failedAttempt = attempt.attempt;
        report(result);
        return false;
    }
    // Cleared on success, so identical input entered next through save-and-continue gets a new
    // mark and becomes a second record.
    failedInput.reset();
    if (result.earlier) {
        // Found where an earlier press or an unanswered commit had put it.
        serialEdit->setText(result.serial);
        messages().information(u"已保存"_s);
    } else if (result.serial == input.serial) {
        messages().information(u"记录新增成功"_s);
    } else {
        serialEdit->setText(result.serial);
        messages().information(u"记录新增成功（单据编号%1已被其他前台使用，本记录的编号为%2）"_s.arg(input.serial,
                                                                                                  result.serial));
    }
    // RecordIndex is set first because the printout loads its voucher data by that index.
    if (readSetting(Setting::BillPrint) == QString::fromUtf16(option::PrintOnEntry)) {
        RecordIndex = result.index;
        ActionPrintExecute();
    }
    Finance.refreshFinance();
    return true;
}

// In add mode the dialog closes only when saveNew succeeds. Any other mode edits the record at
// RecordIndex in place.
void TFormGetPay::ConfirmExecute()
{
    if (Mode == u"新增"_s) {
        if (saveNew())
            done(1);
        return;
    }
    const MoneyRecordInput input = entered();
    const MoneyRecordResult result = EditMoneyRecord(RecordIndex, input);
    if (result.status != MoneyRecordResult::Status::Saved) {
        report(result);
        return;
    }
    messages().information(u"记录修改成功"_s);
    Finance.refreshFinance();
    done(1);
}

// Works only in add mode, and only after a successful save. A new serial is proposed, the amount
// is reset to "0" and the remark is cleared, while the other fields stay for the next entry.
void TFormGetPay::ContinueExecute()
{
    if (Mode != u"新增"_s || !saveNew())
        return;
    proposeSerial();
    amountEdit->setText(u"0"_s);
    remarkEdit->clear();
    amountEdit->setFocus();
}

// Existence is checked before the question, so a vanished record is reported without asking.
// DeleteMoneyRecord can still answer NotFound if the record goes between the two steps.
void TFormGetPay::DeleteExecute()
{
    QString error;
    const std::optional<bool> exists = MoneyRecordExists(RecordIndex, &error);
    if (!exists) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    if (!*exists) {
        messages().information(u"找不到要删除的记录"_s);
        return;
    }
    if (!messages().question(u"删除警告"_s, u"确实要删除该记录吗？"_s))
        return;
    switch (DeleteMoneyRecord(RecordIndex, &error)) {
    case DeleteMoneyOutcome::Deleted:
        Finance.refreshFinance();
        done(1);
        return;
    case DeleteMoneyOutcome::NotFound:
        messages().information(u"找不到要删除的记录"_s);
        return;
    case DeleteMoneyOutcome::Failed:
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
}

// An empty name is refused. A name already listed still gets the success message, because there is
// nothing to write. Only Missing and Failed report an error.
void TFormGetPay::SaveCustomerExecute()
{
    const QString customer = customerCombo->currentText();
    if (customer.isEmpty()) {
        messages().information(u"客户名称不能为空"_s);
        return;
    }
    QString error;
    switch (AddParameter(CustomerList, customer, &error)) {
    case ParameterOutcome::Done:
        reloadCustomers();
        // Puts the saved name back as the edit text after the list is reloaded.
        customerCombo->setEditText(customer);
        break;
    case ParameterOutcome::Duplicate:
    case ParameterOutcome::Unchanged:
        break; // already listed: nothing to write
    case ParameterOutcome::Missing:
    case ParameterOutcome::Failed:
        messages().information(WriteFailureText(error, u"读入客户名称失败"_s));
        return;
    }
    messages().information(u"客户名称保存成功"_s);
}

// The voucher amount comes from the edit's current text, not from the stored record. A text that
// fails to convert shows its message, and nothing prints.
void TFormGetPay::ActionPrintExecute()
{
    double amount = 0;
    try {
        amount = TextToAmount(amountEdit->text());
    } catch (const AmountConversionError& conversion) {
        messages().information(conversion.message());
        return;
    }
    CapitalAmount = AmountToCapitalText(VoucherFenDigits(amount));
    ReportData voucher;
    QString error;
    if (!LoadVoucherData(RecordIndex, Kind, amount, &voucher, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // Printed on the half-A4 voucher paper and titled with the kind followed by "单".
    PreviewTemplate(QString::fromUtf16(VoucherTemplate), voucher, VoucherPaper, Kind + u"单"_s);
}

} // namespace gw
