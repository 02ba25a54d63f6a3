#pragma once

#include <QString>

namespace gw {

// Fire-and-forget playback of a sound file. A player sounds one file at a
// time: a second play replaces the first. The timer's ring and the settings'
// "试听" go through the ring's player, the warning chime through a player of
// its own, so a chime in the same tick does not cut the ring off.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& path) = 0;
};

enum class SoundVoice { Ring, Remind };

// The installed player of a voice; without one, that voice stays silent.
SoundPlayer& soundPlayer(SoundVoice voice = SoundVoice::Ring);
void installSoundPlayer(SoundPlayer* player, SoundVoice voice = SoundVoice::Ring);

} // namespace gw
