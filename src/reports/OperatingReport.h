#pragma once

#include "SqlText.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace gw {

// The operating report over one bill filter (conditions on Bill columns, each
// beginning with " And "): bill by bill, or one line per room.

// Every real bill that passes the filter, by BillIndex. The key is unique, so
// a list fetched in pieces neither skips nor repeats a row.
SqlText OperatingBillsSql(const SqlText& billFilter);

// The count and the three sums of the bills that pass the filter, rounded to
// two places; zeros for no bills.
struct OperatingTotals {
    int count = 0;
    double roomCost = 0;
    double otherCost = 0;
    double totalCost = 0;
};
std::optional<OperatingTotals> LoadOperatingTotals(const SqlText& billFilter, QString* error);

// One line per room (RoomIndex, RoomName, RoomType and the sums RoomCost,
// RoomCost2, RoomCost3 of rent, other consumption and total), by RoomIndex.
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
