#pragma once

#include "MoneyTotals.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace gw {

// The daily summary ("财务日结") of the custom report: an opening line, one
// line per day with the counts and sums of income and expense and the running
// balance, and a total line. The lines are written to the scratch table
// PrintDay, which its template prints.
inline constexpr char16_t DailySummaryTemplate[] = u"MonthCount.html";

struct DailyLine {
    QDate day;
    int incomeCount = 0;
    qint64 incomeFen = 0;
    int expenseCount = 0;
    qint64 expenseFen = 0; // positive
};

struct DailySummary {
    Micros openingMicros = 0;
    QList<DailyLine> days; // in date order
};

// The opening is what the accounts of the book that pass `accountFilter` held
// before `startDate` (their opening amounts alone without a start date); the
// days are those of the book's records that pass `reportFilter`. Records of
// zero count neither as income nor as expense.
std::optional<DailySummary> LoadDailySummary(const SqlText& bookFilter, const SqlText& reportFilter,
                                             const SqlText& accountFilter, const QDate& startDate,
                                             QString* error);

// The PrintDay texts of every line, in order: DayName, DayGetNum, DayGetSum,
// DayPayNum, DayPaySum, DayBalance. Balances are rounded to the fen, halves to
// even.
QList<QStringList> DailySummaryTexts(const DailySummary& summary);

// Writes the lines into PrintDay in one transaction, adding rows as needed;
// every other row is disabled.
bool WriteDailySummary(const DailySummary& summary, QString* error);

// The enabled PrintDay rows in table order, every column by name.
bool LoadEnabledDayRows(QList<QVariantMap>* rows, QString* error);

} // namespace gw
