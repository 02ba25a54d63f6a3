/*
 * Analyses the custom report's records: a dialog with a chart tab and a grid tab, plus a bottom
 * row for choosing the dimension and the kind. Analyse loads the groups with LoadAnalysisGroups,
 * using the book filter, ReportFilter and the chosen kind, and keeps them in listedGroups. The
 * chart, the grid footers, printing and groups() all read that one list, so they always agree with
 * what was last loaded. Analyse runs when the window is shown, except on a show IsRestoredShow
 * reports, and on any change of the three combos while the window is visible.
 */
#include "CakeForm.h"

#include "Clock.h"
#include "DataGrid.h"
#include "Globals.h"
#include "Messages.h"
#include "PdfRenderer.h"
#include "PointChart.h"
#include "PrintPreview.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormCake::TFormCake(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormCake"_s);
    setWindowTitle(u"报表数据分析"_s);

    pages = new QTabWidget(this);
    pages->setObjectName(u"PageControl1"_s);
    // The tabs must be built first: buildChartPage creates chartTypeChoice and saveButton, and the
    // connections below would otherwise use uninitialised pointers.
    pages->addTab(buildChartPage(), u"用图形显示"_s);
    pages->addTab(buildGridPage(), u"用列表显示"_s);

    dimensionIcon = new QLabel(this);
    dimensionIcon->setObjectName(u"Image1"_s);
    // The dimension icon is scaled into a fixed 32 by 32 label, whatever the picture's own size.
    dimensionIcon->setFixedSize(32, 32);
    dimensionIcon->setScaledContents(true);
    dimensionChoice = new QComboBox(this);
    dimensionChoice->setObjectName(u"ComboBox1"_s);
    dimensionChoice->addItems(AnalysisDimensionChoices());
    kindChoice = new QComboBox(this);
    kindChoice->setObjectName(u"ComboBox3"_s);
    kindChoice->addItems(AnalysisKindChoices());
    closeButton = new QPushButton(u"退出"_s, this);
    closeButton->setObjectName(u"SpeedButton3"_s);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dimensionIcon);
    bottom->addWidget(dimensionChoice);
    bottom->addSpacing(12);
    bottom->addWidget(kindChoice);
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);
    resize(900, 640);

    // A choice made before the window shows is read by the showing itself.
    for (QComboBox* choice : {dimensionChoice, kindChoice, chartTypeChoice})
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            if (isVisible())
                Analyse();
        });
    connect(saveButton, &QPushButton::clicked, this, &TFormCake::ActionToBmpExecute);
    connect(printButton, &QPushButton::clicked, this, &TFormCake::ActionPrintExecute);
    // Closing rejects the dialog. Nothing needs saving, since the form only reads.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TFormCake::buildChartPage()
{
    // Created without a parent; addTab reparents the page into the tab widget.
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet1"_s);
    chart = new PointChart(page);
    chart->setObjectName(u"Chart1"_s);
    chartTypeChoice = new QComboBox(page);
    chartTypeChoice->setObjectName(u"ComboBox2"_s);
    // Index 1 means bars, which is how Analyse chooses the drawing style.
    chartTypeChoice->addItems({u"饼型图"_s, u"条型图"_s});
    saveButton = new QPushButton(u"存成图片"_s, page);
    saveButton->setObjectName(u"ActionToBmp"_s);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(chartTypeChoice);
    row->addWidget(saveButton);
    auto* column = new QVBoxLayout(page);
    column->addWidget(chart, 1);
    column->addLayout(row);
    return page;
}

QWidget* TFormCake::buildGridPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    auto* caption = new QLabel(u"分项统计"_s, page);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    grid = new DataGrid({{u"DataFieldName"_s, u"参数名称"_s, 220},
                         {u"MoneyIn"_s, u"收入金额"_s, 120, GridColumn::Format::Money},
                         {u"MoneyOut"_s, u"支出金额"_s, 120, GridColumn::Format::Money},
                         {u"MoneySum"_s, u"合计金额"_s, 150, GridColumn::Format::Money}},
                        page);
    grid->setObjectName(u"DBGridEh1"_s);
    printButton = new QPushButton(u"报表打印"_s, page);
    printButton->setObjectName(u"ActionPrint"_s);
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addStretch(1);
    row->addWidget(printButton);
    auto* column = new QVBoxLayout(page);
    column->addLayout(row);
    column->addWidget(grid, 1);
    return page;
}

void TFormCake::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show IsRestoredShow reports keeps what is already listed and skips the database read.
    if (IsRestoredShow(event))
        return;
    Analyse();
}

void TFormCake::Analyse()
{
    // The dimension is found from the combo's text, not its index, so the items must stay the
    // texts AnalysisDimensionChoices gives.
    const AnalysisDimension dimension = AnalysisDimensionFromText(dimensionChoice->currentText());
    const AnalysisDimensionInfo& info = DimensionInfo(dimension);
    dimensionIcon->setPixmap(QPixmap(globals().AppDir + info.icon));
    QString error;
    const std::optional<QList<AnalysisGroup>> loaded = LoadAnalysisGroups(
        {dimension, globals().AccountBookFilter, ReportFilter, kindChoice->currentText()}, &error);
    // Both messages appear on one failure; the text left in error is not shown.
    if (!loaded) {
        // The chart and the grid read the same groups; both stay empty and
        // both say so, each with its own message.
        messages().information(info.failure);
        messages().information(u"数据库打开失败"_s);
    }
    // A failed load leaves an empty list rather than the previous groups, so chart, grid and print
    // all clear together.
    listedGroups = loaded.value_or(QList<AnalysisGroup>{});
    // true draws bars, false a pie.
    chart->draw(AnalysisPoints(listedGroups), chartTypeChoice->currentIndex() == 1);
    fillGrid();
}

void TFormCake::fillGrid()
{
    QList<QVariantMap> rows;
    for (const AnalysisGroup& group : std::as_const(listedGroups))
        rows.append(GroupRow(group));
    grid->setRows(rows);
    // Footers are totals of the listed groups: the group count in the first column, income in
    // blue, expense in red, and the net sum.
    const AnalysisTotals totals = TotalsOf(listedGroups);
    grid->setFooter(0, GroupCountText(totals.count));
    grid->setFooter(1, FenText(totals.inFen), Qt::blue);
    grid->setFooter(2, FenText(totals.outFen), Qt::red);
    grid->setFooter(3, FenText(totals.sumFen));
}

void TFormCake::ActionToBmpExecute()
{
    // Cake.bmp is passed as the suggested file name.
    SaveChartPicture(chart, u"Cake.bmp"_s, u"存成图片"_s);
}

void TFormCake::ActionPrintExecute()
{
    // Prints listedGroups with the current combo texts and the time now, so the printout matches
    // the grid as last loaded even if a combo has changed since.
    PreviewTemplate(QString::fromUtf16(AnalysisTemplate),
                    AnalysisPrintData(listedGroups, dimensionChoice->currentText(), kindChoice->currentText(),
                                      Clock::now()),
                    PaperSize{}, u"报表数据分析"_s);
}

} // namespace gw
