#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace gw {

InstallMode installModeOf(const QString& appDir)
{
    return QFileInfo(QDir(appDir).filePath(QString::fromUtf16(InstalledMarkerFile))).exists()
               ? InstallMode::Installed
               : InstallMode::Portable;
}

QString userDataFolder()
{
    // The base directory specification tells to ignore a relative value.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return QDir::cleanPath(base + u"/Glidewarden"_s) + u'/';
}

QString dataDirFor(const QString& appDir)
{
    if (installModeOf(appDir) == InstallMode::Installed)
        return userDataFolder();
    return QDir(appDir).absolutePath() + u'/';
}

} // namespace gw
