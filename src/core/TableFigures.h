#pragma once

#include "Schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace gw {

// What a copied table is checked by: its row count and, per column, how many
// values are set and their sum (numbers) or their total length in characters
// (texts and date-times). Two engines that hold the same rows give the same
// figures; a row lost, a value cut short or changed on the way shows.
struct TableFigure {
    QString label;      // for the operator: "行数", "字段 RoomPrice 的合计", …
    bool whole = true;  // counts and sums of whole numbers compare exactly
    qint64 count = 0;
    double amount = 0;  // sums of amounts: added in another order on another engine
};

struct TableFigures {
    QString table;
    QList<TableFigure> figures;
};

// The figures of `table` in the open database; nullopt with `error` when the
// query fails.
std::optional<TableFigures> readTableFigures(QSqlDatabase db, const Schema::Table& table, QString* error);

// Empty when `copy` has the figures of `original`; otherwise the first
// difference, in the operator's words.
QString compareTableFigures(const TableFigures& original, const TableFigures& copy);

} // namespace gw
