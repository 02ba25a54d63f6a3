#pragma once

#include <QString>

namespace gw {

// Portable: the program keeps its database, options, backups and exports
// beside itself (a build folder, a USB stick). Installed: the package put the
// program folder where every user of the machine shares it, so each user's
// files live in that user's own data folder. The package says which by a
// marker file it installs beside the program; whether the folder is writable
// cannot tell, as root can write it.
enum class InstallMode { Portable, Installed };

// The marker the package installs in the program folder.
inline constexpr char16_t InstalledMarkerFile[] = u"Glidewarden.installed";

InstallMode installModeOf(const QString& appDir);

// $XDG_DATA_HOME/Glidewarden, or ~/.local/share/Glidewarden when that variable
// is unset or not an absolute path; with a trailing separator. Without an
// absolute $HOME, ~ is the user's home folder from the user database.
QString userDataFolder();

// Where the writable files go for the program folder `appDir`: `appDir`
// itself when portable, the user's data folder when installed; with a
// trailing separator.
QString dataDirFor(const QString& appDir);

} // namespace gw
