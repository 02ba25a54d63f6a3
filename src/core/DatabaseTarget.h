#pragma once

#include <QString>

namespace gw {

enum class Engine { SQLite, PostgreSQL };

// Where the program's data lives: a SQLite file, or a database on a
// PostgreSQL server shared by several desks.
struct DatabaseTarget {
    Engine engine = Engine::SQLite;
    // SQLite: the file path; PostgreSQL: a libpq connection string in its
    // key=value form ("service=glidewarden", "host=10.0.0.5 dbname=rink user=desk1").
    QString location;

    bool isPostgres() const { return engine == Engine::PostgreSQL; }
    // What a message names: the path, or "PostgreSQL：" + the connection
    // string without any password in it.
    QString displayName() const;
};

// The command-line form: "postgres:CONNINFO" names a PostgreSQL database,
// anything else is a SQLite file path.
DatabaseTarget ParseDatabaseTarget(const QString& text);

// The database the options file names (section Database, keys Engine and
// Connection); SQLite by default, the file in the data folder.
DatabaseTarget ConfiguredDatabase();

// The connection string with its password=… parts left out.
QString WithoutPassword(const QString& conninfo);
// `text` (a server's complaint, say) with every password=… part left out and
// every password value of `conninfo` replaced by "***".
QString WithoutPasswordValues(const QString& text, const QString& conninfo);

} // namespace gw
