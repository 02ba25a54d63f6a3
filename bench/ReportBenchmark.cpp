// Times the report window's bill page and the month's export on a large
// database, beside the floor: the same SQL run bare through sqlite3.
// Usage: report_benchmark LARGE_DB
#include "BenchSupport.h"
#include "DataGrid.h"
#include "Database.h"
#include "DateText.h"
#include "FileOpener.h"
#include "Globals.h"
#include "GridExport.h"
#include "LocalTimeZone.h"
#include "ReportForm.h"
#include "ReportLists.h"
#include "SearchFilters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace gw::bench;

namespace {

// Opens nothing: the benchmark times the workbook, not a spreadsheet program.
class NoOpener final : public gw::FileOpener {
public:
    bool open(const QString&) override { return true; }
};

// The export's floor: the list's rows read bare and written bare into a workbook.
void rawWorkbook(sqlite3* db, const gw::SqlText& sql, const std::vector<QByteArray>& values, const char* path)
{
    // Every value is bound as text at positions 1, 2 and so on, in order. SQLITE_STATIC means
    // sqlite3 keeps pointers into the caller's byte arrays, which outlive the statement because
    // they live until the call returns.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.text.toUtf8().constData(), -1, &s, nullptr);
    int i = 1;
    for (const QByteArray& t : values)
        sqlite3_bind_text(s, i++, t.constData(), -1, SQLITE_STATIC);
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter flushes each row as it goes, so rows have to be
    // written in increasing order; the loop's ascending row counter keeps that order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path, &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // One string cell is written at the top, and the data rows start at row 3, the sheet's fourth
    // row.
    worksheet_write_string(sheet, 0, 0, "date", nullptr);
    lxw_row_t row = 3;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // Text columns are written as strings; every other column goes through
            // sqlite3_column_double, which gives 0.0 for NULL and converts integers.
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                worksheet_write_string(sheet, row, lxw_col_t(c),
                                       reinterpret_cast<const char*>(sqlite3_column_text(s, c)), nullptr);
            else
                worksheet_write_number(sheet, row, lxw_col_t(c), sqlite3_column_double(s, c), nullptr);
        }
        ++row;
    }
    sqlite3_finalize(s);
    // workbook_close writes the file and frees the workbook; the statement has already been
    // finalized.
    workbook_close(book);
}

// Turns the SqlText's bound values into UTF-8 in their order, ready for rawWorkbook to bind. Each
// value goes through toString, whatever its type.
std::vector<QByteArray> texts(const gw::SqlText& sql)
{
    std::vector<QByteArray> values;
    for (const QVariant& value : sql.values)
        values.push_back(value.toString().toUtf8());
    return values;
}

} // namespace

int main(int argc, char** argv)
{
    gw::pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A wrong argument count exits with 2 before the database is touched.
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_benchmark LARGE_DB\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    QString error;
    if (!gw::Database::open(path, &error))
        qFatal("%s", qPrintable(error));
    // The month of the newest bill stands for "this month".
    QSqlQuery newest(gw::Database::connection());
    newest.exec(u"Select Max(BillBeginTime) From Bill"_s);
    newest.next();
    const QDate today = gw::fromDbValue(newest.value(0)).date();
    gw::initProgramGlobals(dir.path(), today);
    NoOpener opener;
    // The opener lives on main's stack, so it stays installed through every export below.
    gw::installFileOpener(&opener);

    gw::TFormReport form;
    const gw::SqlText month = gw::CurrentMonthFilter();
    form.BillFilter = month;
    // The month page is timed first, then the unfiltered page.
    const double monthPage = medianMs([&] { form.LoadBillList(); });
    form.BillFilter = {};
    const double allPage = medianMs([&] { form.LoadBillList(); });
    // The month is loaded once more, outside the timing, so that footer 0 counts the month's rows.
    form.BillFilter = month;
    form.LoadBillList();
    // The footer's first space-separated word is read as a number; a footer beginning "345 " gives
    // 345, and one whose first word is not a number gives 0.
    const int monthRows = form.DBGridEh2->footer(0).split(u' ').first().toInt();
    // Each run reloads the list before exporting, so the export time includes a fresh month load.
    const double monthExport = medianMs([&] {
        form.LoadBillList();
        gw::ExportGridToExcel(*form.DBGridEh2, u"帐单列表"_s);
    });
    gw::Database::close();

    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // A page's floor is the bill list, sorted by record and ascending, plus the single totals row,
    // both run under the same filter.
    const auto pageFloor = [raw](const gw::SqlText& filter, int limit) {
        const gw::SqlText list = gw::BillListSql(filter, u"按记录排序"_s, u"按升序排列"_s);
        const gw::SqlText totals = gw::BillTotalsSql(filter);
        rawQuery(raw, list, limit);
        rawQuery(raw, totals, 1);
    };
    const double monthFloor = medianMs([&] { pageFloor(month, 200); });
    const double allFloor = medianMs([&] { pageFloor({}, 200); });
    // With the limit at 1 << 30 the whole month's list is read, the rows an export has to cover.
    const double exportFloor = medianMs([&] { pageFloor(month, 1 << 30); });
    const QByteArray workbook = dir.filePath(u"floor.xlsx"_s).toUtf8();
    // Each run rebuilds the SqlText and writes the workbook again to the same file, overwriting
    // it.
    const double exportWriteFloor = medianMs([&] {
        const gw::SqlText list = gw::BillListSql(month, u"按记录排序"_s, u"按升序排列"_s);
        rawWorkbook(raw, list, texts(list), workbook.constData());
    });
    sqlite3_close(raw);

    std::printf("medians of %d runs; month %s with %d bills\n", medianRuns,
                qPrintable(today.toString(u"yyyy-MM"_s)), monthRows);
    printLine("bill page, one month", monthPage, monthFloor, 100);
    printLine("bill page, all bills (first screen)", allPage, allFloor, 300);
    printLine("export of the month's bills", monthExport, exportFloor, 1000);
    // The same export median is set against a second floor that also writes the workbook.
    printLine("  beside a bare workbook write", monthExport, exportWriteFloor, 1000);
    std::printf("peak resident memory %.1f MB (aim 150 MB)\n", gw::bench::peakMemoryMb());
    return 0;
}
