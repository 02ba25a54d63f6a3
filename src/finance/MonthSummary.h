#pragma once

#include "MoneyTotals.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace gw {

// The monthly account summary ("帐户月结"): per account the opening balance,
// the income and the expense of a period, the net and the closing balance,
// then one "总合计" line. The lines are written to the scratch table
// PrintTable, which its template prints.
inline constexpr char16_t MonthSummaryTemplate[] = u"AccountMonth.html";

// The accounts ticked under "帐户范围", in list order; none ticked (or the box
// cleared) gives no term, so every account of the book is summed.
SqlText SummaryAccountFilter(bool byAccounts, const QStringList& selected);

// The refusal of a period that ends before it starts (its opening would be
// counted to the wrong day); empty for a period that can be summed.
QString SummaryPeriodError(const QDate& firstDay, const QDate& lastDay);

struct SummaryLine {
    QString name;
    Micros openingMicros = 0; // the opening amount plus every record before the period
    qint64 incomeFen = 0;
    qint64 expenseFen = 0; // positive
    qint64 netFen() const { return incomeFen - expenseFen; }
    Micros closingMicros() const;
};

// One line per account of the book that passes `accountFilter`, in key order,
// over the days `firstDay` to `lastDay`, both whole. Transfers count as income
// and expense of their accounts. A period that ends before it starts is
// refused with SummaryPeriodError's text in `error`.
std::optional<QList<SummaryLine>> LoadMonthSummary(const SqlText& bookFilter, const SqlText& accountFilter,
                                                   const QDate& firstDay, const QDate& lastDay,
                                                   QString* error);

// The PrintTable values of a line and of the total line: name, opening,
// income, expense, net, closing as amount texts.
QStringList SummaryLineTexts(const SummaryLine& line);
QStringList SummaryTotalTexts(const QList<SummaryLine>& lines);

// Writes the account lines and the total line into PrintTable in one
// transaction, adding rows when the table has too few, and disables every
// later row. `progress` is told 75 once the lines are in.
bool WriteMonthSummary(const QList<SummaryLine>& lines, const std::function<void(int)>& progress,
                       QString* error);

// The enabled PrintTable rows in table order, every column by name.
bool LoadEnabledPrintRows(QList<QVariantMap>* rows, QString* error);

} // namespace gw
