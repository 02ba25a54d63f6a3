#pragma once

#include "OperatingReport.h"
#include "SqlText.h"

#include <QString>

#include <optional>

namespace gw {

// The room list of the report window: every real room with the chosen state,
// in the chosen order. The time columns RoomBeginTimeStr and RoomEndTimeStr
// hold "-- -- --" for rooms that are neither occupied nor overtime.
// `stateChoice` and `orderChoice` are the texts of the window's combos.
SqlText RoomListSql(const SqlText& roomFilter, const QString& stateChoice, const QString& orderChoice);

// The bill list: the real bills that pass the filter, in the chosen order
// with BillIndex as the last key, so that rows with equal values keep one
// order from fetch to fetch.
SqlText BillListSql(const SqlText& billFilter, const QString& orderChoice, const QString& directionChoice);

// Count and total of the bills that pass the filter, for the list's footer;
// the total in whole fen, exact for any number of bills.
struct BillTotals {
    int count = 0;
    FenTotal totalFen = 0;
};
SqlText BillTotalsSql(const SqlText& billFilter);
// Runs BillTotalsSql; nothing with `error` set when the query fails.
std::optional<BillTotals> LoadBillTotals(const SqlText& billFilter, QString* error);

// The filter the bill list starts with: the bills of the start-up month.
SqlText CurrentMonthFilter();
SqlText CurrentYearFilter();
SqlText TodayFilter();
// Those ranges in words.
QString CurrentMonthWords();
QString CurrentYearWords();
QString TodayWords();

} // namespace gw
