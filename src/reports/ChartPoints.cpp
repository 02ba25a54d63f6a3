/*
 * Reads chart points from SQL queries and formats their legend and mark texts. Each loader builds
 * its query and passes it to loadPoints, which reads label and value from the first two columns.
 * The rows are then trimmed by SelectChartPoints, so every chart gets the same selection. A failed
 * query returns false with the error text and leaves the list empty.
 */
#include "ChartPoints.h"

#include "Amounts.h"
#include "Database.h"
#include "Query.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

bool loadPoints(const SqlText& sql, QList<ChartPoint>* points, QString* error)
{
    // The list is emptied first, so a failed query leaves no stale points.
    points->clear();
    QSqlQuery query(Database::connection());
    // The rows are read only once, front to back.
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    QList<ChartPoint> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toDouble()});
    *points = SelectChartPoints(std::move(rows));
    return true;
}

} // namespace

QList<ChartPoint> SelectChartPoints(QList<ChartPoint> rows)
{
    // Example: values 5, 0, -8, 5 become 5, 5, -8. The zero goes, the two 5s keep their order, and
    // negatives sort last. The list is then cut to the first 20.
    rows.removeIf([](const ChartPoint& point) { return point.value == 0; });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.value > b.value; });
    if (rows.size() > MaxChartPoints)
        rows.resize(MaxChartPoints);
    return rows;
}

QString LegendText(const ChartPoint& point, const QList<ChartPoint>& points)
{
    // A pie draws a negative total as a slice of its size; the legend gives the
    // share of that slice, so the shares of the drawn points add up to 100%.
    double total = 0;
    for (const ChartPoint& p : points)
        total += std::abs(p.value);
    // Example: values 3, -1 and 4 give a total of 8, so -1 shows "12.5%". A zero total shows
    // "0.0%" instead of dividing by zero.
    const double share = total == 0 ? 0 : std::abs(point.value) * 100 / total;
    return point.label + u' ' + QString::number(share, 'f', 1) + u'%';
}

QString MarkText(const ChartPoint& point)
{
    return point.label + u' ' + AmountToText(point.value);
}

bool LoadRoomStatePoints(QList<ChartPoint>* points, QString* error)
{
    // Only rooms whose RoomIndex is above 1 are counted.
    return loadPoints(SqlText(u"Select RoomState, Count(RoomState) As StateNum From Room"
                              " Where RoomIndex > 1 Group By RoomState"_s),
                      points, error);
}

IncomeKind IncomeKindFromText(const QString& choice)
{
    if (choice == u"物品消费"_s)
        return IncomeKind::Items;
    if (choice == u"经营收入"_s)
        return IncomeKind::Takings;
    // Any text other than the two above, the room rent caption included, falls back to RoomRent.
    return IncomeKind::RoomRent;
}

QString IncomeFailureMessage(IncomeKind kind)
{
    return kind == IncomeKind::Items ? u"单据获取失败"_s : u"房间获取失败"_s;
}

bool LoadIncomePoints(IncomeKind kind, const SqlText& billFilter, QList<ChartPoint>* points, QString* error)
{
    SqlText sql;
    switch (kind) {
    case IncomeKind::RoomRent:
    case IncomeKind::Takings: {
        // Rent and takings use the same query and differ only in the Bill column they sum.
        const QString column = kind == IncomeKind::RoomRent ? u"BillRoomCost"_s : u"BillTotalCost"_s;
        // billFilter is joined right after the Where conditions, so the SQL ties of the descending
        // sums, broken by name, keep that order through the stable sort.
        sql = SqlText(
                  u"Select RoomName, Round(Cast(Sum(%1) As Numeric), 2) As TotalSum From Room, Bill"
                  " Where (RoomName = BillRoomName) And (RoomIndex > 1) And (BillIndex > 1)"_s.arg(column)) +
              billFilter + SqlText(u" Group By RoomName Order By Sum(%1) Desc, RoomName"_s.arg(column));
        break;
    }
    case IncomeKind::Items:
        // The consumption is totalled per CostReason, and bills with a BillIndex of 1 or below are
        // left out, as in the room query.
        sql = SqlText(u"Select CostReason, Round(Cast(Sum(CostMoney) As Numeric), 2) As TotalSum From Bill, Cost"
                      " Where (BillIndex = CostBill) And (BillIndex > 1)"_s) +
              billFilter + SqlText(u" Group By CostReason Order By Sum(CostMoney) Desc, CostReason"_s);
        break;
    }
    return loadPoints(sql, points, error);
}

} // namespace gw
