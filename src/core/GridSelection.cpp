/*
 * Gives the key of the grid's current row for an edit or a delete. When no row is current, the
 * operator is shown an information message asking to select a record first.
 */
#include "GridSelection.h"

#include "DataGrid.h"
#include "Messages.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

std::optional<int> selectedKey(const DataGrid& grid, const QString& keyColumn, const QString& missingText)
{
    const QVariantMap* row = grid.currentRow();
    if (!row) {
        messages().information(missingText);
        return std::nullopt;
    }
    // A missing or non-numeric key column reads as 0.
    return row->value(keyColumn).toInt();
}

} // namespace

std::optional<int> keyToEdit(const DataGrid& grid, const QString& keyColumn)
{
    return selectedKey(grid, keyColumn, u"请先选中需要修改的记录"_s);
}

std::optional<int> keyToDelete(const DataGrid& grid, const QString& keyColumn)
{
    return selectedKey(grid, keyColumn, u"请先选中需要删除的记录"_s);
}

} // namespace gw
