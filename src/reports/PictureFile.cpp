/*
 * Writes an image as BMP through a save file, so the destination changes only on a successful
 * commit.
 */
#include "PictureFile.h"

#include <QSaveFile>

namespace gw {

bool SaveBitmap(const QImage& image, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!image.save(&file, "BMP")) {
        *error = file.errorString();
        // Drops the partial file, leaving any old one.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace gw
