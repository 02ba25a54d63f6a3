#pragma once

#include "SqlText.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace gw {

// One room as a dashboard tile needs it.
struct RoomTileRow {
    int index = 0;
    QString name;
    QString state;
    QString type;
    QDateTime begin;
    QDateTime end;
};

// One page of the dashboard: the rooms on it and how many match the filter.
struct RoomPageResult {
    int matching = 0;
    QList<RoomTileRow> rooms;
    bool hasPrior = false;
    bool hasNext = false;
};

// Per-state counters over all rooms, whatever the filter.
struct RoomCounts {
    int idle = 0;
    int booked = 0;
    int occupied = 0;
    int overtime = 0;
    int total = 0;
};

// The condition of the filter combo's text ("所有房间", "空闲房间", ...).
SqlText roomFilterFragment(const QString& filterText);
// The order of the sort combo's text ("按编号排", "按名称排", ...).
QString roomOrderFragment(const QString& sortText);

// The rooms of page `page` (pageSize rooms a page). A page past the end is
// empty while `matching` still counts every matching room.
bool loadRoomPage(const QString& filterText, const QString& sortText, int page, int pageSize,
                  RoomPageResult* result, QString* error);
bool countRooms(RoomCounts* counts, QString* error);

} // namespace gw
