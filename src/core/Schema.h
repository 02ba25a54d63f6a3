#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace gw::Schema {

// Recorded in PRAGMA user_version; raised with every change of the tables, so
// that a later version can migrate older files.
inline constexpr int version = 2;

enum class ColumnType { Key, Integer, Amount, DateTime, Text, Flag };

struct Column {
    const char16_t* name;
    ColumnType type;
};

struct Table {
    const char16_t* name;
    std::vector<Column> columns;
};

// Every table of the database with its columns, in creation order.
const std::vector<Table>& tables();

// CREATE TABLE and CREATE INDEX statements for a new database.
QStringList createStatements();

// Empty when the open database has every table and column this version needs
// and the reserved rows with key 1; otherwise a short explanation for the
// operator.
QString check(QSqlDatabase db);

} // namespace gw::Schema
