/*
 * Builds the money grid on top of the generic data grid. A delegate set on the view reports the
 * painted width of each cell's text back to the grid and colours the sum column, and a click on a
 * column title widens that column to the width recorded so far. Column widths are read from the
 * options file under the grid's hint section and applied column by column. Recorded and applied
 * widths only grow, so a title click does nothing until cells of that column have been painted.
 */
#include "MoneyGrid.h"

#include "MoneyJournal.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Paints the cells: the sum column red below zero, and each text measured so
// that a title click can widen its column to the widest one seen.
class MoneyCellDelegate : public QStyledItemDelegate {
public:
    explicit MoneyCellDelegate(MoneyGrid* grid) : QStyledItemDelegate(grid), owner(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Every styled cell feeds its text width to the grid, not only sum cells, so this runs
        // before the sum-column check returns.
        owner->noteTextWidth(index.column(), option->fontMetrics.horizontalAdvance(option->text));
        if (index.column() != MoneyGrid::SumColumn)
            return;
        const QColor colour = owner->textColour(index);
        // Giving highlighted text the same colour keeps a selected negative sum red instead of the
        // selection's text colour.
        option->palette.setColor(QPalette::Text, colour);
        option->palette.setColor(QPalette::HighlightedText, colour);
    }

private:
    MoneyGrid* owner;
};

} // namespace

MoneyGrid::MoneyGrid(const QString& hint, QWidget* parent)
    : DataGrid(MoneyGridColumns(), parent), section(hint)
{
    setToolTip(hint);
    // Each column starts at zero, so fittedWidth gives 0 until a cell of it is painted.
    fitted.fill(0, int(MoneyGridColumns().size()));
    view()->setItemDelegate(new MoneyCellDelegate(this));
    view()->horizontalHeader()->setSectionsClickable(true);
    connect(view()->horizontalHeader(), &QHeaderView::sectionClicked, this, &MoneyGrid::widenToFit);
}

void MoneyGrid::applyColumnWidths()
{
    const QList<GridColumn>& columns = model()->columns();
    for (int i = 0; i < columns.size(); ++i)
        view()->setColumnWidth(i, MoneyColumnWidth(section, columns[i].field, columns[i].width));
}

QColor MoneyGrid::textColour(const QModelIndex& index) const
{
    // Other columns, and a row index past the loaded rows, give black.
    if (index.column() != SumColumn || index.row() >= model()->rows().size())
        return Qt::black;
    const double sum = model()->rows().at(index.row()).value(u"MoneySum"_s).toDouble();
    return IsRedMoneySum(sum) ? Qt::red : Qt::black;
}

void MoneyGrid::noteTextWidth(int column, int textWidth)
{
    // Stores the text width plus a 20-pixel margin, compared against the stored value: text 80
    // wide stores 100, a later 90 leaves 100, a later 101 stores 121.
    if (column >= 0 && column < fitted.size() && textWidth > fitted[column])
        fitted[column] = textWidth + 20;
}

void MoneyGrid::widenToFit(int column)
{
    // Never narrows, so a column dragged wider than its fitted width stays as it is.
    if (column >= 0 && column < fitted.size() && view()->columnWidth(column) < fitted[column])
        view()->setColumnWidth(column, fitted[column]);
}

} // namespace gw
