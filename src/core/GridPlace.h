#pragma once

#include <QString>
#include <QVariant>

namespace gw {

class DataGrid;

// Where the operator stands in a grid: the selected row, named by a key field,
// and how far the list is scrolled. Taken before a reload nobody asked for
// (another desk's change) and put back after it, so the reload does not move
// the cursor under the operator's hands.
class GridPlace {
public:
    // `keyField` names a row (a record's key); with it empty, or when the row
    // lacks it, the row is named by all its values.
    static GridPlace of(const DataGrid& grid, const QString& keyField);

    // Selects the row again when the reloaded list still holds it, else none,
    // and scrolls back. A long list is read on only as far as it was before.
    void restore(DataGrid& grid) const;

private:
    QString keyField;
    bool selected = false;
    QVariant key;
    int fetched = 0;
    int scroll = 0;
};

} // namespace gw
