/*
 * Runs the shift-close dialog. Each show that IsRestoredShow does not flag as restored empties the
 * typed boxes, reads this desk's figures since its previous close, loads the list of past closes
 * and fills the labels. Every change to the float, paid-in, paid-out or count boxes rebuilds a
 * ShiftCloseInput from the widgets and reruns ComputeShiftCash, so the expected cash and the
 * difference stay current. Confirming checks the typed amounts, asks once, then calls
 * RunShiftClose; on success it sets Changed, previews the slip and accepts. The figures and
 * figuresRead members are shared state: confirming does nothing unless the last read succeeded.
 */
#include "ShiftForm.h"

#include "Clock.h"
#include "DataGrid.h"
#include "Database.h"
#include "DateText.h"
#include "Desk.h"
#include "Globals.h"
#include "Messages.h"
#include "PdfRenderer.h"
#include "PrintPreview.h"
#include "QueryRowSource.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Changes only the WindowText role of the label's own palette, so the label's other colours stay
// as they were.
void paint(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

void TFormShift::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show that IsRestoredShow reports as restored keeps the typed boxes and figures; any other
    // show starts over through Reload.
    if (IsRestoredShow(event))
        return;
    Reload();
}

void TFormShift::Reload()
{
    // Cleared on each reload, so after the dialog closes Changed means a close was stored during
    // this showing.
    Changed = false;
    pages->setCurrentIndex(0);
    // A box whose value actually changes fires valueChanged and so UpdateCash, still against the
    // old figures; the UpdateCash call below redraws everything once the new figures are in.
    for (QSpinBox* box : countBoxes)
        box->setValue(0);
    paidInEdit->clear();
    paidOutEdit->clear();
    paidRemarkEdit->clear();
    remarkEdit->clear();
    // The float defaults to the previous close's float only when the figures were read; on a
    // failed read the float box keeps whatever text it already had.
    if (readFigures())
        floatEdit->setText(FenText(figures.previousFloatFen));
    loadCloses();
    UpdateCash();
    // Focus goes to the float because the operator confirms or types it before counting.
    floatEdit->setFocus();
}

bool TFormShift::readFigures()
{
    QString error;
    const std::optional<ShiftFigures> read =
        LoadShiftFigures(Database::connection(), CurrentDesk(), Clock::now(), &error);
    // figuresRead decides whether confirming is possible: the button is disabled here and
    // ConfirmExecute also returns early while it is false.
    figuresRead = read.has_value();
    confirmButton->setEnabled(figuresRead);
    if (!figuresRead) {
        // On failure the figures are reset and the figure labels are blanked, so stale numbers are
        // not shown. The user and desk labels are not cleared here and keep their previous text.
        figures = {};
        for (QLabel* label :
             {periodLabel, billCountLabel, roomIncomeLabel, otherIncomeLabel, totalIncomeLabel})
            label->clear();
        messages().information(u"数据库打开失败：%1"_s.arg(error));
        return false;
    }
    figures = *read;
    userLabel->setText(globals().CurrentUser);
    deskLabel->setText(figures.desk);
    const QString period = u"%1 至 %2"_s.arg(toDbText(figures.begin), toDbText(figures.end));
    // The first close of a desk has its period marked, so the operator can tell why the start of
    // the period may look unusual.
    periodLabel->setText(figures.firstClose ? period + u"（首次交班）"_s : period);
    billCountLabel->setText(QString::number(figures.billCount));
    roomIncomeLabel->setText(FenText(figures.roomFen));
    otherIncomeLabel->setText(FenText(figures.otherFen));
    totalIncomeLabel->setText(FenText(figures.totalFen));
    return true;
}

void TFormShift::loadCloses()
{
    QString error;
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(ShiftCloseListSql(), &error);
    // If the list cannot be opened, the grid is emptied without a message and the error text is
    // dropped.
    if (!source) {
        closeGrid->setRows({});
        return;
    }
    closeGrid->setRowSource(std::move(source));
}

// Takes a snapshot of the widgets together with the figures last read. The money texts are passed
// raw, so ComputeShiftCash decides whether they parse. The two remark texts are trimmed of
// surrounding spaces.
ShiftCloseInput TFormShift::input() const
{
    ShiftCloseInput typed;
    typed.figures = figures;
    typed.user = globals().CurrentUser;
    typed.floatText = floatEdit->text();
    typed.paidInText = paidInEdit->text();
    typed.paidOutText = paidOutEdit->text();
    typed.paidRemark = paidRemarkEdit->text().trimmed();
    // Counts are stored in the same order as Denominations, so index i of counts pairs with
    // Denominations[i] everywhere it is used.
    for (int i = 0; i < DenominationCount; ++i)
        typed.counts[size_t(i)] = countBoxes[size_t(i)]->value();
    typed.remark = remarkEdit->text().trimmed();
    return typed;
}

// Every box change recounts at once, so the operator sees the difference
// close in while counting.
void TFormShift::UpdateCash()
{
    const ShiftCloseInput typed = input();
    for (int i = 0; i < DenominationCount; ++i)
        countAmountLabels[size_t(i)]->setText(FenText(typed.counts[size_t(i)] * Denominations[i].fen));
    const ShiftCloseResult cash = ComputeShiftCash(typed);
    countedLabel->setText(FenText(CountedFen(typed.counts)));
    // Any status other than Closed means a typed amount did not compute. The expected label then
    // shows an error text and the difference is blanked; its colour is left as it was.
    if (cash.status != ShiftCloseResult::Status::Closed) {
        expectedLabel->setText(u"金额有误"_s);
        differenceLabel->clear();
        return;
    }
    expectedLabel->setText(FenText(cash.cash.expectedFen));
    differenceLabel->setText(FenText(cash.cash.differenceFen));
    // Only a shortage, a negative difference, is painted red; zero or a surplus is shown in black.
    paint(differenceLabel, cash.cash.differenceFen < 0 ? QColor(Qt::red) : QColor(Qt::black));
}

void TFormShift::ConfirmExecute()
{
    if (!figuresRead)
        return;
    // The amounts are checked before the confirmation question, so a bad box is pointed at and
    // focused without the operator having to answer first.
    const ShiftCloseResult checked = ComputeShiftCash(input());
    QLineEdit* wrongBox = nullptr;
    switch (checked.status) {
    case ShiftCloseResult::Status::FloatInvalid:
        wrongBox = floatEdit;
        break;
    case ShiftCloseResult::Status::PaidInInvalid:
        wrongBox = paidInEdit;
        break;
    case ShiftCloseResult::Status::PaidOutInvalid:
        wrongBox = paidOutEdit;
        break;
    default:
        break;
    }
    if (wrongBox) {
        messages().information(ShiftCloseMessage(checked));
        wrongBox->setFocus();
        return;
    }
    // Declining the question leaves every box and figure untouched.
    if (!messages().question(u"交班确认"_s, u"交班结算保存后不能修改，确实要交班吗？"_s))
        return;
    // The input is rebuilt from the widgets rather than reusing the checked result. No widget can
    // change between the check and this call, because the question dialog is modal.
    const ShiftCloseResult result = RunShiftClose(input());
    switch (result.status) {
    case ShiftCloseResult::Status::Closed:
        break;
    case ShiftCloseResult::Status::Changed:
        // The typed float, cash and counts stay; only the figures are new.
        readFigures();
        loadCloses();
        UpdateCash();
        // The operator sees the message only after the new figures and the recomputed difference
        // are already on screen.
        messages().information(ShiftCloseMessage(result));
        return;
    case ShiftCloseResult::Status::Failed:
        // WriteFailureText receives both the raw error and a default text that says no data was
        // written.
        messages().information(WriteFailureText(result.error, u"交班失败，没有写入任何数据：%1"_s.arg(result.error)));
        return;
    default: // the boxes were checked above
        messages().information(ShiftCloseMessage(result));
        return;
    }
    // Only the Closed case reaches this point; every other status has already returned.
    Changed = true;
    messages().information(u"交班结算成功，交班编号：%1"_s.arg(result.serial));
    // The slip is previewed before accept(), using the shiftIndex returned by the close that was
    // just stored.
    previewSlip(result.shiftIndex);
    accept();
}

void TFormShift::ReprintExecute()
{
    // Both the reprint button and a double-click on a row land here, and either way the currently
    // selected row is used.
    const QVariantMap* row = closeGrid->currentRow();
    if (!row) {
        messages().information(u"请先选中需要打印的交班记录"_s);
        return;
    }
    // The slip is looked up by the row's ShiftIndex value, not by the serial shown in the grid.
    previewSlip(row->value(u"ShiftIndex"_s).toInt());
}

void TFormShift::previewSlip(int shiftIndex)
{
    ReportData slip;
    QString error;
    // On a read failure nothing is previewed; only the error is shown.
    if (LoadShiftSlipData(shiftIndex, &slip, &error))
        PreviewTemplate(QString::fromUtf16(ShiftSlipTemplate), slip, TicketPaper, u"交班结算单"_s);
    else
        messages().information(u"交班单数据读取失败：%1"_s.arg(error));
}

} // namespace gw
