#pragma once

#include "SqlText.h"
#include "TileData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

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

// One room as its tile shows it; `room` stays empty when no row has the key.
bool loadTileRoom(int roomIndex, std::optional<RoomTileRow>* room, QString* error);

// Whether a tile already shows the room as the row has it (room, state, type
// and, while it runs, its times); its name is on the tile's widget, not in its data.
bool TileShowsRoom(const TileData& tile, const RoomTileRow& row);

// Fills a tile with a room as a refresh does: the tile's data, and what it shows.
TileChange fillTile(int tileIndex, TileData& tile, const RoomTileRow& row);

} // namespace gw
