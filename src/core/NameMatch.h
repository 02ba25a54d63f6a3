#pragma once

#include "SqlText.h"

#include <optional>

namespace gw {

// Names of users, rooms, consumption items and list entries are told apart
// without regard to Latin letter case, as the data files this program took
// over were: "o'brien" is refused beside "O'Brien". Both sides go through the
// database's own Lower(), so a name always matches itself; A-Z fold on every
// engine the program runs on, other letters as the engine folds them (SQLite
// compares them exactly, PostgreSQL folds "É" with "é" and the like).
// Links that store a name (a consumption entry's room, say) keep comparing
// exactly, so no stored link changes meaning.

// "(Lower(column) = Lower(?))" with the name bound.
SqlText sameName(const QString& column, const QString& name);

// An Order By term that puts the row spelled exactly as `name` before rows
// that differ only in case, for look-ups that take the exact match first.
SqlText exactNameFirst(const QString& column, const QString& name);

// The table and columns a name is unique in, and the rows it is unique
// among (`scope`, a condition such as one parameter list; empty for all).
struct NameColumn {
    QString table;
    QString nameColumn;
    QString keyColumn;
    SqlText scope;
};

// Whether a row other than the one keyed `exceptKey` has the name, ignoring
// Latin case; empty when the database could not be asked. Inside a write's
// transaction on a server the table's names stay claimed until it ends, so
// two desks saving the same new name at once cannot both find it free.
std::optional<bool> nameTaken(const NameColumn& where, const QString& name, int exceptKey, QString* error);

} // namespace gw
