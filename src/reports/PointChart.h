#pragma once

#include "ChartPoints.h"

#include <QChartView>

class QGraphicsPathItem;
class QGraphicsTextItem;

QT_BEGIN_NAMESPACE
class QAbstractSeries;
class QPieSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace gw {

// Chart points drawn as a pie or as bars under the title "图形数据分析", the
// legend on the right giving each point's share. Slices and bars are sized by
// the point's size, so a negative total is drawn as large as a positive one;
// its mark keeps the sign. Every slice and bar carries its label and value:
// a slice's mark stands beside the pie, tied to it by a line; a bar has its
// value over it and its name under it, turned upright when the bars stand
// too close for them.
class PointChart : public QChartView {
    Q_OBJECT
public:
    explicit PointChart(QWidget* parent = nullptr);

    void draw(const QList<ChartPoint>& points, bool asBars);
    // The points now drawn.
    const QList<ChartPoint>& points() const { return drawnPoints; }

    // The texts drawn for the points: a slice's mark, or a bar's value mark
    // and name, in the order of the points. A mark left out for lack of room
    // is hidden; a name too long even upright is shortened and carries the
    // whole name as its tooltip.
    const QList<QGraphicsTextItem*>& marks() const { return pointMarks; }
    const QList<QGraphicsTextItem*>& names() const { return barNames; }

private:
    void drawPie();
    void drawBars();
    void placeMarks();
    void placePieMarks();
    void placeBarMarks();
    QGraphicsTextItem* addText(const QString& text);

    QList<ChartPoint> drawnPoints;
    QAbstractSeries* barSeries = nullptr;
    QPieSeries* pieSeries = nullptr;
    QValueAxis* valueAxis = nullptr;
    QMargins baseMargins;
    QList<QGraphicsTextItem*> pointMarks;
    QList<QGraphicsTextItem*> barNames;
    QList<QGraphicsPathItem*> leaders;
};

// Saves the picture of `chart` as `pictureName` in the process's current
// folder, or where the operator chooses when that folder cannot be written,
// then opens it. `caption` titles the dialog that asks where.
void SaveChartPicture(QWidget* chart, const QString& pictureName, const QString& caption);

} // namespace gw
