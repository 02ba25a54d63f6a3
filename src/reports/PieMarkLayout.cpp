#include "PieMarkLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gw {

namespace {

// A point at `distance` from the centre in the direction of `angle`.
QPointF along(const PieFrame& frame, double angle, double distance)
{
    const double radians = angle * std::numbers::pi / 180;
    return frame.centre + QPointF(distance * std::sin(radians), -distance * std::cos(radians));
}

double normalised(double angle)
{
    const double turned = std::fmod(angle, 360.0);
    return turned < 0 ? turned + 360 : turned;
}

// Lays out one column: tops as near to where each mark would like to stand,
// in order of those wishes, so leader lines never cross.
void placeColumn(const PieFrame& frame, const QList<PieMark>& marks, QList<qsizetype> members, bool right,
                 QList<PieMarkPlace>* places)
{
    const double available = frame.bounds.height();
    auto heightOf = [&](const QList<qsizetype>& list) {
        double sum = 0;
        for (qsizetype i : list)
            sum += marks[i].size.height();
        return sum + PieMarkSpacing * double(std::max<qsizetype>(0, list.size() - 1));
    };
    // The latest marks give way first: they belong to the smallest slices.
    std::sort(members.begin(), members.end());
    while (!members.isEmpty() && heightOf(members) > available)
        members.removeLast();

    // Ordered by where their leaders turn, not by their tops: marks of
    // other heights would otherwise swap places and cross their leaders.
    QList<double> elbow(marks.size());
    for (qsizetype i : std::as_const(members))
        elbow[i] = along(frame, marks[i].midAngle, frame.radius + PieMarkGap / 2).y();
    std::stable_sort(members.begin(), members.end(), [&](qsizetype a, qsizetype b) { return elbow[a] < elbow[b]; });

    QList<double> tops;
    double floor = frame.bounds.top();
    for (qsizetype i : std::as_const(members)) {
        const double top = std::max(elbow[i] - marks[i].size.height() / 2, floor);
        tops.append(top);
        floor = top + marks[i].size.height() + PieMarkSpacing;
    }
    // Pushed past the bottom: move up from the last mark as far as needed.
    double ceiling = frame.bounds.bottom();
    for (qsizetype k = members.size() - 1; k >= 0; --k) {
        const double height = marks[members[k]].size.height();
        tops[k] = std::max(frame.bounds.top(), std::min(tops[k], ceiling - height));
        ceiling = tops[k] - PieMarkSpacing;
    }

    const double columnEdge = right ? frame.centre.x() + frame.radius + PieMarkGap
                                    : frame.centre.x() - frame.radius - PieMarkGap;
    for (qsizetype k = 0; k < members.size(); ++k) {
        const qsizetype i = members[k];
        const QSizeF size = marks[i].size;
        PieMarkPlace& place = (*places)[i];
        place.shown = true;
        place.box = QRectF(QPointF(right ? columnEdge : columnEdge - size.width(), tops[k]), size);
        const QPointF rim = along(frame, marks[i].midAngle, frame.radius);
        const QPointF turn = along(frame, marks[i].midAngle, frame.radius + PieMarkGap / 2);
        place.leader = QPolygonF({rim, turn, QPointF(columnEdge, place.box.center().y())});
    }
}

} // namespace

QList<PieMarkPlace> PlacePieMarks(const PieFrame& frame, const QList<PieMark>& marks)
{
    QList<PieMarkPlace> places(marks.size());
    QList<qsizetype> rightSide;
    QList<qsizetype> leftSide;
    for (qsizetype i = 0; i < marks.size(); ++i)
        (normalised(marks[i].midAngle) < 180 ? rightSide : leftSide).append(i);
    placeColumn(frame, marks, rightSide, true, &places);
    placeColumn(frame, marks, leftSide, false, &places);
    return places;
}

double PieRadiusFor(const QRectF& area, double markWidth, double smallest, double largest)
{
    const double shorter = std::min(area.width(), area.height());
    const double fits = area.width() / 2 - PieMarkGap - markWidth;
    return std::clamp(std::min(fits, area.height() / 2 - PieMarkGap), shorter * smallest / 2, shorter * largest / 2);
}

} // namespace gw
