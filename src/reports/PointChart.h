#pragma once

#include "ChartPoints.h"

#include <QChartView>

class QGraphicsTextItem;

QT_BEGIN_NAMESPACE
class QAbstractSeries;
QT_END_NAMESPACE

namespace gw {

// Chart points drawn as a pie or as bars under the title "图形数据分析", the
// legend on the right giving each point's share. Slices and bars are sized by
// the point's size, so a negative total is drawn as large as a positive one;
// its mark keeps the sign.
class PointChart : public QChartView {
    Q_OBJECT
public:
    explicit PointChart(QWidget* parent = nullptr);

    void draw(const QList<ChartPoint>& points, bool asBars);
    // The points now drawn.
    const QList<ChartPoint>& points() const { return drawnPoints; }

private:
    void drawPie();
    void drawBars();
    void placeBarMarks();

    QList<ChartPoint> drawnPoints;
    QAbstractSeries* barSeries = nullptr;
    QList<QGraphicsTextItem*> barMarks;
};

// Saves the picture of `chart` as `pictureName` in the process's current
// folder, or where the operator chooses when that folder cannot be written,
// then opens it. `caption` titles the dialog that asks where.
void SaveChartPicture(QWidget* chart, const QString& pictureName, const QString& caption);

} // namespace gw
