#pragma once

#include <QString>
#include <QStringList>

namespace gw {

// `glidewarden --create-database [--demo] [PATH]`: creates a new database at
// PATH (default: Glidewarden.db in `dataDir`, the folder made when missing).
// Returns the exit code.
int runCreateDatabaseCommand(const QStringList& arguments, const QString& dataDir);

// True when the command line asks for it.
bool isCreateDatabaseCommand(const QStringList& arguments);

} // namespace gw
