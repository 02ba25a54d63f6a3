#pragma once

#include "SqlText.h"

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

} // namespace gw
