// The finance window's printouts: the monthly account summary of the account
// page, the day's journal, and the daily summary and list of the report page.
#include "FinanceForm.h"

#include "AccountChoseForm.h"
#include "DailySummary.h"
#include "FinancePrintouts.h"
#include "Globals.h"
#include "MakeReportForm.h"
#include "Messages.h"
#include "MonthSummary.h"
#include "PrintPreview.h"
#include "ProgressForm.h"
#include "SavableText.h"
#include "Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace gw {

namespace {
// Shown when reading data or print rows fails. writeFailed below is shown when writing the summary
// rows fails. Neither one carries the call's error text.
const QString openFailed = u"数据库打开失败"_s;
const QString writeFailed = u"SQL命令执行出错"_s;
} // namespace

// Month summary printout. The chooser dialog picks the accounts and the period; the summary lines
// are computed and written, then read back as print rows for the preview. A cancelled dialog, a
// failed step or an empty result ends it with no preview.
void TFormFinance::ActionMoneyMonthExecute()
{
    if (FormAccountChose->exec() != QDialog::Accepted)
        return;
    QStringList selected;
    for (int row = 0; row < FormAccountChose->accountList->count(); ++row) {
        if (FormAccountChose->accountList->item(row)->isSelected())
            selected.append(FormAccountChose->accountList->item(row)->text());
    }
    const SqlText accounts = SummaryAccountFilter(FormAccountChose->accountRangeBox->isChecked(), selected);
    // By default the period is the finance date's calendar month. first is day 1, and adding one
    // month then subtracting one day gives the month's last day, so a leap-year February ends on
    // the 29th.
    QDate first(financeDate().year(), financeDate().month(), 1);
    QDate last = first.addMonths(1).addDays(-1);
    // A checked range box replaces that month with the dialog's own two dates.
    if (FormAccountChose->dateRangeBox->isChecked()) {
        first = FormAccountChose->firstDayPicker->date();
        last = FormAccountChose->lastDayPicker->date();
    }

    FormProgress->show();
    // Hides the progress window on every return below, the early ones included.
    const auto hideProgress = qScopeGuard([this] { FormProgress->hide(); });
    const auto progress = [this](int position) { FormProgress->progressBar->setValue(position); };
    progress(25);
    QString error;
    const std::optional<QList<SummaryLine>> lines =
        LoadMonthSummary(globals().AccountBookFilter, accounts, first, last, &error);
    if (!lines) {
        // A non-empty text means the period itself was refused; that text is shown instead of the
        // generic message.
        const QString refused = SummaryPeriodError(first, last);
        messages().information(refused.isEmpty() ? openFailed : refused);
        return;
    }
    // No lines: nothing is written and no preview opens, and no message is shown.
    if (lines->isEmpty())
        return;
    // The callback lets the writer move the bar on from 25 while it writes.
    if (!WriteMonthSummary(*lines, progress, &error)) {
        messages().information(writeFailed);
        return;
    }
    progress(100);
    ReportData printData;
    if (!LoadMonthSummaryPrintData(first, last, &printData, &error)) {
        messages().information(openFailed);
        return;
    }
    // Hidden before the preview opens. The guard's later hide of an already hidden window has no
    // effect.
    FormProgress->hide();
    PreviewTemplate(QString::fromUtf16(MonthSummaryTemplate), printData, PortraitPaper, u"帐户月结"_s);
}

// Journal printout of the finance date. The labels' current texts are stored as the heading row,
// then read back together with the day's records of the book. A failed heading write skips the
// read.
void TFormFinance::ActionPrintMoneyExecute()
{
    // The figures as the journal shows them now.
    const JournalHeading heading{openingLabel->text(), closingLabel->text(),
                                 u"本日收入："_s + incomeLabel->text(),
                                 u"本日支出："_s + expenseLabel->text()};
    QString error;
    ReportData printData;
    if (!WriteJournalHeading(heading, &error) ||
        !LoadJournalPrintData(financeDate(), globals().AccountBookFilter, &printData, &error)) {
        messages().information(openFailed);
        return;
    }
    // The PrintType setting picks a portrait or a landscape template and paper.
    const PrintoutLayout layout = JournalPrintout(readSetting(Setting::PrintType));
    PreviewTemplate(layout.templateName, printData, layout.paper, u"日记帐簿"_s);
}

// Daily summary printout for the report window's filters and start date. The summary is computed
// and written, then read back as the enabled day rows.
void TFormFinance::ActionResearchReportExecute()
{
    QString error;
    const std::optional<DailySummary> summary =
        LoadDailySummary(globals().AccountBookFilter, FormMakeReport->ReportFilter,
                         FormMakeReport->AccountFilter, FormMakeReport->StartDate, &error);
    if (!summary) {
        messages().information(openFailed);
        return;
    }
    // No record in the report: nothing to sum up.
    if (summary->days.isEmpty())
        return;
    if (!WriteDailySummary(*summary, &error)) {
        messages().information(writeFailed);
        return;
    }
    ReportData printData;
    if (!LoadDailySummaryPrintData(&printData, &error)) {
        // Unlike the other failures here, this message includes the call's error text.
        messages().information(WriteFailureText(error, u"打开数据库出错"_s));
        return;
    }
    PreviewTemplate(QString::fromUtf16(DailySummaryTemplate), printData, PortraitPaper, u"财务日结"_s);
}

// Report list printout. It does nothing until a report is open, and it lists the records in the
// order chosen in the order combo, which is passed by its shown text.
void TFormFinance::ActionPrintReportExecute()
{
    if (!reportOpen)
        return;
    QString error;
    ReportData printData;
    if (!LoadReportPrintData(globals().AccountBookFilter, ReportFilter, reportOrderCombo->currentText(),
                             &printData, &error)) {
        messages().information(openFailed);
        return;
    }
    const PrintoutLayout layout = ReportPrintout(readSetting(Setting::PrintType));
    PreviewTemplate(layout.templateName, printData, layout.paper, u"报表中心"_s);
}

} // namespace gw
