#pragma once

#include <QSqlDatabase>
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
bool isOpen();
void close();

} // namespace gw::Database
