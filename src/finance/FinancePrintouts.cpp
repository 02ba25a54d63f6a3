/*
 * Fills ReportData for the four finance printouts from database rows, and picks the template and
 * paper of the two list printouts by the PrintType option. WriteJournalHeading stores the
 * journal's label texts in PrintTable row 1, and LoadJournalPrintData then reads that row back as
 * the Print record. Each loader empties the data first, so nothing from an earlier call remains.
 * On a failed read it returns false, and the data may be partly filled.
 */
#include "FinancePrintouts.h"

#include "Clock.h"
#include "DailySummary.h"
#include "Database.h"
#include "DateText.h"
#include "MoneyJournal.h"
#include "MonthSummary.h"
#include "PrintRows.h"
#include "Query.h"
#include "Settings.h"

#include <QSqlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

bool portrait(const QString& printType)
{
    // Only an exact match of the portrait option counts; any other text, an empty one included,
    // means landscape.
    return printType == QString::fromUtf16(option::Portrait);
}

// Count and sums of the listed records, added in fen.
void addListTotals(const QList<QVariantMap>& rows, ReportData* data)
{
    // Each amount is rounded to whole fen before it is added, so the sums stay exact: 0.10 and
    // 0.20 add up to 30 fen, giving 0.3, where adding the doubles gives 0.30000000000000004. A
    // missing field counts as 0.
    qint64 inFen = 0, outFen = 0, sumFen = 0;
    for (const QVariantMap& row : rows) {
        inFen += std::llround(row.value(u"MoneyIn"_s).toDouble() * 100);
        outFen += std::llround(row.value(u"MoneyOut"_s).toDouble() * 100);
        sumFen += std::llround(row.value(u"MoneySum"_s).toDouble() * 100);
    }
    // Count is the number of listed rows, whatever their amounts.
    data->variables.insert(u"Count"_s, int(rows.size()));
    data->variables.insert(u"InSum"_s, double(inFen) / 100);
    data->variables.insert(u"OutSum"_s, double(outFen) / 100);
    data->variables.insert(u"SumSum"_s, double(sumFen) / 100);
    // PrintTime is the clock time when the data was gathered, not when the preview prints it.
    data->variables.insert(u"PrintTime"_s, Clock::now());
}

} // namespace

PrintoutLayout JournalPrintout(const QString& printType)
{
    return portrait(printType) ? PrintoutLayout{u"Daily.html"_s, PortraitPaper}
                               : PrintoutLayout{u"Daily2.html"_s, LandscapePaper};
}

PrintoutLayout ReportPrintout(const QString& printType)
{
    return portrait(printType) ? PrintoutLayout{u"Report.html"_s, PortraitPaper}
                               : PrintoutLayout{u"Report2.html"_s, LandscapePaper};
}

// Tries the update first. Only when it changed no row is row 1 inserted, and it is inserted with
// PrintEnable 0. A failed update returns false before any insert is tried.
bool WriteJournalHeading(const JournalHeading& heading, QString* error)
{
    const QVariantList texts{heading.opening, heading.closing, heading.income, heading.expense};
    QSqlQuery query(Database::connection());
    if (!runQuery(query,
                  SqlText(u"Update PrintTable Set PrintValue1 = ?, PrintValue2 = ?, PrintValue3 = ?, "
                          "PrintValue4 = ? Where PrintIndex = 1"_s,
                          texts),
                  error))
        return false;
    if (query.numRowsAffected() > 0)
        return true;
    return runQuery(query,
                    SqlText(u"Insert Into PrintTable (PrintIndex, PrintEnable, PrintValue1, PrintValue2, "
                            "PrintValue3, PrintValue4) Values (1, 0, ?, ?, ?, ?)"_s,
                            texts),
                    error);
}

bool LoadJournalPrintData(const QDate& day, const SqlText& bookFilter, ReportData* data, QString* error)
{
    *data = {};
    QList<QVariantMap> heading;
    if (!LoadPrintRows(SqlText(u"Select * From PrintTable Where PrintIndex = 1"_s), &heading, error))
        return false;
    // value(0) gives an empty record when PrintTable has no row 1, so the printout still gets a
    // Print record.
    data->records.insert(u"Print"_s, heading.value(0));
    QList<QVariantMap> rows;
    if (!LoadPrintRows(JournalListSql(day, bookFilter), &rows, error))
        return false;
    addListTotals(rows, data);
    data->lists.insert(u"Money"_s, rows);
    data->variables.insert(u"Day"_s, ShortDateText(day));
    return true;
}

bool LoadReportPrintData(const SqlText& bookFilter, const SqlText& reportFilter, const QString& orderChoice,
                         ReportData* data, QString* error)
{
    *data = {};
    QList<QVariantMap> rows;
    // The list keeps the order that orderChoice gives to the query, and the totals are taken over
    // the same rows.
    if (!LoadPrintRows(ReportListSql(bookFilter, reportFilter, orderChoice), &rows, error))
        return false;
    addListTotals(rows, data);
    data->lists.insert(u"Money"_s, rows);
    return true;
}

bool LoadMonthSummaryPrintData(const QDate& firstDay, const QDate& lastDay, ReportData* data, QString* error)
{
    *data = {};
    QList<QVariantMap> rows;
    // Only the enabled rows are listed; the period reaches the printout only as the two date
    // variables.
    if (!LoadEnabledPrintRows(&rows, error))
        return false;
    data->lists.insert(u"Print"_s, rows);
    data->variables.insert(u"FirstDay"_s, ShortDateText(firstDay));
    data->variables.insert(u"LastDay"_s, ShortDateText(lastDay));
    data->variables.insert(u"PrintTime"_s, Clock::now());
    return true;
}

bool LoadDailySummaryPrintData(ReportData* data, QString* error)
{
    *data = {};
    QList<QVariantMap> rows;
    if (!LoadEnabledDayRows(&rows, error))
        return false;
    data->lists.insert(u"Day"_s, rows);
    data->variables.insert(u"PrintTime"_s, Clock::now());
    return true;
}

} // namespace gw
