// Times the operating report on a large database: its first showing (every
// bill, bill by bill) and the year's figures per room, beside the floor: the
// same SQL run bare through sqlite3. Usage: operating_report_benchmark LARGE_DB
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
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int runs = 9;

double medianMs(const std::function<void()>& operation)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        operation();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs a statement bare and reads every column of up to `limit` rows.
double rawQuery(sqlite3* db, const gw::SqlText& sql, int limit)
{
    std::vector<QByteArray> texts;
    for (const QVariant& value : sql.values)
        texts.push_back(value.toString().toUtf8());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.text.toUtf8().constData(), -1, &s, nullptr);
    int i = 1;
    for (const QByteArray& t : texts)
        sqlite3_bind_text(s, i++, t.constData(), -1, SQLITE_STATIC);
    double sink = 0;
    for (int row = 0; row < limit && sqlite3_step(s) == SQLITE_ROW; ++row) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sink += sqlite3_column_type(s, c) == SQLITE_TEXT ? sqlite3_column_bytes(s, c)
                                                             : sqlite3_column_double(s, c);
    }
    sqlite3_finalize(s);
    return sink;
}

// The aggregate the record view's footers come from.
gw::SqlText totalsSql(const gw::SqlText& filter)
{
    return gw::SqlText(u"Select Count(*), Round(Sum(BillRoomCost), 2), Round(Sum(BillOtherCost), 2),"
                       " Round(Sum(BillTotalCost), 2) From Bill Where (BillIndex > 1)"_s) +
           filter;
}

void line(const char* what, double ms, double floor, double aim)
{
    std::printf("%-40s %9.2f ms   floor %8.2f ms   ratio %5.1f", what, ms, floor, ms / floor);
    if (aim > 0)
        std::printf("   aim %6.0f ms", aim);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    gw::pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: operating_report_benchmark LARGE_DB\n");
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
    newest.finish();
    gw::initProgramGlobals(dir.path(), today);
    const gw::SqlText year = gw::CurrentYearFilter();

    gw::TFormBillReport form;
    // The first showing: every bill, bill by bill, with its footers.
    form.BillFilter = {};
    const double firstShowing = medianMs([&] { form.LoadOperatingReport(); });
    const QString allCount = form.billGrid->footer(3);
    const gw::SqlText month = gw::CurrentMonthFilter();
    form.BillFilter = month;
    const double monthRecords = medianMs([&] { form.LoadOperatingReport(); });
    form.byRoomButton->setChecked(true);
    form.BillFilter = year;
    const double yearByRoom = medianMs([&] { form.LoadOperatingReport(); });
    form.BillFilter = {};
    const double allByRoom = medianMs([&] { form.LoadOperatingReport(); });
    gw::Database::close();

    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const double firstFloor = medianMs([&] {
        rawQuery(raw, gw::OperatingBillsSql({}), 200);
        rawQuery(raw, totalsSql({}), 1);
    });
    const double monthFloor = medianMs([&] {
        rawQuery(raw, gw::OperatingBillsSql(month), 200);
        rawQuery(raw, totalsSql(month), 1);
    });
    const double yearFloor = medianMs([&] { rawQuery(raw, gw::OperatingRoomsSql(year), 1 << 30); });
    const double allRoomFloor = medianMs([&] { rawQuery(raw, gw::OperatingRoomsSql({}), 1 << 30); });
    sqlite3_close(raw);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("medians of %d runs; year %d; all bills: %s\n", runs, today.year(), qPrintable(allCount));
    line("operating report, first showing (all)", firstShowing, firstFloor, 300);
    line("operating report, one month (records)", monthRecords, monthFloor, 100);
    line("operating report by room, one year", yearByRoom, yearFloor, 500);
    line("operating report by room, all bills", allByRoom, allRoomFloor, 0);
    std::printf("peak resident memory %.1f MB (aim 150 MB)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
