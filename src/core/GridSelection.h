#pragma once

#include <QString>

#include <optional>

namespace gw {

class DataGrid;

// The key of the grid's selected row for an edit or a delete. With no row
// selected the operator is told to pick one first and nothing comes back.
std::optional<int> keyToEdit(const DataGrid& grid, const QString& keyColumn);
std::optional<int> keyToDelete(const DataGrid& grid, const QString& keyColumn);

} // namespace gw
