#pragma once

#include <QString>

namespace gw {

// Creates a new database file with every table, the reserved rows with key 1,
// the supervisor, the scratch rows, the texts checkout writes and a cash
// account with key 2. With `demo`, adds a believable rink around now.
// Refuses to touch an existing file. The file is built under a temporary name
// beside `path` in one transaction and appears under `path` only when complete.
bool createDatabase(const QString& path, bool demo, QString* error);

} // namespace gw
