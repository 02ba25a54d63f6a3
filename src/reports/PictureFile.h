#pragma once

#include <QImage>
#include <QString>

namespace gw {

// Writes the picture as a Windows bitmap, replacing any earlier file only once
// the new one is complete. False with `error` when the folder cannot be written.
bool SaveBitmap(const QImage& image, const QString& path, QString* error);

} // namespace gw
