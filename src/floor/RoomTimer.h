#pragma once

#include "TileData.h"

#include <QList>
#include <QSet>

namespace gw {

// "hh:mm:ss" of a number of seconds; hours keep all their digits.
QString FormatCountdown(qint64 seconds);

// The warning chime beside the program: AppDir + "Remind.wav".
QString RemindSoundFile();

// What the timer keeps from one tick to the next besides the tiles.
struct TimerMemory {
    bool readOnlyReported = false; // the database file was found not writable, and said so
    // Each room and planned end ("RoomIndex|end") that has chimed its warning:
    // the chime belongs to the task, not to the tile, so paging does not repeat
    // it, and a later planned end is a new entry that chimes again.
    QSet<QString> reminded;
};

// The one-second tick over the dashboard's tiles: countdown texts, progress,
// the write of "超时" when a timed room's planned end has passed, and the ring.
// Reads RingFile and RingMode from the options at the moment it needs them.
// Within "到时提醒" minutes of its planned end an occupied timed room's time is
// shown in the warning colour, and the warning chime (Remind.wav) plays once
// per room and planned end.
//
// The write changes the room only while it still runs the task the tile was
// filled with (occupied, with the tile's planned end): a room checked out or
// adjusted behind the tile is reloaded onto it instead, without red or ring.
// When the write fails it shows "数据库打开失败" and ends the tick; a database
// file that cannot be written is said once, with its path, and the tick goes on.
QList<TileChange> RunTimerTick(QList<TileData>& tiles, const QDateTime& now, TimerMemory& memory);

} // namespace gw
