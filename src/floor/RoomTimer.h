#pragma once

#include "RoomStates.h"
#include "TileData.h"

#include <QList>
#include <optional>

namespace gw {

// What one tick changes on one tile; unset parts stay as they are.
struct TileChange {
    int tile = 0;
    std::optional<QString> caption; // the second caption label
    std::optional<QString> timeText;
    std::optional<int> progress; // 0..100
    std::optional<TilePicture> picture;
};

// "hh:mm:ss" of a number of seconds; hours keep all their digits.
QString FormatCountdown(qint64 seconds);

// The one-second tick over the dashboard's tiles: countdown texts, progress,
// the write of "超时" when a timed room's planned end has passed, and the ring.
// Reads RingFile and RingMode from the options at the moment it needs them.
// When the overtime write fails it shows "数据库打开失败" and ends the tick.
QList<TileChange> RunTimerTick(QList<TileData>& tiles, const QDateTime& now);

} // namespace gw
