#pragma once

#include "DatabaseTarget.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>

namespace gw::Database {

// The program's one connection is Qt's default connection, so a plain
// QSqlQuery runs on it.
QSqlDatabase connection();

// Opens the file as the program's connection after checking that it is a
// Glidewarden database this version can read; a file of an older version is
// upgraded in place first (see SchemaUpgrade.h). On failure the connection is
// closed again and `error` says why, in the operator's words.
bool open(const QString& path, QString* error);
// The same for either engine: a SQLite file as above, or a PostgreSQL
// database, checked and upgraded alike; nothing is ever created on the server.
bool open(const DatabaseTarget& target, QString* error);
bool isOpen();
void close();

// Called after a statement or a BEGIN on the program's connection failed.
// When that connection is to a server that no longer answers on it (the
// server restarted, the network dropped), connects again with the same
// settings and listens again on the channels it listened on, so the desk goes
// on without a restart. False on SQLite, on other connections, inside an open
// transaction (its work went with the old session; the caller's rollback
// reports it), when the connection still answers (the statement's own fault)
// and while the server stays away (a later failure tries again).
bool reconnectIfLost(const QSqlDriver* failedOn);
// How many times reconnectIfLost has connected again since the program
// started: whoever shows data learns from a change that notices sent
// meanwhile went to the old session and reloads.
int reconnections();

// A connection of its own named `name` to `target`, opened, nothing checked.
// On failure it is removed again and `error` holds the reason in words an
// operator can pass on (for PostgreSQL the server's own: unreachable host,
// wrong password, no such database). A SQLite file must exist.
bool connectTo(const DatabaseTarget& target, const QString& name, QString* error);
// Closes and removes a connection that connectTo made.
void disconnect(const QString& name);

} // namespace gw::Database
