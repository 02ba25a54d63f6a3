#pragma once

#include "ExcelExport.h"

namespace gw {

class DataGrid;

// What the grid shows in its visible columns, every row of its list (rows
// still waiting to be fetched are fetched, but no more than one past the
// sheet's limit), each value typed by its column.
ExportTable GridExportTable(DataGrid& grid);

// Exports the grid's list to a new workbook and opens it; when the export
// folder cannot be written, asks where to save it instead (cancelled: nothing
// is written or shown); tells the operator when writing fails. A list that is not open writes nothing and says nothing.
void ExportGridToExcel(DataGrid& grid, const QString& listName, bool listOpen = true);

} // namespace gw
