#include "ShiftFigures.h"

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
    if (!IsNumericText(trimmed)) {
        entry.status = FenEntry::Status::NotNumeric;
        return entry;
    }
    const qsizetype point = trimmed.indexOf(u'.');
    if (point >= 0 && trimmed.size() - point - 1 > 2) {
        entry.status = FenEntry::Status::TooPrecise;
        return entry;
    }
    double amount = 0;
    try {
        amount = TextToAmount(trimmed);
    } catch (const AmountConversionError& conversion) {
        entry.status = FenEntry::Status::NoNumber;
        entry.error = conversion.message();
        return entry;
    }
    // Ten thousand million yuan, as the finance windows refuse larger amounts.
    if (!std::isfinite(amount) || amount >= 1e10) {
        entry.status = FenEntry::Status::NoNumber;
        entry.error = InvalidAmountText(trimmed);
        return entry;
    }
    entry.fen = AmountToFen(amount);
    return entry;
}

std::optional<ShiftFigures> LoadShiftFigures(QSqlDatabase db, const QString& desk, const QDateTime& now,
                                             QString* error)
{
    ShiftFigures figures;
    figures.desk = desk;
    // Kept to the second, as it is stored, so that what the window shows is
    // what a close writes and what the next shift begins after.
    const QString end = toDbText(now);
    figures.end = fromDbValue(end);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runQuery(query,
                  SqlText(u"Select ShiftEndTime, ShiftFloat From ShiftClose Where ShiftDesk = ?"
                          u" Order By ShiftEndTime Desc, ShiftIndex Desc Limit 1"_s,
                          {desk}),
                  error))
        return std::nullopt;
    SqlText bills(u"From Bill Where (BillIndex > 1) And (BillDesk = ? Or BillDesk = '' Or BillDesk Is Null)"
                  u" And (BillCreateTime <= ?)"_s,
                  {desk, end});
    if (query.next()) {
        figures.firstClose = false;
        figures.begin = fromDbValue(query.value(0));
        figures.previousFloatFen = AmountToFen(query.value(1).toDouble());
        bills += SqlText(u" And (BillCreateTime > ?)"_s, {toDbText(figures.begin)});
    } else {
        if (!runQuery(
                query,
                SqlText(
                    u"Select Min(BillCreateTime) From Bill Where (BillIndex > 1) And (BillCreateTime <= ?)"_s,
                    {end}),
                error))
            return std::nullopt;
        const QDateTime first = query.next() ? fromDbValue(query.value(0)) : QDateTime();
        figures.begin = first.isValid() ? first : now;
    }
    // Each bill's amounts rounded to its fen here rather than by the engine: a
    // PostgreSQL server rounds half a fen to even, a SQLite file away from
    // zero as the drawer count does.
    if (!runQuery(query, SqlText(u"Select BillRoomCost, BillOtherCost, BillTotalCost "_s) + bills, error))
        return std::nullopt;
    while (query.next()) {
        ++figures.billCount;
        figures.roomFen += AmountToFen(query.value(0).toDouble()); // NULL: 0
        figures.otherFen += AmountToFen(query.value(1).toDouble());
        figures.totalFen += AmountToFen(query.value(2).toDouble());
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    return figures;
}

} // namespace gw
