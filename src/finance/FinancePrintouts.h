#pragma once

#include "PdfRenderer.h"
#include "ReportData.h"
#include "SqlText.h"

#include <QDate>
#include <QString>

namespace gw {

// Which template and paper a list printout uses: the PrintType option
// "纵向打印" prints portrait, any other value landscape.
struct PrintoutLayout {
    QString templateName; // in Frf/
    PaperSize paper;
};
inline constexpr PaperSize PortraitPaper{210, 297};
inline constexpr PaperSize LandscapePaper{297, 210};
PrintoutLayout JournalPrintout(const QString& printType); // Daily.html or Daily2.html
PrintoutLayout ReportPrintout(const QString& printType);  // Report.html or Report2.html

// The journal's figures as its labels show them, kept in PrintTable row 1
// for the journal printout.
struct JournalHeading {
    QString opening; // "上日结余：… 元"
    QString closing; // "本日结余：… 元"
    QString income;  // "本日收入：共 n 笔～… 元"
    QString expense; // "本日支出：共 n 笔～… 元"
};
// Writes row 1 (adding it when the table has none).
bool WriteJournalHeading(const JournalHeading& heading, QString* error);

// The journal printout: record "Print" (PrintTable row 1), list "Money" (the
// day's records of the book), variables Day, Count, InSum, OutSum, SumSum,
// PrintTime.
bool LoadJournalPrintData(const QDate& day, const SqlText& bookFilter, ReportData* data, QString* error);

// The report list printout: list "Money" (the records the custom report
// chose, in the list's order), variables Count, InSum, OutSum, SumSum,
// PrintTime.
bool LoadReportPrintData(const SqlText& bookFilter, const SqlText& reportFilter, const QString& orderChoice,
                         ReportData* data, QString* error);

// The monthly account summary printout: list "Print" (the enabled PrintTable
// rows), variables FirstDay, LastDay, PrintTime.
bool LoadMonthSummaryPrintData(const QDate& firstDay, const QDate& lastDay, ReportData* data, QString* error);

// The daily summary printout: list "Day" (the enabled PrintDay rows),
// variable PrintTime.
bool LoadDailySummaryPrintData(ReportData* data, QString* error);

} // namespace gw
