/*
 * Wraps a read-only QTableView over a RecordTableModel, with a strip of footer labels kept under
 * their columns. Column widths go to the view at construction and on every column rebuild, and the
 * header's resize and geometry signals move the labels to match. Each way of loading rows selects
 * the first row when there is one. Hiding the grid releases the model's row source, so no
 * statement stays open.
 */
#include "DataGrid.h"

#include "Messages.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

DataGrid::DataGrid(QList<GridColumn> columns, QWidget* parent) : QWidget(parent)
{
    tableModel = new RecordTableModel(columns, this);
    table = new QTableView(this);
    table->setModel(tableModel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setDefaultSectionSize(22);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->setAlternatingRowColors(true);
    for (int i = 0; i < columns.size(); ++i)
        table->setColumnWidth(i, columns[i].width);

    footerRow = new QWidget(this);
    footerRow->setFixedHeight(22);
    footerRow->setAutoFillBackground(true);
    // The labels must exist before placeFooters runs at the end of the constructor, because it
    // positions them from the header's sections.
    buildFooters(int(columns.size()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table);
    layout->addWidget(footerRow);

    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::placeFooters);
    connect(table->horizontalHeader(), &QHeaderView::geometriesChanged, this, &DataGrid::placeFooters);
    connect(table, &QTableView::doubleClicked, this, &DataGrid::rowDoubleClicked);
    // Said as a list's first read says it; queued, as the view asks for rows
    // in the middle of its own work.
    connect(
        tableModel, &RecordTableModel::fetchFailed, this,
        [] { messages().information(u"数据库打开失败"_s); }, Qt::QueuedConnection);
    // Places the labels once now instead of waiting for a header signal.
    placeFooters();
}

void DataGrid::setRows(QList<QVariantMap> rows)
{
    tableModel->setRows(std::move(rows));
    if (tableModel->rowCount() > 0)
        table->selectRow(0);
}

void DataGrid::setRowSource(std::unique_ptr<RowSource> source)
{
    tableModel->setRowSource(std::move(source));
    if (tableModel->rowCount() > 0)
        table->selectRow(0);
    // Filled while off screen: no hide event will come to close the statement.
    if (!isVisible())
        tableModel->releaseSource();
}

void DataGrid::hideEvent(QHideEvent* event)
{
    tableModel->releaseSource();
    QWidget::hideEvent(event);
}

void DataGrid::setColumnsAndRows(QList<GridColumn> columns, QList<QVariantMap> rows)
{
    // The widths are read out first, because `columns` is moved into the model below.
    const QList<int> widths = [&columns] {
        QList<int> list;
        for (const GridColumn& column : columns)
            list << column.width;
        return list;
    }();
    tableModel->setColumnsAndRows(std::move(columns), std::move(rows));
    for (int i = 0; i < widths.size(); ++i)
        table->setColumnWidth(i, widths[i]);
    // The labels are rebuilt for the new column count, so any earlier footer text is gone.
    buildFooters(int(widths.size()));
    placeFooters();
    if (tableModel->rowCount() > 0)
        table->selectRow(0);
}

void DataGrid::buildFooters(int count)
{
    // The old labels are deleted outright, because their parent footerRow would otherwise keep
    // them alive.
    qDeleteAll(footers);
    footers.clear();
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(footerRow);
        label->setAlignment(Qt::AlignCenter);
        // A footer may carry a name from the rows: shown as typed.
        label->setTextFormat(Qt::PlainText);
        // A label added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        label->show();
        footers.append(label);
    }
}

const QVariantMap* DataGrid::currentRow() const
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return nullptr;
    // Under single selection the first selected row is the only one.
    return &tableModel->rows()[selected.first().row()];
}

void DataGrid::selectRow(int row)
{
    table->selectRow(row);
}

void DataGrid::setFooter(int column, const QString& text, const QColor& colour)
{
    // `column` must be below the label count of the last buildFooters call.
    footers[column]->setText(text);
    QPalette palette = footers[column]->palette();
    // The colour goes into the label's own palette as WindowText, the role a QLabel draws its text
    // in.
    palette.setColor(QPalette::WindowText, colour);
    footers[column]->setPalette(palette);
}

QString DataGrid::footer(int column) const
{
    return footers[column]->text();
}

void DataGrid::clearFooters()
{
    for (QLabel* label : footers)
        label->clear();
}

void DataGrid::placeFooters()
{
    const QHeaderView* header = table->horizontalHeader();
    // sectionViewportPosition is measured inside the viewport, so the frame width shifts each
    // label to line up with its header section. Sections scrolled out of view get positions
    // outside the strip.
    const int offset = table->frameWidth();
    for (int i = 0; i < footers.size(); ++i)
        footers[i]->setGeometry(offset + header->sectionViewportPosition(i), 0, header->sectionSize(i), 22);
}

} // namespace gw
