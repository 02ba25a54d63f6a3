#pragma once

#include <QString>

namespace gw {

// Fire-and-forget playback of a sound file. The timer's ring and the settings'
// "试听" both go through the installed player.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& path) = 0;
};

// The installed player; without one, nothing sounds.
SoundPlayer& soundPlayer();
void installSoundPlayer(SoundPlayer* player);

} // namespace gw
