#pragma once

#include <QSqlDatabase>
#include <QString>

namespace gw::Dialect {

// A lock the current transaction holds until it ends, named by `name`. On
// PostgreSQL an advisory lock; SQLite lets one writer at a time in anyway.
bool lockUntilCommit(QSqlDatabase db, const QString& name, QString* error);

} // namespace gw::Dialect
