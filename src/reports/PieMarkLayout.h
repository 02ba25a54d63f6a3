#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

namespace gw {

// Where the marks of a pie's slices go: in a column on each side of the pie,
// each as level with its slice as its neighbours let it, tied to the slice by
// a leader line. Small neighbouring slices would otherwise print their marks
// on top of one another.

struct PieFrame {
    QPointF centre;
    double radius = 0;
    QRectF bounds; // where marks may stand
};

// One slice's mark: the middle of its slice, in degrees clockwise from
// twelve o'clock, and the size of its text.
struct PieMark {
    double midAngle = 0;
    QSizeF size;
};

struct PieMarkPlace {
    bool shown = false;
    QRectF box;
    QPolygonF leader; // from the slice's rim to the mark's near edge
};

// Room between the rim and the columns of marks.
inline constexpr double PieMarkGap = 22;
// Room between two marks of a column.
inline constexpr double PieMarkSpacing = 2;

// Places every mark that fits. A column that cannot hold all its marks keeps
// the earlier ones (the points come largest first) and leaves the rest out;
// the legend still names their slices. Shown marks never overlap each other
// or the pie, and stay within the bounds' height.
QList<PieMarkPlace> PlacePieMarks(const PieFrame& frame, const QList<PieMark>& marks);

// The largest radius in `area` that leaves a column of `markWidth` on each
// side of a pie centred in it, but not under `smallest` of the area's
// shorter side nor over `largest` of it.
double PieRadiusFor(const QRectF& area, double markWidth, double smallest = 0.2, double largest = 0.8);

} // namespace gw
