#include "MultimediaSoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace gw {

MultimediaSoundPlayer::MultimediaSoundPlayer() = default;
MultimediaSoundPlayer::~MultimediaSoundPlayer() = default;

void MultimediaSoundPlayer::play(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    // Created on first use so that a program that never rings never touches the audio system.
    if (!effect)
        effect = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(path);
    if (effect->source() != source)
        effect->setSource(source);
    effect->play();
}

} // namespace gw
