#pragma once

#include <QString>
#include <QStringList>

namespace gw {

// The program's version, as the package and `--version` give it.
QString programVersion();

// `--help` (`-h`) and `--version` (`-v`): what a Linux user types before
// anything else. The texts, for the program folder `appDir`.
QString helpText(const QString& appDir);
QString versionText();

// True when the command line asks for the help or the version.
bool isInformationCommand(const QStringList& arguments);
// Prints the one it asks for (the help when both); the program then ends.
void runInformationCommand(const QStringList& arguments, const QString& appDir);

} // namespace gw
