#pragma once

#include "DatabaseTarget.h"

#include <QSqlDatabase>
#include <QString>

namespace gw {

// Creates a new database file with every table, the reserved rows with key 1,
// the supervisor, the scratch rows, the texts checkout writes and a cash
// account with key 2. With `demo`, adds a believable rink around now.
// Refuses to touch an existing file. The file is built under a temporary name
// beside `path` in one transaction and appears under `path` only when complete.
bool createDatabase(const QString& path, bool demo, QString* error);

// The same for either engine. On PostgreSQL the database must already exist on
// the server and hold none of our tables; everything is created in it in one
// transaction, so that a failure leaves it as it was.
bool createDatabase(const DatabaseTarget& target, bool demo, QString* error);

// Tables, indexes, triggers and the version mark in the open database `db`,
// without any rows: what a copy of another database is written into.
bool createEmptySchema(QSqlDatabase db, QString* error);

// The first of our tables (or the server's ServerInfo) that `db` already
// holds; empty when it holds none.
QString FirstOwnTable(const QSqlDatabase& db);

} // namespace gw
