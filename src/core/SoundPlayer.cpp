#include "SoundPlayer.h"

namespace gw {

namespace {

class SilentPlayer final : public SoundPlayer {
public:
    void play(const QString&) override {}
};

SilentPlayer fallback;
SoundPlayer* installed = nullptr;

} // namespace

SoundPlayer& soundPlayer()
{
    return installed ? *installed : fallback;
}

void installSoundPlayer(SoundPlayer* player)
{
    installed = player;
}

} // namespace gw
