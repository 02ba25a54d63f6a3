#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace gw {

// The next bill number: "yymmdd" of the day and the day's sequence, at least
// three digits. The sequence counts the day's bills; when that number is taken
// (a bill was deleted) the next free one is used, so serials never repeat.
std::optional<QString> MakeBillSerial(const QDate& day, QString* error);

// The next money record number for "财务收入" (SR) or "财务支出" (ZC): by
// date, "yymmdd" and a daily sequence of at least two digits; by number, a
// running count per kind of at least six digits. MoneyIndex chooses the mode.
// As with bills, a number already in use is skipped.
std::optional<QString> MakeMoneySerial(const QString& kind, const QDate& day, QString* error);

// The next shift close number: "JB", "yymmdd" of the day and the day's
// sequence, at least two digits; a number in use is skipped as above.
std::optional<QString> MakeShiftSerial(const QDate& day, QString* error);

} // namespace gw
