#include "ChartWindow.h"

#include "WindowRules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

// Holds what both chart windows share. A subclass supplies loadPoints and may add its own controls
// through choices(). Each fresh showing and each change of "显示方式" call Redraw, which reloads the
// points and draws them as a pie or as bars.
ChartWindow::ChartWindow(const QString& pictureName, QWidget* parent) : QDialog(parent), picture(pictureName)
{
    chartView = new PointChart(this);
    chartView->setObjectName(u"Chart1"_s);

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
    // This empty column sits above "显示方式", and subclasses fill it through choices().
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

    // Switching between pie and bars reloads the data as well as redrawing it.
    connect(displayChoice, &QComboBox::currentIndexChanged, this, &ChartWindow::Redraw);
    connect(saveButton, &QPushButton::clicked, this, &ChartWindow::ActionToBmpExecute);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ChartWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    // loadPoints is virtual, so it is first called here at showing time rather than from the
    // constructor.
    Redraw();
}

bool ChartWindow::drawnAsBars() const
{
    // Index 1 is "条型图", so the order of the addItems call decides this.
    return displayChoice->currentIndex() == 1;
}

void ChartWindow::Redraw()
{
    // Every drawing reads the database again, so a switch of the display shows
    // what is stored now.
    QList<ChartPoint> points;
    // A failed load has already shown its message. The chart is then drawn empty, so no old points
    // remain.
    if (!loadPoints(&points))
        points.clear();
    chartView->draw(points, drawnAsBars());
}

void ChartWindow::ActionToBmpExecute()
{
    // The file name is the one given to the constructor.
    SaveChartPicture(chartView, picture, u"存为图片"_s);
}

} // namespace gw
