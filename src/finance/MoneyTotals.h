#pragma once

#include "AmountLimit.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace gw {

// Balances and paid amounts are counted exactly, so they do not drift over a
// million records: money records are summed in whole fen by the database, and
// stored amounts such as an opening amount join that sum in millionths of a
// yuan, which keeps whatever decimals they were stored with. Those sums are
// held in 128 bits: a book of any number of records of the largest amount
// still adds up to the fen.
using Micros = __int128;
qint64 ToMicros(double amount);
double FromMicros(Micros micros);
constexpr Micros FenToMicros(qint64 fen)
{
    return Micros(fen) * 10000;
}
// The amount as AmountToText writes it ("1234.5", "-0.1", "0"), exact at any
// size: rounded to four places, halves to even, never in exponent form.
QString MicrosText(Micros micros);

// Sums of money records read from the running totals per account and month
// (the table MoneyMonth, kept by triggers) plus the records of at most one
// part of a month, so that they cost the same on a million records as on a
// hundred, and equal to the fen what summing every record gives.

// The sum of an account's money records in fen, up to and including `lastDay`.
std::optional<qint64> AccountMoneyUpTo(int accountIndex, const QDate& lastDay, QString* error);
// The same for the records from `firstDay` to `lastDay`, both whole days.
std::optional<qint64> AccountMoneyBetween(int accountIndex, const QDate& firstDay, const QDate& lastDay,
                                          QString* error);

// The sum in fen of the records dated before `day` of the accounts that the
// book filter (a condition on Account, as AccountBookFor gives) selects.
std::optional<qint64> BookMoneyBefore(const QDate& day, const SqlText& bookFilter, QString* error);

// Count and fen sums of every record of the book's accounts.
struct MoneyCountSums {
    qint64 count = 0;
    qint64 inFen = 0;
    qint64 outFen = 0;
    qint64 sumFen = 0;
};
std::optional<MoneyCountSums> BookMoneyTotals(const SqlText& bookFilter, QString* error);

// The statements behind the sums above, for the benchmark's floor: each gives
// the sum in fen in two columns (whole months and the part of one) or, for the
// totals, count and fen sums of In, Out and Sum to be added row to row.
SqlText AccountMoneyBeforeSql(int accountIndex, const QDate& day);
SqlText BookMoneyBeforeSql(const QDate& day, const SqlText& bookFilter);
QList<SqlText> BookMoneyTotalsSql(const SqlText& bookFilter);

// The opening amount plus the records up to and including `lastDay`.
std::optional<double> AccountBalance(int accountIndex, const QDate& lastDay, QString* error);

// Recomputes what a receivable or payable has been paid (the absolute sum of
// the records that point to it) and what is still owed. Index 0 does nothing.
bool RecalcGetPay(int getPayIndex, QString* error);

} // namespace gw
