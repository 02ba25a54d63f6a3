#include "RoomTimer.h"

#include "BillingRule.h"
#include "DashboardRooms.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Messages.h"
#include "Query.h"
#include "Settings.h"
#include "SoundPlayer.h"

#include <QDir>
#include <QSqlError>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

qint64 roundedSeconds(const QDateTime& from, const QDateTime& to)
{
    return qint64(std::nearbyint(from.msecsTo(to) / 1000.0));
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

enum class WriteResult { Written, NotRunning, ReadOnly, Failed };

// SQLite answers a write to a file it could open only for reading with
// SQLITE_READONLY, and one whose journal it cannot create beside the file
// with SQLITE_CANTOPEN; the low byte holds the primary code.
bool cannotWriteFile(const QSqlError& error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    return numeric && (code == 8 || code == 14);
}

WriteResult failure(const QSqlQuery& query)
{
    return cannotWriteFile(query.lastError()) ? WriteResult::ReadOnly : WriteResult::Failed;
}

// The room turns "超时" only while it still runs the task the tile holds. The
// stored end is compared to the second, as stored, and then bound as read, so
// that the update matches whatever text form the end was written in.
WriteResult markOvertime(const TileData& tile)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    QString error;
    if (!runQuery(query, SqlText(u"Select RoomState, RoomEndTime From Room Where RoomIndex = ?"_s, {tile.roomIndex}),
                  &error))
        return failure(query);
    if (!query.next() || query.value(0).toString() != room::Occupied || !tile.end.isValid()
        || toDbText(fromDbValue(query.value(1))) != toDbText(tile.end))
        return WriteResult::NotRunning;
    const QVariant storedEnd = query.value(1);
    if (!runQuery(query,
                  SqlText(u"Update Room Set RoomState = ? Where RoomIndex = ? And RoomState = ? And RoomEndTime = ?"_s,
                          {QString::fromUtf16(room::Overtime), tile.roomIndex, QString::fromUtf16(room::Occupied),
                           storedEnd}),
                  &error))
        return failure(query);
    return query.numRowsAffected() > 0 ? WriteResult::Written : WriteResult::NotRunning;
}

// The tile shows the room as stored; a deleted room's tile is hidden until the next refresh.
bool reloadTile(int tileIndex, TileData& tile, TileChange* change)
{
    std::optional<RoomTileRow> row;
    QString error;
    if (!loadTileRoom(tile.roomIndex, &row, &error))
        return false;
    if (row) {
        *change = fillTile(tileIndex, tile, *row);
    } else {
        tile.visible = false;
        change->tile = tileIndex;
        change->visible = false;
    }
    return true;
}

} // namespace

QString FormatCountdown(qint64 seconds)
{
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds % 3600 / 60) + u':' + twoDigits(seconds % 60);
}

QString RemindSoundFile()
{
    return globals().AppDir + u"Remind.wav"_s;
}

QList<TileChange> RunTimerTick(QList<TileData>& tiles, const QDateTime& now, TimerMemory& memory)
{
    QList<TileChange> changes;
    qint64 remindSeconds = -1; // read once a tick, when a tile first needs it
    for (int i = 0; i < tiles.size(); ++i) {
        TileData& tile = tiles[i];
        if (!tile.visible)
            continue;
        TileChange change;
        change.tile = i;
        const bool running = tile.state == room::Occupied || tile.state == room::Overtime;
        if (tile.type == room::Timed && running) {
            change.caption = u"剩余："_s;
            qint64 seconds = roundedSeconds(now, tile.end);
            QString text;
            if (seconds < 0) {
                text = u"+ "_s;
                if (tile.state == room::Occupied) {
                    const WriteResult written = markOvertime(tile);
                    if (written == WriteResult::NotRunning) {
                        TileChange reload;
                        if (!reloadTile(i, tile, &reload)) {
                            messages().information(u"数据库打开失败"_s);
                            return changes;
                        }
                        changes.append(reload);
                        continue;
                    }
                    tile.state = QString::fromUtf16(room::Overtime);
                    if (written == WriteResult::Failed) {
                        changes.append(change);
                        messages().information(u"数据库打开失败"_s);
                        return changes;
                    }
                    // The room is overdue whether or not the file takes the state: it shows red and rings.
                    change.picture = TilePicture::Overtime;
                    if (written == WriteResult::ReadOnly && !memory.readOnlyReported) {
                        memory.readOnlyReported = true;
                        messages().information(u"数据库文件无法写入："_s
                                                + QDir::toNativeSeparators(Database::connection().databaseName()));
                    }
                }
                if (tile.ringArmed) {
                    tile.ringArmed = false;
                    tile.ringCountdown = 3;
                    change.picture = TilePicture::Ring;
                    soundPlayer().play(readSetting(Setting::RingFile));
                }
                if (tile.ringCountdown > 0) {
                    --tile.ringCountdown;
                    if (tile.ringCountdown == 0)
                        change.picture = TilePicture::Overtime;
                }
                // Re-armed on the tick at a full hour; the ring follows on the next tick.
                if (readSetting(Setting::RingMode) == option::RingHourly && tile.state == room::Overtime
                    && now.toString(u"hh:mm:ss"_s).endsWith(u"00:00"_s))
                    tile.ringArmed = true;
            }
            if (seconds >= 0 && tile.state == room::Occupied) {
                if (remindSeconds < 0)
                    remindSeconds = qint64(RemindMinutes()) * 60;
                const bool warn = remindSeconds > 0 && seconds <= remindSeconds;
                change.warning = warn;
                if (warn) {
                    const QString task = QString::number(tile.roomIndex) + u'|' + toDbText(tile.end);
                    if (!memory.reminded.contains(task)) {
                        memory.reminded.insert(task);
                        soundPlayer(SoundVoice::Remind).play(RemindSoundFile());
                    }
                }
            } else {
                change.warning = false;
            }
            seconds = std::abs(seconds);
            change.timeText = text + FormatCountdown(seconds);
            if (tile.state == room::Occupied) {
                const qint64 total = std::abs(roundedSeconds(tile.begin, tile.end));
                // A planned duration of no length counts as used up.
                const qint64 share = total == 0 ? 100 : (total - seconds) * 100 / total;
                change.progress = int(std::clamp<qint64>(share, 0, 100));
            } else {
                change.progress = 100;
            }
        } else if (tile.type == room::PerUse) {
            change.progress = 0;
        } else {
            continue;
        }
        changes.append(change);
    }
    return changes;
}

} // namespace gw
