// The task buttons of the room window: begin or adjust, end, checkout.
#include "RoomForm.h"

#include "AmountLimit.h"
#include "Amounts.h"
#include "BookingConflicts.h"
#include "ChargeRules.h"
#include "Checkout.h"
#include "Clock.h"
#include "DateTimePickers.h"
#include "Messages.h"
#include "PrintPreview.h"
#include "RoomStates.h"
#include "RoomTasks.h"
#include "SavableText.h"
#include "Settings.h"
#include "Ticket.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Amount boxes hold what the operator typed; a text that is no number counts as 0.
double typedAmount(const QLineEdit* box)
{
    try {
        return TextToAmount(box->text());
    } catch (const AmountConversionError&) {
        return 0;
    }
}

} // namespace

// Another desk wrote the room after this window read it: what the window
// shows is no longer so. It says so and shows the room as it is now.
void TFormRoom::refreshAfterOtherDesk()
{
    messages().information(QString::fromUtf16(OtherDeskMessage));
    FormShow();
    // The dashboard behind this window shows the old state as well.
    Changed = true;
}

void TFormRoom::ActionBeginExecute()
{
    if (DurationSeconds(BeginPickers->value(), EndPickers->value()) < 0) {
        messages().information(u"结束时间 不得小于 开始时间"_s);
        return;
    }
    TaskInput task;
    task.customer = Edit1->text();
    task.begin = BeginPickers->value();
    task.end = EndPickers->value();
    task.otherCost = typedAmount(Edit3);
    task.note = Memo1->toPlainText();
    QString error;
    std::optional<BookingRecord> conflict;
    if (!FindBookingConflict(RoomName->text(), task.begin, task.end, 0, &conflict, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // Whether the customer at the desk is the one who booked, only the operator knows.
    if (conflict && !messages().question(QString::fromUtf16(ConflictTitle), TaskConflictQuestion(*conflict)))
        return;
    switch (BeginTask(RecordIndex, task, shownRoom, &error)) {
    case WriteOutcome::Done:
        accept();
        return;
    case WriteOutcome::NotFound:
        return;
    case WriteOutcome::OtherDesk:
        refreshAfterOtherDesk();
        return;
    case WriteOutcome::Failed:
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
}

void TFormRoom::ActionEndExecute()
{
    if (!messages().question(u"取消确认"_s, u"取消任务，将不产生任何帐单记录，您确定要取消当前任务吗？"_s))
        return;
    QString error;
    switch (EndTask(RecordIndex, shownRoom, &error)) {
    case WriteOutcome::Done:
        accept();
        return;
    case WriteOutcome::NotFound:
        return;
    case WriteOutcome::OtherDesk:
        refreshAfterOtherDesk();
        return;
    case WriteOutcome::Failed:
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
}

void TFormRoom::ActionBillExecute()
{
    if (!messages().question(u"操作确认"_s, u"您确定要埋单结帐吗？"_s))
        return;
    // The charge may be typed over; it takes the limits of any amount entered.
    const EnteredAmount charge = ReadEnteredAmount(Edit2->text());
    if (!charge.accepted()) {
        messages().information(charge.refusal);
        Edit2->setFocus();
        return;
    }
    CheckoutAmounts amounts;
    try {
        amounts = {charge.amount, TextToAmount(Edit3->text()), TextToAmount(Edit4->text()),
                   RoomType->text() == room::Timed ? chargedBy.unitMinutes : 60};
        // What the box showed before any typing, for the log.
        amounts.computedRoomCost = RoomCharge(RoomType->text(), unitPrice,
                                              RoomType->text() == room::Timed
                                                  ? DurationSeconds(BeginPickers->value(), EndPickers->value())
                                                  : 0,
                                              chargedBy);
    } catch (const AmountConversionError& error) {
        messages().information(error.message());
        return;
    }
    const CheckoutResult result = RunCheckout(RecordIndex, amounts, Clock::now(), shownRoom);
    switch (result.status) {
    case CheckoutResult::Status::Done:
        break;
    case CheckoutResult::Status::RoomNotFound:
        return;
    case CheckoutResult::Status::OtherDesk:
        refreshAfterOtherDesk();
        return;
    case CheckoutResult::Status::AmountNotCountable:
        messages().information(result.error);
        return;
    case CheckoutResult::Status::AccountMissing:
        messages().information(u"结帐入帐帐户不存在，请先在参数设置中选择结帐银行"_s);
        return;
    case CheckoutResult::Status::Failed:
        messages().information(WriteFailureText(result.error, u"结帐失败，没有写入任何数据：%1"_s.arg(result.error)));
        return;
    }
    // The timer goes on ticking during the preview, on what the tiles last read.
    emit checkedOut();
    // The bill is stored; the ticket shows it with the entries just billed.
    if (readSetting(Setting::TicketPrint) == option::PrintTicket) {
        ReportData ticket;
        QString error;
        if (LoadTicketData(result.billIndex, &ticket, &error))
            PreviewTemplate(QString::fromUtf16(TicketTemplate), ticket, TicketPaper, u"小票打印"_s);
        else
            messages().information(u"小票数据读取失败：%1"_s.arg(error));
    }
    accept();
}

} // namespace gw
