#pragma once

#include <QStringList>

namespace gw::test {

// Every key the options file (IniPath) holds, as "section/key=value" in file
// order, but the database engine and connection that TestProgram writes there
// itself on a server. Empty when the file is missing, so "nothing written"
// reads the same on both engines; on SQLite, where the test program writes
// no options file, a file that exists at all shows as an entry of its own.
QStringList optionsWritten();

} // namespace gw::test
