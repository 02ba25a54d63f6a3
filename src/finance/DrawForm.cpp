/*
 * Runs the transfer dialog that moves an amount from one account to another. Each full showing
 * refills both account lists from the current book filter and resets the fields to the date that
 * the Finance hooks report. Pressing confirm packs the inputs into a TransferRequest and passes it
 * to RunTransfer. When the amount is over the source balance, the operator is asked once and the
 * same request is run again with consent. A failed run keeps its input and attempt mark so that an
 * identical retry reuses the mark. A saved run refreshes the finance hub and closes the dialog;
 * any other result moves focus to the field at fault and shows TransferMessage's text.
 */
#include "DrawForm.h"

#include "Accounts.h"
#include "Globals.h"
#include "Messages.h"
#include "Transaction.h"
#include "SavableText.h"
#include "Transfer.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormDraw::TFormDraw(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormDraw"_s);
    setWindowTitle(u"FormDraw"_s);
    auto* banner = new QLabel(u"财务平调单"_s, this);
    QFont bannerFont = banner->font();
    // The program font is set in pixels, where pointSize() is -1.
    if (bannerFont.pixelSize() > 0)
        bannerFont.setPixelSize(bannerFont.pixelSize() + 8);
    else
        bannerFont.setPointSize(bannerFont.pointSize() + 6);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);
    banner->setAlignment(Qt::AlignCenter);
    sourceCombo = new QComboBox(this);
    sourceCombo->setObjectName(u"ComboBox1"_s);
    destinationCombo = new QComboBox(this);
    destinationCombo->setObjectName(u"ComboBox2"_s);
    amountEdit = new QLineEdit(this);
    amountEdit->setObjectName(u"Edit2"_s);
    datePicker = new QDateEdit(this);
    datePicker->setObjectName(u"DateTimePicker1"_s);
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(u"yyyy-MM-dd"_s);
    remarkEdit = new QLineEdit(this);
    remarkEdit->setObjectName(u"Edit3"_s);
    confirmButton = new QPushButton(u"确定"_s, this);
    confirmButton->setObjectName(u"BitBtn1"_s);
    cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);

    // The form and button layouts get no parent here; adding them to the dialog's own layout hands
    // them over, so they are freed with the dialog.
    auto* form = new QFormLayout;
    form->addRow(u"由"_s, sourceCombo);
    form->addRow(u"调出至"_s, destinationCombo);
    form->addRow(u"金额"_s, amountEdit);
    form->addRow(u"时间"_s, datePicker);
    form->addRow(u"备注"_s, remarkEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    // Confirm closes the dialog only on a saved transfer, through accept() in ConfirmExecute;
    // cancel rejects without touching the failed-attempt state.
    connect(confirmButton, &QPushButton::clicked, this, &TFormDraw::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDraw::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // When IsRestoredShow reports the event, the fields keep what the operator left in them; only
    // other showings reset the form.
    if (IsRestoredShow(event))
        return;
    // A new entry is a new attempt, even with the input of one that failed.
    failedRequest.reset();
    failedAttempt.clear();
    QStringList names;
    QString error;
    // The names are read before anything is cleared; a failed read still resets the form with
    // whatever names holds, and its message comes last, over the reset form.
    const bool listed = ListAccountNames(globals().AccountBookFilter, &names, &error);
    sourceCombo->clear();
    // A fixed account locks the source to that single name without checking it against the list,
    // and emptying FixedAccount means the next showing offers a free choice unless a caller sets
    // it again.
    if (!FixedAccount.isEmpty()) {
        sourceCombo->setEnabled(false);
        sourceCombo->addItem(FixedAccount);
        sourceCombo->setCurrentIndex(0);
        FixedAccount.clear();
    } else {
        sourceCombo->setEnabled(true);
        sourceCombo->addItems(names);
        // Index -1 leaves no account selected, so a press without a choice sends an empty source
        // name.
        sourceCombo->setCurrentIndex(-1);
        sourceCombo->setFocus();
    }
    destinationCombo->clear();
    destinationCombo->addItems(names);
    destinationCombo->setCurrentIndex(-1);
    amountEdit->clear();
    remarkEdit->clear();
    datePicker->setDate(Finance.financeDate());
    if (!listed)
        messages().information(u"帐户读入失败"_s);
}

void TFormDraw::ConfirmExecute()
{
    const TransferRequest request{sourceCombo->currentText(), destinationCombo->currentText(),
                                  amountEdit->text(), datePicker->date(), remarkEdit->text()};
    TransferRequest attempt = request;
    // The comparison uses request, which carries no mark, so only the typed input decides: a
    // failed press sent with mark M followed by the same fields gets M again, while any edited
    // field gets a fresh NewAttemptMark.
    attempt.attempt = failedRequest == request ? failedAttempt : NewAttemptMark();
    TransferResult result = RunTransfer(attempt, Clock::today(), false);
    // Declining the question returns before the failure bookkeeping below, so a stored failed
    // request and its mark survive a "no".
    if (result.status == TransferResult::Status::OverBalance) {
        if (!messages().question(u"提示"_s, u"输入的金额已经超过调出帐户所具有的资金，是否继续？"_s))
            return;
        // The rerun keeps the same attempt mark; only the last argument changes, to give the
        // operator's consent to exceed the balance.
        result = RunTransfer(attempt, Clock::today(), true);
    }
    // Only a failed run is remembered; every other outcome, validation errors included, drops the
    // stored request so that the next press gets a new mark.
    if (result.status == TransferResult::Status::Failed) {
        failedRequest = request;
        failedAttempt = attempt.attempt;
    } else {
        failedRequest.reset();
    }
    switch (result.status) {
    case TransferResult::Status::Saved:
        // Found where an earlier press or an unanswered commit had put it.
        messages().information(result.earlier ? u"已保存"_s : u"平调成功"_s);
        // The hub is refreshed before accept() so that its tiles and journal show the new transfer
        // once the dialog closes.
        Finance.refreshFinance();
        accept();
        return;
    case TransferResult::Status::Failed:
        messages().information(WriteFailureText(result.error, u"SQL命令执行出错"_s));
        return;
    // Reached only when the consenting rerun still reports OverBalance; the dialog then stays open
    // and shows nothing.
    case TransferResult::Status::OverBalance: // answered above
        return;
    // The validation cases break rather than return, so they all end at the TransferMessage box
    // below after focus is moved.
    case TransferResult::Status::NoSource:
        sourceCombo->setFocus();
        break;
    case TransferResult::Status::NoDestination:
        destinationCombo->setFocus();
        break;
    case TransferResult::Status::AmountNotNumeric:
    case TransferResult::Status::AmountTooPrecise:
    case TransferResult::Status::AmountNoNumber:
        amountEdit->setFocus();
        break;
    // These results leave focus where it was, since no single field is at fault.
    case TransferResult::Status::SameAccount:
    case TransferResult::Status::SourceMissing:
    case TransferResult::Status::DestinationMissing:
        break;
    }
    messages().information(TransferMessage(result));
}

} // namespace gw
