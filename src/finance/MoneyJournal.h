#pragma once

#include "MoneyTotals.h"
#include "RecordTableModel.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace gw {

// The figures above the journal of one day. Balances count every record of
// the book, transfers included; the day's income and expense leave out the
// transfers that stay inside the book: "帐户平调" always, and "帐簿平调" too
// when both books are shown, since then it is internal as well.
struct JournalDay {
    Micros openingMicros = 0; // opening amounts plus the records before the day
    Micros closingMicros = 0; // opening amounts plus the records up to the day's end
    int incomeCount = 0;
    qint64 incomeFen = 0; // records of zero count as income
    int expenseCount = 0;
    qint64 expenseFen = 0; // negative or zero
};

// `accountType` is the AccountType option as read for the journal; only "5"
// means both books.
std::optional<JournalDay> LoadJournalDay(const QDate& day, const SqlText& bookFilter,
                                         const QString& accountType, QString* error);

QString OpeningText(const JournalDay& day);    // "上日结余：… 元"
QString ClosingText(const JournalDay& day);    // "本日结余：… 元"
QString AccountSumText(const JournalDay& day); // "总金额：… 元"
QString DayIncomeText(const JournalDay& day);  // "共 n 笔～… 元"
QString DayExpenseText(const JournalDay& day); // the same, the amount shown positive

// The money records of one day in the book, in key order.
SqlText JournalListSql(const QDate& day, const SqlText& bookFilter);

// The report list's orders, as the order combo names them.
QStringList ReportOrderChoices();
// Every record of the book that passes the custom report's filter.
SqlText ReportListSql(const SqlText& bookFilter, const SqlText& reportFilter, const QString& orderChoice);

// Count and sums of a list, summed in fen, for the footer of a list that is
// fetched as the grid scrolls.
struct MoneyListTotals {
    int count = 0;
    qint64 inFen = 0;
    qint64 outFen = 0;
    qint64 sumFen = 0;
};
std::optional<MoneyListTotals> LoadReportTotals(const SqlText& bookFilter, const SqlText& reportFilter,
                                                QString* error);

// The 13 columns of both money grids with their default widths.
QList<GridColumn> MoneyGridColumns();
// A column width kept in the options file under the grid's section ("日记帐簿"
// or "报表中心"); a value that is no whole number gives the default.
int MoneyColumnWidth(const QString& section, const QString& field, int defaultWidth);

// A sum shown red: the value rounded to a whole number, halves to even, is
// below zero; so -0.5 stays black and -0.6 is red.
bool IsRedMoneySum(double value);

} // namespace gw
