#pragma once

#include <QDateTime>
#include <QString>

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

} // namespace gw
