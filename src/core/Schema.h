#pragma once

#include "DatabaseTarget.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace gw::Schema {

// Recorded in PRAGMA user_version (on PostgreSQL, which has none, in the
// ServerInfo row 'SchemaVersion'); raised with every change of the tables, so
// that a later version can migrate older files.
inline constexpr int version = 5;

// Fen: a sum of money in whole fen, 64 bits wide also on PostgreSQL.
// Link: the key of another table's row, NULL (no default) until it is set.
enum class ColumnType { Key, Integer, Amount, DateTime, Text, Flag, Fen, Link };

// `since`: the version whose step added the column or table; a file of an
// older version lacks it until it is upgraded.
struct Column {
    const char16_t* name;
    ColumnType type;
    int since = 1;
};

struct Table {
    const char16_t* name;
    std::vector<Column> columns;
    int since = 1;
};

// Every table of the database with its columns, in creation order.
const std::vector<Table>& tables();

// CREATE TABLE, CREATE INDEX and CREATE TRIGGER statements for a new database,
// ending with the version mark. On PostgreSQL also the ServerInfo table and
// the triggers that announce every committed change on ChangeChannel.
QStringList createStatements();
QStringList createStatements(Engine engine);

// One upgrade step: the statements that bring a file of version `version - 1`
// to `version`, data fills included. They run in one transaction with the
// steps before and after them.
struct Step {
    int version;
    QStringList statements;
};
// Every step, oldest first; the last one reaches `version`.
std::vector<Step> upgradeSteps();
std::vector<Step> upgradeSteps(Engine engine);

// The statement that marks the database with `version` (bound values none).
QString versionMarkStatement(Engine engine, int version);

// The version the file records; -1 with `error` when it cannot be read.
int fileVersion(QSqlDatabase db, QString* error);

// Empty when the open database has every table and column of the version its
// file records (1 up to this version) and the reserved rows with key 1;
// otherwise a short explanation for the operator. A file of an older version
// passes, so that a restore can take it; it is upgraded when it is opened.
QString check(QSqlDatabase db);

} // namespace gw::Schema
