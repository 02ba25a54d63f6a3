#pragma once

#include "RoomStates.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace gw {

// What a dashboard tile remembers between refreshes: the room it shows and
// the ring bookkeeping of the one-second timer.
struct TileData {
    bool visible = false;
    int roomIndex = 0;
    QString state = QStringLiteral("空闲");
    QString type;
    QDateTime begin;
    QDateTime end;
    bool ringArmed = true; // the next overtime tick of this tile rings
    int ringCountdown = 0; // ticks until the ring picture gives way to red
};

// What a refresh or a tick changes on one tile; unset parts stay as they are.
struct TileChange {
    int tile = 0;
    std::optional<bool> visible;
    std::optional<QString> name;
    std::optional<QString> caption; // the second caption label
    std::optional<QString> timeText;
    std::optional<int> progress; // 0..100
    std::optional<TilePicture> picture;
    std::optional<bool> warning; // the time text in the warning colour: time is nearly up
};

} // namespace gw
