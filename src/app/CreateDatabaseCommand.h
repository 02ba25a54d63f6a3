#pragma once

#include <QString>
#include <QStringList>

namespace gw {

// `glidewarden --create-database [--demo] [PATH | --postgres CONNINFO]`:
// creates a new database at PATH (default: Glidewarden.db in `dataDir`, the
// folder made when missing), or our tables and rows in the existing, empty
// PostgreSQL database that the libpq connection string CONNINFO names.
// Returns the exit code.
int runCreateDatabaseCommand(const QStringList& arguments, const QString& dataDir);

// True when the command line asks for it.
bool isCreateDatabaseCommand(const QStringList& arguments);

} // namespace gw
