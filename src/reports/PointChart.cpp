#include "PointChart.h"

#include "Amounts.h"
#include "FileDialogs.h"
#include "FileOpener.h"
#include "Messages.h"
#include "PictureFile.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Neighbouring points get clearly different colours, however many there are.
QColor pointColour(qsizetype index)
{
    const int hue = int((index * 137) % 360); // golden-angle steps around the wheel
    return QColor::fromHsv(hue, index % 2 ? 150 : 210, index % 3 == 2 ? 170 : 230);
}

// The chart draws its slice marks, axis labels and legend entries as rich
// text; names are the operator's own and are shown character for character.
QString plain(const QString& text)
{
    return text.toHtmlEscaped();
}

// The chart as the window shows it, but on white: the window's own
// background does not show around the chart.
QImage pictureOnWhite(QWidget* chart)
{
    QImage image(chart->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (auto* view = qobject_cast<QGraphicsView*>(chart)) {
        painter.setRenderHints(view->renderHints());
        QWidget* viewport = view->viewport();
        view->render(&painter, QRectF(viewport->geometry()), viewport->rect(), Qt::IgnoreAspectRatio);
    } else {
        chart->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

} // namespace

PointChart::PointChart(QWidget* parent) : QChartView(new QChart, parent)
{
    QChart* drawn = chart();
    drawn->setTitle(u"图形数据分析"_s);
    drawn->setBackgroundRoundness(0);
    drawn->legend()->setAlignment(Qt::AlignRight);
    QFont legendFont = drawn->legend()->font();
    legendFont.setPointSizeF(8);
    drawn->legend()->setFont(legendFont);
    setRenderHint(QPainter::Antialiasing);
    setInteractive(false);
    connect(drawn, &QChart::plotAreaChanged, this, &PointChart::placeBarMarks);
}

void PointChart::draw(const QList<ChartPoint>& points, bool asBars)
{
    QChart* drawn = chart();
    qDeleteAll(barMarks);
    barMarks.clear();
    barSeries = nullptr;
    drawn->removeAllSeries();
    for (QAbstractAxis* axis : drawn->axes()) {
        drawn->removeAxis(axis); // hands the axis back to us
        delete axis;
    }
    drawnPoints = points;
    if (asBars)
        drawBars();
    else
        drawPie();
}

void PointChart::drawPie()
{
    auto* series = new QPieSeries;
    series->setPieSize(0.6); // leaves room for the marks around the pie
    for (const ChartPoint& point : drawnPoints) {
        QPieSlice* slice = series->append(plain(MarkText(point)), std::abs(point.value));
        slice->setColor(pointColour(series->count() - 1));
        slice->setLabelVisible(true);
    }
    chart()->addSeries(series);
    const QList<QLegendMarker*> markers = chart()->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < drawnPoints.size(); ++i)
        markers[i]->setLabel(plain(LegendText(drawnPoints[i], drawnPoints)));
}

void PointChart::drawBars()
{
    // One set per point, each standing only in its own category: every bar
    // gets its own colour and legend entry, its label under it.
    auto* series = new QStackedBarSeries;
    QStringList labels;
    double highest = 0;
    for (qsizetype i = 0; i < drawnPoints.size(); ++i) {
        auto* set = new QBarSet(plain(LegendText(drawnPoints[i], drawnPoints)));
        set->setColor(pointColour(i));
        for (qsizetype j = 0; j < drawnPoints.size(); ++j)
            *set << (i == j ? std::abs(drawnPoints[i].value) : 0);
        series->append(set);
        labels << plain(drawnPoints[i].label);
        highest = std::max(highest, std::abs(drawnPoints[i].value));
    }
    QChart* drawn = chart();
    drawn->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLineVisible(false);
    categories->setGridLineVisible(false);
    drawn->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setRange(0, highest > 0 ? highest * 1.12 : 1); // room above the highest bar for its mark
    values->setVisible(false);
    drawn->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    barSeries = series;
    // The bar's own value labels cannot carry a sign its height does not
    // have; each bar gets its mark, the whole signed amount, placed over it.
    for (const ChartPoint& point : std::as_const(drawnPoints)) {
        auto* mark = new QGraphicsTextItem(drawn);
        mark->setPlainText(AmountToText(point.value));
        mark->setZValue(10);
        barMarks.append(mark);
    }
    placeBarMarks();
}

void PointChart::placeBarMarks()
{
    for (qsizetype i = 0; i < barMarks.size() && i < drawnPoints.size(); ++i) {
        const QPointF top =
            chart()->mapToPosition(QPointF(double(i), std::abs(drawnPoints[i].value)), barSeries);
        const QRectF box = barMarks[i]->boundingRect();
        barMarks[i]->setPos(top.x() - box.width() / 2, top.y() - box.height());
    }
}

void SaveChartPicture(QWidget* chart, const QString& pictureName, const QString& caption)
{
    const QImage image = pictureOnWhite(chart);
    QString path = QDir::current().filePath(pictureName);
    QString error;
    if (!SaveBitmap(image, path, &error)) {
        // The folder the program runs in may be read-only; let the operator
        // pick another place rather than lose the picture.
        path = fileDialogs().saveFileName(caption, QDir::home().filePath(pictureName), u"位图文件 (*.bmp)"_s);
        if (path.isEmpty())
            return;
        if (!SaveBitmap(image, path, &error)) {
            messages().information(u"图片保存失败"_s);
            return;
        }
    }
    fileOpener().open(path);
}

} // namespace gw
