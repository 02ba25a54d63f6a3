#pragma once

#include "SqlText.h"

#include <sqlite3.h>

#include <functional>

// What the read benchmarks share: a median of repeated runs, the floor (the
// same statement run bare through sqlite3), a printed line and peak memory.
namespace gw::bench {

inline constexpr int medianRuns = 9;

// The median of `medianRuns` runs of `operation`, in milliseconds.
double medianMs(const std::function<void()>& operation);

// Runs a statement bare and reads every column of up to `limit` rows; integer
// values bind as integers, everything else as text.
double rawQuery(sqlite3* db, const SqlText& sql, int limit = 1 << 30);

// "what  ms  floor  ratio  aim"; an aim of 0 prints none.
void printLine(const char* what, double ms, double floor, double aim);

// The process's peak resident memory so far, in MB.
double peakMemoryMb();

} // namespace gw::bench
