/*
 * Keeps one installed player per voice in a two-slot array indexed by SoundVoice; an empty slot
 * falls back to a shared player that plays nothing.
 */
#include "SoundPlayer.h"

namespace gw {

namespace {

class SilentPlayer final : public SoundPlayer {
public:
    void play(const QString&) override {}
};

SilentPlayer fallback;
SoundPlayer* installed[2] = {nullptr, nullptr};

} // namespace

SoundPlayer& soundPlayer(SoundVoice voice)
{
    SoundPlayer* player = installed[int(voice)];
    return player ? *player : fallback;
}

void installSoundPlayer(SoundPlayer* player, SoundVoice voice)
{
    installed[int(voice)] = player;
}

} // namespace gw
