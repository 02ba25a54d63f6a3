#include "ChartWindow.h"

#include "FileDialogs.h"
#include "FileOpener.h"
#include "Messages.h"
#include "PictureFile.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Neighbouring points get clearly different colours, however many there are.
QColor pointColour(qsizetype index)
{
    const int hue = int((index * 137) % 360); // golden-angle steps around the wheel
    return QColor::fromHsv(hue, index % 2 ? 150 : 210, index % 3 == 2 ? 170 : 230);
}

// The chart draws its marks, axis labels and legend entries as rich text; room
// and item names are the operator's own and are shown character for character.
QString plain(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

ChartWindow::ChartWindow(const QString& pictureName, QWidget* parent) : QDialog(parent), picture(pictureName)
{
    auto* chart = new QChart;
    chart->setTitle(u"图形数据分析"_s);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(8);
    chart->legend()->setFont(legendFont);
    chartView = new QChartView(chart, this);
    chartView->setObjectName(u"Chart1"_s);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setInteractive(false);

    displayChoice = new QComboBox(this);
    displayChoice->setObjectName(u"ComboBox1"_s);
    displayChoice->addItems({u"饼型图"_s, u"条型图"_s});
    saveButton = new QPushButton(u"存为图片"_s, this);
    saveButton->setObjectName(u"SpeedButton1"_s);
    saveButton->setMinimumHeight(60);
    closeButton = new QPushButton(u"退出"_s, this);
    closeButton->setObjectName(u"SpeedButton2"_s);

    auto* chartBox = new QGroupBox(this);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->addWidget(chartView);
    choiceRow = new QVBoxLayout;
    auto* side = new QVBoxLayout;
    side->addLayout(choiceRow);
    side->addWidget(new QLabel(u"显示方式："_s, this));
    side->addWidget(displayChoice);
    side->addSpacing(12);
    side->addWidget(saveButton);
    side->addStretch();
    side->addWidget(closeButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(chartBox, 1);
    layout->addLayout(side);
    resize(920, 640);

    connect(displayChoice, &QComboBox::currentIndexChanged, this, &ChartWindow::Redraw);
    connect(saveButton, &QPushButton::clicked, this, &ChartWindow::ActionToBmpExecute);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ChartWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Redraw();
}

bool ChartWindow::drawnAsBars() const
{
    return displayChoice->currentIndex() == 1;
}

void ChartWindow::Redraw()
{
    // Every drawing reads the database again, so a switch of the display shows
    // what is stored now.
    QList<ChartPoint> points;
    if (!loadPoints(&points))
        points.clear();
    draw(points);
}

void ChartWindow::draw(const QList<ChartPoint>& points)
{
    QChart* chart = chartView->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis); // hands the axis back to us
        delete axis;
    }
    drawnPoints = points;
    if (drawnAsBars())
        drawBars(points);
    else
        drawPie(points);
}

void ChartWindow::drawPie(const QList<ChartPoint>& points)
{
    auto* series = new QPieSeries;
    series->setPieSize(0.6); // leaves room for the marks around the pie
    for (const ChartPoint& point : points) {
        QPieSlice* slice = series->append(plain(MarkText(point)), point.value);
        slice->setColor(pointColour(series->count() - 1));
        slice->setLabelVisible(true);
    }
    chartView->chart()->addSeries(series);
    const QList<QLegendMarker*> markers = chartView->chart()->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < points.size(); ++i)
        markers[i]->setLabel(plain(LegendText(points[i], points)));
}

void ChartWindow::drawBars(const QList<ChartPoint>& points)
{
    // One set per point, each standing only in its own category: every bar
    // gets its own colour and legend entry, and its mark shows its value over
    // the label under it.
    auto* series = new QStackedBarSeries;
    QStringList labels;
    for (qsizetype i = 0; i < points.size(); ++i) {
        auto* set = new QBarSet(plain(LegendText(points[i], points)));
        set->setColor(pointColour(i));
        for (qsizetype j = 0; j < points.size(); ++j)
            *set << (i == j ? points[i].value : 0);
        series->append(set);
        labels << plain(points[i].label);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(u"@value"_s);
    // Enough digits for a large total with its cents, as the pie's marks show it.
    series->setLabelsPrecision(15);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    QChart* chart = chartView->chart();
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLineVisible(false);
    categories->setGridLineVisible(false);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    // Room above the highest bar for its value.
    double lowest = 0;
    double highest = 0;
    for (const ChartPoint& point : points) {
        lowest = std::min(lowest, point.value);
        highest = std::max(highest, point.value);
    }
    auto* values = new QValueAxis;
    values->setRange(lowest * 1.12, highest > 0 ? highest * 1.12 : 1);
    values->setVisible(false);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
}

void ChartWindow::ActionToBmpExecute()
{
    const QImage image = chartView->grab().toImage();
    QString path = QDir::current().filePath(picture);
    QString error;
    if (!SaveBitmap(image, path, &error)) {
        // The folder the program runs in may be read-only; let the operator
        // pick another place rather than lose the picture.
        path =
            fileDialogs().saveFileName(u"存为图片"_s, QDir::home().filePath(picture), u"位图文件 (*.bmp)"_s);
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
