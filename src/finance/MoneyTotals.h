#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace gw {

// Balances and paid amounts are counted exactly, so they do not drift over a
// million records: money records are summed in whole fen by the database, and
// stored amounts such as an opening amount join that sum in millionths of a
// yuan, which keeps whatever decimals they were stored with.
qint64 ToMicros(double amount);
// Whether an entered amount is small enough to be counted exactly: its
// millionths, and the sum of many such amounts, must fit in 64 bits. Larger
// texts are refused like texts that are no number.
bool IsCountableAmount(double amount);
QString AmountNotCountableText(const QString& amountText);
double FromMicros(qint64 micros);
constexpr qint64 FenToMicros(qint64 fen)
{
    return fen * 10000;
}

// The sum of an account's money records in fen, up to and including `lastDay`.
std::optional<qint64> AccountMoneyUpTo(int accountIndex, const QDate& lastDay, QString* error);
// The same for the records from `firstDay` to `lastDay`, both whole days.
std::optional<qint64> AccountMoneyBetween(int accountIndex, const QDate& firstDay, const QDate& lastDay,
                                          QString* error);

// The opening amount plus the records up to and including `lastDay`.
std::optional<double> AccountBalance(int accountIndex, const QDate& lastDay, QString* error);

// Recomputes what a receivable or payable has been paid (the absolute sum of
// the records that point to it) and what is still owed. Index 0 does nothing.
bool RecalcGetPay(int getPayIndex, QString* error);

} // namespace gw
