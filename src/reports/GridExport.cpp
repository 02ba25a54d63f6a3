#include "GridExport.h"

#include "DataGrid.h"
#include "DateText.h"
#include "FileDialogs.h"
#include "Messages.h"

#include <QApplication>
#include <QDir>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

QVariant exportValue(const QVariant& value, GridColumn::Format format)
{
    if (value.isNull())
        return {};
    switch (format) {
    case GridColumn::Format::DateTime: {
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return value;
        const QDateTime moment = fromDbValue(value);
        if (moment.isValid())
            return moment;
        // A placeholder text stands where the list has no time.
        return value.toString().isEmpty() ? QVariant() : QVariant(value.toString());
    }
    case GridColumn::Format::Money:
    case GridColumn::Format::Amount:
        return value.toDouble();
    case GridColumn::Format::Integer:
        return value.toLongLong();
    case GridColumn::Format::Text:
        break;
    }
    // A text column may show a key the query gives as a number (the record
    // and room numbers of the operating report): it stays a number, as in the
    // lists that declare such columns Integer. Stored text stays text.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value;
    default:
        return value.toString();
    }
}

} // namespace

ExportTable GridExportTable(DataGrid& grid)
{
    RecordTableModel* model = grid.model();
    // One row past the limit is enough to refuse a list too long for a sheet;
    // the rest of such a list is never read.
    model->fetchUpTo(ExportRowLimit() + 1);
    QList<int> visible;
    ExportTable table;
    for (int c = 0; c < model->columns().size(); ++c) {
        if (grid.view()->isColumnHidden(c))
            continue;
        visible.append(c);
        table.titles.append(model->columns()[c].title);
    }
    table.rows.reserve(model->rows().size());
    for (const QVariantMap& record : model->rows()) {
        QVariantList row;
        row.reserve(visible.size());
        for (int c : visible) {
            const GridColumn& column = model->columns()[c];
            row.append(exportValue(record.value(column.field), column.format));
        }
        table.rows.append(std::move(row));
    }
    return table;
}

void ExportGridToExcel(DataGrid& grid, const QString& listName, bool listOpen)
{
    if (!listOpen)
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const ExportTable table = GridExportTable(grid);
    ExportResult result = ExportTableToExcel(table, listName);
    QApplication::restoreOverrideCursor();
    if (result.status == ExportStatus::FolderUnwritable) {
        // The folder beside the program may be read-only; let the operator
        // pick another place rather than lose the export. Cancelled: nothing.
        const QString path = fileDialogs().saveFileName(
            u"导出Excel"_s, QDir::home().filePath(ExportFileName(listName)), u"Excel 工作簿 (*.xlsx)"_s);
        if (path.isEmpty())
            return;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        result = ExportTableToExcelFile(table, path);
        QApplication::restoreOverrideCursor();
    }
    const QString message = ExportResultMessage(result);
    if (!message.isEmpty())
        messages().information(message);
}

} // namespace gw
