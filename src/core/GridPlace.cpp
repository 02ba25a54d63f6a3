/*
 * Records a grid's place and puts it back after a reload. Rows are fetched back to the old count,
 * the row whose key compares equal is selected, and then the old scroll value is set.
 */
#include "GridPlace.h"

#include "DataGrid.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

namespace gw {

namespace {

// Without the key field the whole row map is the key, so a match needs every value equal.
QVariant rowKey(const QVariantMap& row, const QString& keyField)
{
    if (!keyField.isEmpty() && row.contains(keyField))
        return row.value(keyField);
    return row;
}

} // namespace

GridPlace GridPlace::of(const DataGrid& grid, const QString& keyField)
{
    GridPlace place;
    place.keyField = keyField;
    place.fetched = grid.model()->rowCount();
    place.scroll = grid.view()->verticalScrollBar()->value();
    if (const QVariantMap* row = grid.currentRow()) {
        place.selected = true;
        place.key = rowKey(*row, keyField);
    }
    return place;
}

void GridPlace::restore(DataGrid& grid) const
{
    RecordTableModel* model = grid.model();
    // Stops when fetchMore adds nothing, so a model that claims more rows but yields none cannot
    // loop forever.
    while (model->rowCount() < fetched && model->canFetchMore({})) {
        const int before = model->rowCount();
        model->fetchMore({});
        if (model->rowCount() == before)
            break;
    }
    grid.view()->clearSelection();
    if (selected) {
        const QList<QVariantMap>& rows = model->rows();
        for (int row = 0; row < rows.size(); ++row) {
            if (rowKey(rows[row], keyField) == key) {
                grid.selectRow(row);
                break;
            }
        }
    }
    // Set after the rows are fetched back, so the scroll range can reach the old value.
    grid.view()->verticalScrollBar()->setValue(scroll);
}

} // namespace gw
