#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace gw {

InstallMode installModeOf(const QString& appDir)
{
    return QFileInfo(QDir(appDir).filePath(QString::fromUtf16(InstalledMarkerFile))).exists()
               ? InstallMode::Installed
               : InstallMode::Portable;
}

namespace {
// $HOME, or the home folder the user database names when HOME is unset or
// not absolute (a service, `env -i`): the root folder is nobody's home.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && !QDir::isRelativePath(home))
        return home;
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QFile::decodeName(entry->pw_dir);
    return QDir::homePath();
}
} // namespace

QString userDataFolder()
{
    // XDG data folders must be absolute; a relative value is ignored.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = homeFolder() + u"/.local/share"_s;
    return QDir::cleanPath(base + u"/Glidewarden"_s) + u'/';
}

QString dataDirFor(const QString& appDir)
{
    if (installModeOf(appDir) == InstallMode::Installed)
        return userDataFolder();
    return QDir(appDir).absolutePath() + u'/';
}

} // namespace gw
