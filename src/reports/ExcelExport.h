#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace gw {

// What a list shows, ready for a workbook: the titles of its visible columns
// and, per row, the values in those columns. A value's type decides its cell:
// texts become text cells, numbers number cells, dates and date-times the
// texts "yyyy.mm.dd" or "yyyy.mm.dd hh.nn.ss" (a date-time at midnight
// exactly counts as a date), an empty value an empty cell.
struct ExportTable {
    QStringList titles;
    QList<QVariantList> rows;
};

// The text a date or date-time value is written as; empty for anything else.
QString ExportDateText(const QVariant& value);

// Writes the workbook: the date line "日期:yyyy年mm月dd日" in A1, the titles
// in row 3, the rows from row 4, columns as wide as their longest text.
bool WriteWorkbook(const ExportTable& table, const QDate& today, const QString& path, QString* error);

// The most rows a list can have to fit on one sheet below the date line and
// the titles (a sheet holds 1,048,576 rows, data begins on row 4).
constexpr qsizetype ExportSheetRowLimit = 1048573;
// Tests lower the limit to try it without a million rows; 0 restores it.
void SetExportRowLimitForTests(qsizetype rows);
// The limit in force: ExportSheetRowLimit unless a test lowered it.
qsizetype ExportRowLimit();

// The export folder in DataDir: beside the program when portable, in the user's data folder when installed.
QString ExportFolder();

// FolderUnwritable: the export folder could not be made or written in, so
// nothing was saved; the caller may ask the operator for another place.
// WriteFailed: the workbook was begun but could not be written (a full disk);
// another place would not help. TooManyRows: refused before writing.
enum class ExportStatus { Opened, NoProgram, WriteFailed, FolderUnwritable, TooManyRows };
struct ExportResult {
    ExportStatus status = ExportStatus::WriteFailed;
    QString path; // the saved workbook; empty when nothing was saved
    QString error; // the system's reason for a failed write
};

// Saves the table as a new workbook in the export folder, named after the
// list and the moment, and opens it with the desktop's program for it. The
// file is written under a temporary name and renamed when it is complete.
ExportResult ExportTableToExcel(const ExportTable& table, const QString& listName);
// The same for a place the operator chose (".xlsx" added when the name lacks
// it); a file already there is replaced only by the complete workbook.
ExportResult ExportTableToExcelFile(const ExportTable& table, const QString& path);
// The name an export of the list gets now: the list's name and the moment.
QString ExportFileName(const QString& listName);

// The operator's text for a result; empty when the workbook was opened. A
// failed write names the system's reason on a second line.
QString ExportResultMessage(const ExportResult& result);

} // namespace gw
