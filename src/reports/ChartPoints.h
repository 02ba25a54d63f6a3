#pragma once

#include "SqlText.h"

#include <QList>
#include <QString>

namespace gw {

// One slice or bar of a chart.
struct ChartPoint {
    QString label;
    double value = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A chart stays readable with at most this many points.
inline constexpr int MaxChartPoints = 20;

// The points a chart draws: zero totals left out, the largest first (equal
// values keep their order), at most MaxChartPoints of them.
QList<ChartPoint> SelectChartPoints(QList<ChartPoint> rows);

// The share of a point in all drawn points, for the legend: "空闲 37.5%". A
// negative total counts by its size, as the pie draws it.
QString LegendText(const ChartPoint& point, const QList<ChartPoint>& points);
// The mark beside a slice or over a bar: label and value, "空闲 3".
QString MarkText(const ChartPoint& point);

// Rooms per state, for the states that have rooms.
bool LoadRoomStatePoints(QList<ChartPoint>* points, QString* error);

// What the income chart adds up; the values are the texts of its choice box.
enum class IncomeKind { RoomRent, Items, Takings };
IncomeKind IncomeKindFromText(const QString& choice);
// The message when the kind's query cannot be read.
QString IncomeFailureMessage(IncomeKind kind);

// Totals of the bills passing `billFilter` (conditions on Bill columns, each
// beginning with " And "): rent or total per room, or the billed consumption
// per item. Consumption not yet attached to a bill is not counted.
bool LoadIncomePoints(IncomeKind kind, const SqlText& billFilter, QList<ChartPoint>* points, QString* error);

} // namespace gw
