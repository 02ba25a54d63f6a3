#include "PointChart.h"

#include "Amounts.h"
#include "FileDialogs.h"
#include "FileOpener.h"
#include "Messages.h"
#include "PictureFile.h"
#include "PieMarkLayout.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QTextDocument>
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
    baseMargins = drawn->margins();
    setRenderHint(QPainter::Antialiasing);
    setInteractive(false);
    connect(drawn, &QChart::plotAreaChanged, this, &PointChart::placeMarks);
}

void PointChart::draw(const QList<ChartPoint>& points, bool asBars)
{
    QChart* drawn = chart();
    qDeleteAll(pointMarks);
    pointMarks.clear();
    qDeleteAll(barNames);
    barNames.clear();
    qDeleteAll(leaders);
    leaders.clear();
    barSeries = nullptr;
    pieSeries = nullptr;
    valueAxis = nullptr;
    drawn->removeAllSeries();
    for (QAbstractAxis* axis : drawn->axes()) {
        drawn->removeAxis(axis); // hands the axis back to us
        delete axis;
    }
    drawn->setMargins(baseMargins);
    drawn->legend()->attachToChart();
    drawnPoints = points;
    if (asBars)
        drawBars();
    else
        drawPie();
}

QGraphicsTextItem* PointChart::addText(const QString& text)
{
    auto* item = new QGraphicsTextItem(chart());
    item->document()->setDocumentMargin(2);
    item->setPlainText(text);
    item->setZValue(10);
    return item;
}

void PointChart::drawPie()
{
    auto* series = new QPieSeries;
    for (const ChartPoint& point : drawnPoints) {
        QPieSlice* slice = series->append(plain(MarkText(point)), std::abs(point.value));
        slice->setColor(pointColour(series->count() - 1));
        // The chart's own slice labels go where their slice points, one on
        // top of the other when slices are small; the marks are placed here.
        slice->setLabelVisible(false);
    }
    chart()->addSeries(series);
    const QList<QLegendMarker*> markers = chart()->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < drawnPoints.size(); ++i)
        markers[i]->setLabel(plain(LegendText(drawnPoints[i], drawnPoints)));
    pieSeries = series;
    for (const ChartPoint& point : std::as_const(drawnPoints)) {
        pointMarks.append(addText(MarkText(point)));
        auto* leader = new QGraphicsPathItem(chart());
        leader->setPen(QPen(QColor(90, 90, 90), 1));
        leader->setZValue(9);
        leaders.append(leader);
    }
    placeMarks();
}

void PointChart::drawBars()
{
    // One set per point, each standing only in its own category: every bar
    // gets its own colour and legend entry.
    auto* series = new QStackedBarSeries;
    double highest = 0;
    for (qsizetype i = 0; i < drawnPoints.size(); ++i) {
        auto* set = new QBarSet(plain(LegendText(drawnPoints[i], drawnPoints)));
        set->setColor(pointColour(i));
        for (qsizetype j = 0; j < drawnPoints.size(); ++j)
            *set << (i == j ? std::abs(drawnPoints[i].value) : 0);
        series->append(set);
        highest = std::max(highest, std::abs(drawnPoints[i].value));
    }
    QChart* drawn = chart();
    drawn->addSeries(series);
    drawn->legend()->detachFromChart();
    // The axes only map points to places; the names under the bars are our
    // own, as the axis would cut long ones to "…".
    auto* categories = new QBarCategoryAxis;
    for (qsizetype i = 0; i < drawnPoints.size(); ++i)
        categories->append(QString::number(i));
    categories->setVisible(false);
    drawn->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    valueAxis = new QValueAxis;
    valueAxis->setRange(0, highest > 0 ? highest * 1.12 : 1); // room above the highest bar for its mark
    valueAxis->setVisible(false);
    drawn->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    barSeries = series;
    // The bar's own value labels cannot carry a sign its height does not
    // have; each bar gets its mark, the whole signed amount, placed over it.
    for (const ChartPoint& point : std::as_const(drawnPoints)) {
        pointMarks.append(addText(AmountToText(point.value)));
        barNames.append(addText(point.label));
    }
    placeMarks();
}

void PointChart::placeMarks()
{
    if (pieSeries)
        placePieMarks();
    else if (barSeries)
        placeBarMarks();
}

namespace {

// Shows `full` in `item`, shortened to `width` with the whole text as its
// tooltip when it is wider.
void fitText(QGraphicsTextItem* item, const QString& full, double width)
{
    item->setPlainText(full);
    item->setToolTip(QString());
    if (item->boundingRect().width() <= width)
        return;
    const double margins = 2 * item->document()->documentMargin();
    item->setPlainText(QFontMetricsF(item->font()).elidedText(full, Qt::ElideRight, std::max(0.0, width - margins)));
    // A tooltip that looks like markup is rendered as markup: the name is data.
    item->setToolTip(Qt::convertFromPlainText(full, Qt::WhiteSpaceNoWrap));
}

} // namespace

void PointChart::placePieMarks()
{
    const QRectF area = chart()->plotArea();
    if (area.isEmpty() || pointMarks.isEmpty())
        return;
    // A mark may take what is left beside the smallest pie; wider ones are
    // shortened and name the whole text in their tooltip.
    const double shorter = std::min(area.width(), area.height());
    const double widestAllowed = area.width() / 2 - PieMarkGap - shorter * 0.1;
    double widest = 0;
    QList<PieMark> wanted;
    const QList<QPieSlice*> slices = pieSeries->slices();
    for (qsizetype i = 0; i < pointMarks.size() && i < slices.size(); ++i) {
        fitText(pointMarks[i], MarkText(drawnPoints[i]), widestAllowed);
        const QSizeF size = pointMarks[i]->boundingRect().size();
        widest = std::max(widest, size.width());
        wanted.append({slices[i]->startAngle() + slices[i]->angleSpan() / 2, size});
    }
    const double radius = PieRadiusFor(area, widest);
    pieSeries->setPieSize(radius / (shorter / 2));
    const QList<PieMarkPlace> places = PlacePieMarks({area.center(), radius, area}, wanted);
    for (qsizetype i = 0; i < places.size(); ++i) {
        const PieMarkPlace& place = places[i];
        pointMarks[i]->setVisible(place.shown);
        leaders[i]->setVisible(place.shown);
        if (!place.shown)
            continue;
        pointMarks[i]->setPos(place.box.topLeft());
        QPainterPath line;
        line.addPolygon(place.leader);
        leaders[i]->setPath(line);
    }
}

void PointChart::placeBarMarks()
{
    const QRectF plot = chart()->plotArea();
    const qsizetype count = std::min(pointMarks.size(), barNames.size());
    if (plot.isEmpty() || count == 0)
        return;
    const double slot = plot.width() / double(drawnPoints.size());

    // Names stand upright under the bars when one is wider than its bar's
    // room; one longer than a third of the chart's height is shortened.
    const double longest = chart()->size().height() * 0.3;
    bool upright = false;
    for (qsizetype i = 0; i < count; ++i) {
        barNames[i]->setPlainText(drawnPoints[i].label);
        upright = upright || barNames[i]->boundingRect().width() > slot;
    }
    double deepest = 0;
    for (qsizetype i = 0; i < count; ++i) {
        QGraphicsTextItem* name = barNames[i];
        fitText(name, drawnPoints[i].label, upright ? longest : slot);
        name->setRotation(upright ? -90 : 0);
        const QRectF box = name->boundingRect();
        const double middle = plot.left() + slot * (double(i) + 0.5);
        if (upright)
            name->setPos(middle - box.height() / 2, plot.bottom() + 2 + box.width());
        else
            name->setPos(middle - box.width() / 2, plot.bottom() + 2);
        deepest = std::max(deepest, upright ? box.width() : box.height());
    }
    // The names take room at the foot of the bars only: the legend, laid
    // out here rather than by the chart, keeps the whole height beside them.
    QLegend* legend = chart()->legend();
    const QSizeF legendSize = legend->effectiveSizeHint(Qt::PreferredSize);
    const double legendLeft = chart()->size().width() - baseMargins.right() - legendSize.width();
    legend->setGeometry(QRectF(legendLeft, plot.top(), legendSize.width(),
                               chart()->size().height() - baseMargins.bottom() - plot.top()));
    legend->update();
    QMargins margins = baseMargins;
    margins.setRight(baseMargins.right() + int(std::ceil(legendSize.width())) + 8);
    margins.setBottom(std::max(baseMargins.bottom(), int(std::ceil(deepest)) + 4));
    if (chart()->margins() != margins)
        chart()->setMargins(margins); // lays the chart out again, and this runs again

    // Values stand upright too when one is wider than its bar; the value
    // axis then reaches high enough for the tallest bar's mark to fit.
    bool uprightValues = false;
    for (qsizetype i = 0; i < count; ++i)
        uprightValues = uprightValues || pointMarks[i]->boundingRect().width() > slot;
    double highest = 0;
    for (const ChartPoint& point : std::as_const(drawnPoints))
        highest = std::max(highest, std::abs(point.value));
    double top = highest > 0 ? highest * 1.12 : 1;
    for (qsizetype i = 0; i < count; ++i) {
        const QRectF box = pointMarks[i]->boundingRect();
        const double extent = (uprightValues ? box.width() : box.height()) + 2;
        const double room = std::max(plot.height() - extent, plot.height() / 4);
        top = std::max(top, std::abs(drawnPoints[i].value) * plot.height() / room);
    }
    if (top != valueAxis->max())
        valueAxis->setMax(top);
    for (qsizetype i = 0; i < count; ++i) {
        QGraphicsTextItem* mark = pointMarks[i];
        mark->setRotation(uprightValues ? -90 : 0);
        const QPointF foot = chart()->mapToPosition(QPointF(double(i), std::abs(drawnPoints[i].value)), barSeries);
        const QRectF box = mark->boundingRect();
        if (uprightValues)
            mark->setPos(foot.x() - box.height() / 2, foot.y());
        else
            mark->setPos(foot.x() - box.width() / 2, foot.y() - box.height());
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
