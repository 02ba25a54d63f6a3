#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace gw {

// Each of these is called inside the transaction that writes the row with the
// serial: it takes the lock of its kind and day, which the transaction holds
// until it ends, so that a serial drawn by another desk at the same moment is
// seen as taken.

// The next bill number: "yymmdd" of the day and the day's sequence, at least
// three digits. The sequence counts the day's bills; when that number is taken
// (a bill was deleted) the next free one is used, so serials never repeat.
std::optional<QString> MakeBillSerial(const QDate& day, QString* error);

// The next money record number for "财务收入" (SR) or "财务支出" (ZC): by
// date, "yymmdd" and a daily sequence of at least two digits; by number, a
// running count per kind of at least six digits. MoneyIndex chooses the mode.
// As with bills, a number already in use is skipped.
std::optional<QString> MakeMoneySerial(const QString& kind, const QDate& day, QString* error);

// The serial a window proposed earlier with MakeMoneySerial, when it is still
// free; when another desk has used it meanwhile, the next one, drawn now.
std::optional<QString> ConfirmMoneySerial(const QString& proposed, const QString& kind, const QDate& day,
                                          QString* error);

// The next shift close number: "JB", "yymmdd" of the day and the day's
// sequence, at least two digits; a number in use is skipped as above.
std::optional<QString> MakeShiftSerial(const QDate& day, QString* error);

} // namespace gw
