#include "RoomTimer.h"

#include "Database.h"
#include "Messages.h"
#include "Query.h"
#include "Settings.h"
#include "SoundPlayer.h"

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

enum class WriteResult { Written, NoRow, Failed };

WriteResult markOvertime(int roomIndex)
{
    QSqlQuery query(Database::connection());
    QString error;
    if (!runQuery(query, SqlText(u"Update Room Set RoomState = ? Where RoomIndex = ?"_s,
                                 {QString::fromUtf16(room::Overtime), roomIndex}),
                  &error))
        return WriteResult::Failed;
    return query.numRowsAffected() > 0 ? WriteResult::Written : WriteResult::NoRow;
}

} // namespace

QString FormatCountdown(qint64 seconds)
{
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds % 3600 / 60) + u':' + twoDigits(seconds % 60);
}

QList<TileChange> RunTimerTick(QList<TileData>& tiles, const QDateTime& now)
{
    QList<TileChange> changes;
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
                    tile.state = QString::fromUtf16(room::Overtime);
                    const WriteResult written = markOvertime(tile.roomIndex);
                    if (written == WriteResult::Failed) {
                        changes.append(change);
                        messages().information(u"数据库打开失败"_s);
                        return changes;
                    }
                    if (written == WriteResult::Written)
                        change.picture = TilePicture::Overtime;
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
