#pragma once

#include "SqlText.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace gw {

// The operating report over one bill filter (conditions on Bill columns, each
// beginning with " And "): bill by bill, or one line per room.

// Every real bill that passes the filter, by BillIndex. The key is unique, so
// a list fetched in pieces neither skips nor repeats a row.
SqlText OperatingBillsSql(const SqlText& billFilter);

// Sums of bill amounts in whole fen: each bill counts with its amount rounded
// to the fen, and the sums are integers, so they stay exact for any number of
// bills of the largest amount (a double loses the fen above about 1e13 yuan).
using FenTotal = __int128;
// The sum as "1234.50", "-0.10", "0.00", exact at any size.
QString FenTotalText(FenTotal fen);
// The whole-fen value of a bill amount column, for a Sum in SQL.
QString BillFenOf(const QString& column);

// The count and the three sums of the bills that pass the filter; zeros for no
// bills.
struct OperatingTotals {
    int count = 0;
    FenTotal roomFen = 0;
    FenTotal otherFen = 0;
    FenTotal totalFen = 0;
};
std::optional<OperatingTotals> LoadOperatingTotals(const SqlText& billFilter, QString* error);

// One line per room (RoomIndex, RoomName, RoomType and the sums RoomCost,
// RoomCost2, RoomCost3 of rent, other consumption and total, with the same
// sums in whole fen as RoomCostFen, RoomCost2Fen, RoomCost3Fen), by RoomIndex.
// A room adds up the bills that carry its current name. Without a filter every
// room is listed, those without bills with zeros; with one, only rooms that
// have a matching bill. Bills of deleted rooms count in no line.
SqlText OperatingRoomsSql(const SqlText& billFilter);
bool LoadOperatingRooms(const SqlText& billFilter, QList<QVariantMap>* rows, QString* error);
// The footer of the room lines: their count and the sums of their sums.
OperatingTotals RoomLineTotals(const QList<QVariantMap>& rows);

// Every bill of the filter at once, for a printout.
bool LoadOperatingBills(const SqlText& billFilter, QList<QVariantMap>* rows, QString* error);

} // namespace gw
