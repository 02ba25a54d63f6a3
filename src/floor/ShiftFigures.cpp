#include "ShiftFigures.h"

#include "AmountEntry.h"
#include "Amounts.h"
#include "DateText.h"
#include "Query.h"

#include <QSqlError>

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace gw {

qint64 CountedFen(const DrawerCount& counts)
{
    qint64 fen = 0;
    for (int i = 0; i < DenominationCount; ++i)
        fen += qint64(counts[size_t(i)]) * Denominations[i].fen;
    return fen;
}

DrawerCount FewestPieces(qint64 fen)
{
    DrawerCount counts{};
    for (int i = 0; i < DenominationCount && fen > 0; ++i) {
        counts[size_t(i)] = int(fen / Denominations[i].fen);
        fen %= Denominations[i].fen;
    }
    return counts;
}

qint64 AmountToFen(double amount)
{
    return std::llround(amount * 100);
}

FenEntry ParseFen(const QString& text)
{
    FenEntry entry;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return entry;
    // The same checks and limit as every other amount box.
    const AmountCheck check = CheckAmountText(trimmed);
    switch (check.status) {
    case AmountCheck::Status::Valid:
        entry.fen = AmountToFen(check.amount);
        break;
    case AmountCheck::Status::NotNumeric:
        entry.status = FenEntry::Status::NotNumeric;
        break;
    case AmountCheck::Status::TooPrecise:
        entry.status = FenEntry::Status::TooPrecise;
        break;
    case AmountCheck::Status::NoNumber:
        entry.status = FenEntry::Status::NoNumber;
        entry.error = check.error;
        break;
    }
    return entry;
}

namespace {

// The condition of the bills a close of the desk takes.
SqlText shiftBills(const ShiftFigures& figures, ShiftBills bills)
{
    SqlText condition(u" Where (BillIndex > 1) And (BillShift Is Null)"
                      u" And (BillDesk = ? Or BillDesk = '' Or BillDesk Is Null)"_s,
                      {figures.desk});
    if (bills == ShiftBills::UnmarkedUpToEnd)
        condition += SqlText(u" And (BillCreateTime <= ?)"_s, {toDbText(figures.end)});
    return condition;
}

// Counts and sums the bills `from` selects into `figures`.
bool sumBills(QSqlQuery& query, const SqlText& from, ShiftFigures* figures, QString* error)
{
    figures->billCount = 0;
    figures->roomFen = figures->otherFen = figures->totalFen = 0;
    // Each bill's amounts rounded to its fen here rather than by the engine: a
    // PostgreSQL server rounds half a fen to even, a SQLite file away from
    // zero as the drawer count does.
    if (!runQuery(query, SqlText(u"Select BillRoomCost, BillOtherCost, BillTotalCost From Bill"_s) + from, error))
        return false;
    while (query.next()) {
        ++figures->billCount;
        figures->roomFen += AmountToFen(query.value(0).toDouble()); // NULL: 0
        figures->otherFen += AmountToFen(query.value(1).toDouble());
        figures->totalFen += AmountToFen(query.value(2).toDouble());
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    query.finish();
    return true;
}

} // namespace

std::optional<ShiftFigures> LoadShiftFigures(QSqlDatabase db, const QString& desk, const QDateTime& now,
                                             QString* error, ShiftBills bills)
{
    ShiftFigures figures;
    figures.desk = desk;
    // Kept to the second, as it is stored, so that what the window shows is
    // what a close writes and what the next shift begins after.
    const QString end = toDbText(now);
    figures.end = fromDbValue(end);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The close written last, not the one with the latest end: after the
    // clock was set back the two differ.
    if (!runQuery(query,
                  SqlText(u"Select ShiftIndex, ShiftEndTime, ShiftFloat From ShiftClose Where ShiftDesk = ?"
                          u" Order By ShiftIndex Desc Limit 1"_s,
                          {desk}),
                  error))
        return std::nullopt;
    if (query.next()) {
        figures.firstClose = false;
        figures.previousShift = query.value(0).toInt();
        figures.begin = fromDbValue(query.value(1));
        figures.previousFloatFen = AmountToFen(query.value(2).toDouble());
    } else {
        if (!runQuery(
                query,
                SqlText(
                    u"Select Min(BillCreateTime) From Bill Where (BillIndex > 1) And (BillCreateTime <= ?)"_s,
                    {end}),
                error))
            return std::nullopt;
        const QDateTime first = query.next() ? fromDbValue(query.value(0)) : QDateTime();
        // With no bill yet the shift begins at its end, to the second like the end.
        figures.begin = first.isValid() ? first : figures.end;
    }
    if (!sumBills(query, shiftBills(figures, bills), &figures, error))
        return std::nullopt;
    return figures;
}

std::optional<ShiftFigures> MarkShiftBills(QSqlDatabase db, const ShiftFigures& figures, int shiftIndex,
                                           QString* error, ShiftBills bills)
{
    // Only bills still unmarked: of two desks closing at once on a server, the
    // second waits for the first and then finds the bills it took marked.
    QSqlQuery query(db);
    if (!runQuery(query, SqlText(u"Update Bill Set BillShift = ?"_s, {shiftIndex}) + shiftBills(figures, bills),
                  error))
        return std::nullopt;
    ShiftFigures marked = figures;
    query.setForwardOnly(true);
    if (!sumBills(query, SqlText(u" Where BillShift = ?"_s, {shiftIndex}), &marked, error))
        return std::nullopt;
    return marked;
}

} // namespace gw
