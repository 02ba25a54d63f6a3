/*
 * Holds the queries and tile logic behind the room dashboard. The combo texts become a SQL filter
 * and an order; loadRoomPage counts the matching rooms, then fetches one page with Limit and
 * Offset, and countRooms totals each state. Both leave out rooms whose RoomIndex is 1 or less,
 * while loadTileRoom reads any key. TileShowsRoom lets a refresh skip a tile that is already
 * current, and fillTile updates a tile's TileData and returns the TileChange its widget should
 * apply.
 */
#include "DashboardRooms.h"

#include "DateText.h"
#include "Database.h"
#include "Query.h"
#include "RoomStates.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// tileRow reads these columns by position, 0 to 5, so their order must match it; the trailing
// space separates them from the "From" that follows.
const QString tileColumns = u"Select RoomIndex, RoomName, RoomState, RoomType, RoomBeginTime, RoomEndTime "_s;

RoomTileRow tileRow(const QSqlQuery& query)
{
    RoomTileRow row;
    row.index = query.value(0).toInt();
    row.name = query.value(1).toString();
    row.state = query.value(2).toString();
    row.type = query.value(3).toString();
    row.begin = fromDbValue(query.value(4));
    row.end = fromDbValue(query.value(5));
    return row;
}

} // namespace

// Only the four state texts add a condition, bound as a parameter; any other text, such as "所有房间",
// returns an empty fragment, so every room matches.
SqlText roomFilterFragment(const QString& filterText)
{
    const std::pair<const char16_t*, const char16_t*> filters[] = {
        {u"空闲房间", room::Idle},
        {u"预订房间", room::Booked},
        {u"占用房间", room::Occupied},
        {u"超时房间", room::Overtime},
    };
    for (const auto& [text, state] : filters) {
        if (filterText == QStringView(text))
            return {u" And (RoomState = ?)"_s, {QString::fromUtf16(state)}};
    }
    return {};
}

// State and type sorts end on RoomIndex, which gives a fixed order among equal values, so
// Limit/Offset pages neither overlap nor skip rooms. Unknown text sorts by RoomIndex.
QString roomOrderFragment(const QString& sortText)
{
    if (sortText == u"按名称排"_s)
        return u" Order By RoomName"_s;
    if (sortText == u"按状态排"_s)
        return u" Order By RoomState, RoomIndex"_s;
    if (sortText == u"按类型排"_s)
        return u" Order By RoomType, RoomIndex"_s;
    return u" Order By RoomIndex"_s;
}

bool loadRoomPage(const QString& filterText, const QString& sortText, int page, int pageSize,
                  RoomPageResult* result, QString* error)
{
    const SqlText filter = roomFilterFragment(filterText);
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select Count(*) From Room Where (RoomIndex > 1)"_s) + filter, error))
        return false;
    result->matching = query.next() ? query.value(0).toInt() : 0;
    // With 40 matching rooms and pageSize 18, page 1 has a next page because 2×18=36<40, and page
    // 2 does not because 54≥40.
    result->hasNext = result->matching > 0 && (page + 1) * pageSize < result->matching;
    result->hasPrior = result->matching > 0 && page > 0;
    result->rooms.clear();

    const SqlText pageSql = SqlText(tileColumns + u"From Room Where (RoomIndex > 1)"_s) + filter
                            + SqlText(roomOrderFragment(sortText) + u" Limit ? Offset ?"_s, {pageSize, page * pageSize});
    if (!runQuery(query, pageSql, error))
        return false;
    while (query.next())
        result->rooms.append(tileRow(query));
    return true;
}

bool loadTileRoom(int roomIndex, std::optional<RoomTileRow>* room, QString* error)
{
    // Cleared first, so a miss leaves the optional empty even when the caller passed one with a
    // value.
    room->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(tileColumns + u"From Room Where RoomIndex = ?"_s, {roomIndex}), error))
        return false;
    if (query.next())
        *room = tileRow(query);
    return true;
}

bool TileShowsRoom(const TileData& tile, const RoomTileRow& row)
{
    if (!tile.visible || tile.roomIndex != row.index || tile.state != row.state || tile.type != row.type)
        return false;
    // Only a running room's tile keeps its times; an idle one's are left over.
    const bool running = row.state == room::Occupied || row.state == room::Overtime;
    // An idle, booked or other non-running room matches whatever times the tile holds.
    return !running || (tile.begin == row.begin && tile.end == row.end);
}

// Sets name, picture and visibility on every call; it sets warning only when it must turn off, and
// it leaves progress for a running room unset.
TileChange fillTile(int tileIndex, TileData& tile, const RoomTileRow& row)
{
    TileChange change;
    change.tile = tileIndex;
    change.visible = true;
    change.name = row.name;
    change.picture = pictureForState(row.state);
    // Another room, or one no longer running, loses the warning colour now; the
    // same running room keeps it until the next tick decides afresh.
    if (tile.roomIndex != row.index || (row.state != room::Occupied && row.state != room::Overtime))
        change.warning = false;
    tile.visible = true;
    tile.roomIndex = row.index;
    tile.state = row.state;
    tile.type = row.type;
    if (row.state == room::Occupied || row.state == room::Overtime) {
        // The timer replaces the state text with the time at its next tick.
        change.timeText = row.state;
        tile.begin = row.begin;
        tile.end = row.end;
    } else {
        change.caption = u"状态："_s;
        // Every non-running state, booked included, shows the idle text after "状态："; only the
        // picture shows the real state.
        change.timeText = QString::fromUtf16(room::Idle);
        change.progress = 0;
        // Set only in the non-running branch; a running room leaves the flag as it was.
        tile.ringArmed = true;
    }
    return change;
}

bool countRooms(RoomCounts* counts, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select RoomState, Count(*) From Room Where (RoomIndex > 1) Group By RoomState"_s), error))
        return false;
    *counts = {};
    while (query.next()) {
        const QString state = query.value(0).toString();
        const int n = query.value(1).toInt();
        counts->total += n;
        if (state == room::Idle)
            counts->idle = n;
        else if (state == room::Booked)
            counts->booked = n;
        else if (state == room::Occupied)
            counts->occupied = n;
        else if (state == room::Overtime)
            counts->overtime = n;
    }
    return true;
}

} // namespace gw
