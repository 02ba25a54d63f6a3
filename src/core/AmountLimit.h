#pragma once

#include <QString>

namespace gw {

// Every amount an operator enters (money records, room prices, charges,
// consumption, bills) stays below ten thousand million yuan: the largest the
// entry boxes take, and what the amount in words writes out in full.
// A refused amount's message is InvalidAmountText (Amounts.h).
bool IsCountableAmount(double amount);

// An amount text that passed IsNumericText, read as every entry box reads it:
// the amount, or the message that refuses it (no number, or past the limit).
struct EnteredAmount {
    double amount = 0;
    QString refusal;
    bool accepted() const { return refusal.isEmpty(); }
};
EnteredAmount ReadEnteredAmount(const QString& numericText);

} // namespace gw
