#pragma once

#include "Amounts.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace gw {

// A drawer is counted in whole fen, so that a drawer counted right differs by
// exactly 0.00 from what it should hold.

// The notes and coins of the count table, largest first: the caption, the
// value in fen and the ShiftClose column that keeps how many were counted.
struct Denomination {
    const char16_t* caption;
    qint64 fen;
    const char16_t* column;
};
inline constexpr Denomination Denominations[] = {
    {u"100 元", 10000, u"ShiftCount100"}, {u"50 元", 5000, u"ShiftCount50"},
    {u"20 元", 2000, u"ShiftCount20"},    {u"10 元", 1000, u"ShiftCount10"},
    {u"5 元", 500, u"ShiftCount5"},       {u"1 元", 100, u"ShiftCount1"},
    {u"0.5 元", 50, u"ShiftCount05"},     {u"0.1 元", 10, u"ShiftCount01"},
};
inline constexpr int DenominationCount = int(std::size(Denominations));
using DrawerCount = std::array<int, DenominationCount>;

// The money in the drawer: every denomination's count times its value.
qint64 CountedFen(const DrawerCount& counts);
// The fewest notes and coins that make a non-negative amount, largest first;
// a remainder below the smallest coin is left out.
DrawerCount FewestPieces(qint64 fen);
// What the drawer should hold: the opening float, the shift's takings, and
// the cash put in and taken out during the shift.
constexpr qint64 ExpectedFen(qint64 floatFen, qint64 totalFen, qint64 paidInFen, qint64 paidOutFen)
{
    return floatFen + totalFen + paidInFen - paidOutFen;
}
// A stored amount to whole fen, rounded to the nearest.
qint64 AmountToFen(double amount);
constexpr double FenToAmount(qint64 fen)
{
    return double(fen) / 100;
}

// A typed amount of the shift window. Empty is 0; otherwise digits and "."
// with at most two places, as every money box of the program takes it.
struct FenEntry {
    enum class Status { Ok, NotNumeric, TooPrecise, NoNumber };
    Status status = Status::Ok;
    qint64 fen = 0;
    QString error; // the reason for NoNumber
};
FenEntry ParseFen(const QString& text);

// The bills of a desk's current shift: every bill of the desk that no close
// has counted yet (a close marks the bills it counted in BillShift), whatever
// its date, so that a bill in the same second as a close or dated before it
// by a clock set back goes to the next close. Bills without a desk go to the
// close of whichever desk takes them first. The shift begins where the desk's
// previous close (the last one written) ended, or for the desk's first close
// at the first bill of the database; it ends at `now`.
struct ShiftFigures {
    QString desk;
    QDateTime begin;
    QDateTime end;
    bool firstClose = true;
    int previousShift = 0;       // the key of the previous close; 0 for the first
    qint64 previousFloatFen = 0; // the float the previous close counted
    int billCount = 0;
    qint64 roomFen = 0;
    qint64 otherFen = 0;
    qint64 totalFen = 0;

    friend bool operator==(const ShiftFigures&, const ShiftFigures&) = default;
};

// UpToEnd: only the bills dated up to the shift's end, for closes made
// afterwards for past days (the demo rink).
enum class ShiftBills { Unmarked, UnmarkedUpToEnd };

// Reads the figures on `db` (the program's connection for the windows).
std::optional<ShiftFigures> LoadShiftFigures(QSqlDatabase db, const QString& desk, const QDateTime& now,
                                             QString* error, ShiftBills bills = ShiftBills::Unmarked);

// Marks the bills of the shift `figures` that are still unmarked as counted by
// the close `shiftIndex`, in the caller's transaction, and returns `figures`
// with the count and sums of the bills it marked: the same figures unless a
// bill landed, changed or was taken by another close since they were read.
std::optional<ShiftFigures> MarkShiftBills(QSqlDatabase db, const ShiftFigures& figures, int shiftIndex,
                                           QString* error, ShiftBills bills = ShiftBills::Unmarked);

} // namespace gw
