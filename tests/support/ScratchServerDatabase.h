#pragma once

#include "DatabaseTarget.h"

#include <QString>

namespace gw::test {

// A new, empty database on the PostgreSQL server the PG* variables name, for
// what must start without our tables (the target of a copy); dropped with
// every connection to it when the object goes.
class ScratchServerDatabase {
public:
    ScratchServerDatabase();
    // Made with CREATE DATABASE's own `options` (ENCODING, LC_CTYPE, ...).
    explicit ScratchServerDatabase(const QString& options);
    ~ScratchServerDatabase();
    ScratchServerDatabase(const ScratchServerDatabase&) = delete;
    ScratchServerDatabase& operator=(const ScratchServerDatabase&) = delete;

    QString name() const { return databaseName; }
    DatabaseTarget target() const { return {Engine::PostgreSQL, QStringLiteral("dbname=") + databaseName}; }
    // The tables the database holds, in lower case as the server folds them.
    QStringList tables() const;

private:
    QString databaseName;
};

} // namespace gw::test
