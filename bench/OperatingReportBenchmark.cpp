// Times the operating report on a large database: its first showing (every
// bill, bill by bill) and the year's figures per room, beside the floor: the
// same SQL run bare through sqlite3. Usage: operating_report_benchmark LARGE_DB
#include "BenchSupport.h"
#include "BillReportForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "LocalTimeZone.h"
#include "OperatingReport.h"
#include "ReportLists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace gw::bench;

namespace {

// The aggregate the record view's footers come from.
gw::SqlText totalsSql(const gw::SqlText& filter)
{
    // Counts the bills with BillIndex above 1 and sums their room, other and total costs, each
    // rounded to 2 places. The caller's filter is appended to this Where clause, so it must begin
    // with its own connective.
    return gw::SqlText(u"Select Count(*), Round(Sum(BillRoomCost), 2), Round(Sum(BillOtherCost), 2),"
                       " Round(Sum(BillTotalCost), 2) From Bill Where (BillIndex > 1)"_s) +
           filter;
}

} // namespace

int main(int argc, char** argv)
{
    gw::pinLocalTimeZone();
    // The platform is set before QApplication is constructed, because the application reads it
    // then; offscreen lets the form be built and loaded without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: operating_report_benchmark LARGE_DB\n");
        // A wrong argument count exits with 2 before the database is touched.
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    QString error;
    if (!gw::Database::open(path, &error))
        qFatal("%s", qPrintable(error));
    // The year of the newest bill stands for "this year".
    QSqlQuery newest(gw::Database::connection());
    newest.exec(u"Select Max(BillBeginTime) From Bill"_s);
    newest.next();
    const QDate today = gw::fromDbValue(newest.value(0)).date();
    // finish releases the result set, so this query holds nothing open on the connection while the
    // form runs its own queries.
    newest.finish();
    // The month and year filters below are taken only after this call, which is given the newest
    // bill's date as today.
    gw::initProgramGlobals(dir.path(), today);
    const gw::SqlText year = gw::CurrentYearFilter();

    gw::TFormBillReport form;
    // The first showing: every bill, bill by bill, with its footers.
    form.BillFilter = {};
    // medianMs runs the load medianRuns times, the count printed in the header, and returns the
    // median in milliseconds.
    const double firstShowing = medianMs([&] { form.LoadOperatingReport(); });
    // Read after the all-bills loads and printed in the header line.
    const QString allCount = form.billGrid->footer(3);
    const gw::SqlText month = gw::CurrentMonthFilter();
    form.BillFilter = month;
    const double monthRecords = medianMs([&] { form.LoadOperatingReport(); });
    // The button stays checked, so both loads after it run the per-room view: first filtered to
    // the year, then unfiltered.
    form.byRoomButton->setChecked(true);
    form.BillFilter = year;
    const double yearByRoom = medianMs([&] { form.LoadOperatingReport(); });
    form.BillFilter = {};
    const double allByRoom = medianMs([&] { form.LoadOperatingReport(); });
    // The program's connection is closed first; the floors then read the same file through a bare
    // read-only sqlite3 handle.
    gw::Database::close();

    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const double firstFloor = medianMs([&] {
        // The records floor is the bill list capped at 200 rows plus the single totals row, the
        // two queries the records view runs.
        rawQuery(raw, gw::OperatingBillsSql({}), 200);
        rawQuery(raw, totalsSql({}), 1);
    });
    const double monthFloor = medianMs([&] {
        rawQuery(raw, gw::OperatingBillsSql(month), 200);
        rawQuery(raw, totalsSql(month), 1);
    });
    // The limit 1 << 30 is 1,073,741,824 rows, so the per-room result is read to its end.
    const double yearFloor = medianMs([&] { rawQuery(raw, gw::OperatingRoomsSql(year), 1 << 30); });
    const double allRoomFloor = medianMs([&] { rawQuery(raw, gw::OperatingRoomsSql({}), 1 << 30); });
    sqlite3_close(raw);

    std::printf("medians of %d runs; year %d; all bills: %s\n", medianRuns, today.year(), qPrintable(allCount));
    // Each line puts the form's median beside the bare-SQL floor taken under the same filter.
    printLine("operating report, first showing (all)", firstShowing, firstFloor, 300);
    printLine("operating report, one month (records)", monthRecords, monthFloor, 100);
    printLine("operating report by room, one year", yearByRoom, yearFloor, 500);
    printLine("operating report by room, all bills", allByRoom, allRoomFloor, 0);
    std::printf("peak resident memory %.1f MB (aim 150 MB)\n", gw::bench::peakMemoryMb());
    return 0;
}
