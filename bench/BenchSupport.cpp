/*
 * Shared helpers for the read benchmarks: medianMs times an operation medianRuns times, rawQuery
 * runs one statement bare through sqlite3 as the floor, printLine prints a result beside its
 * floor, and peakMemoryMb reports the process's peak resident memory.
 */
#include "BenchSupport.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gw::bench {

double medianMs(const std::function<void()>& operation)
{
    std::vector<double> times;
    for (int i = 0; i < medianRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        operation();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With medianRuns at 9, index 4 of the sorted times is the fifth, the true middle; an even
    // count would take the upper of the two middle times.
    return times[times.size() / 2];
}

double rawQuery(sqlite3* db, const SqlText& sql, int limit)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.text.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql.text), sqlite3_errmsg(db));
    int i = 1;
    for (const QVariant& value : sql.values) {
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(s, i++, value.toLongLong());
        else
            sqlite3_bind_text(s, i++, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    // Summing text lengths and numeric values gives every column read a use, so the reads are not
    // skipped.
    double sink = 0;
    // Stops after limit rows or when sqlite3_step yields no more rows; the default limit of 1 <<
    // 30 reads everything.
    for (int row = 0; row < limit && sqlite3_step(s) == SQLITE_ROW; ++row) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sink += sqlite3_column_type(s, c) == SQLITE_TEXT ? sqlite3_column_bytes(s, c)
                                                             : sqlite3_column_double(s, c);
    }
    sqlite3_finalize(s);
    return sink;
}

void printLine(const char* what, double ms, double floor, double aim)
{
    std::printf("%-40s %9.2f ms   floor %8.2f ms   ratio %5.1f", what, ms, floor, ms / floor);
    if (aim > 0)
        std::printf("   aim %6.0f ms", aim);
    std::printf("\n");
}

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB.
    return usage.ru_maxrss / 1024.0;
}

} // namespace gw::bench
