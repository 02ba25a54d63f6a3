#pragma once

#include "SoundPlayer.h"

#include <memory>

class QSoundEffect;

namespace gw {

// Plays WAV files through Qt Multimedia without waiting for them. A missing
// file or a machine without an audio device stays silent.
class MultimediaSoundPlayer final : public SoundPlayer {
public:
    MultimediaSoundPlayer();
    ~MultimediaSoundPlayer() override;
    void play(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> effect;
};

} // namespace gw
