#pragma once

#include <QString>
#include <QStringList>

namespace gw {

// `glidewarden --copy-database FROM TO`: copies every row of the database FROM
// into TO, each a SQLite file path or "postgres:" + a connection string; TO
// must be a new file or a database on the server holding none of our tables.
// Prints what was copied, or why not. Returns the exit code.
int runCopyDatabaseCommand(const QStringList& arguments);

// True when the command line asks for it.
bool isCopyDatabaseCommand(const QStringList& arguments);

} // namespace gw
