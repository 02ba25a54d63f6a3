/*
 * Deletes the files in a folder whose whole name matches a pattern, hidden and system files
 * included.
 */
#include "StaleFiles.h"

#include <QDir>
#include <QFile>

namespace gw {

void RemoveStaleFiles(const QString& folder, const QRegularExpression& ownNaming)
{
    // Anchored at both ends, so a pattern matching only part of another name leaves that file
    // alone.
    const QRegularExpression wholeName(QRegularExpression::anchoredPattern(ownNaming.pattern()),
                                       ownNaming.patternOptions());
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (wholeName.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

} // namespace gw
