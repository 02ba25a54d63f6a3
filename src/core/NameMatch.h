#pragma once

#include "SqlText.h"

#include <optional>

namespace gw {

// Names of users, rooms, consumption items and list entries are told apart
// without regard to Latin letter case, as the data files this program took
// over were: "o'brien" is refused beside "O'Brien". Only A-Z fold, on every
// engine: SQLite's Lower() knows no other letters, and our PostgreSQL columns
// compare in the "C" collation, whose Lower() folds A-Z only as well.
// Links that store a name (a consumption entry's room, say) keep comparing
// exactly, so no stored link changes meaning.

// `text` with A-Z as a-z and every other character as it is: what the
// database's Lower() makes of our columns. The bound side is folded here, not
// by Lower(?): PostgreSQL folds a bound text by the server database's own
// letter rules ("É" to "é"), and a name holding such a letter would no longer
// match itself.
QString foldLatinCase(const QString& text);

// "(Lower(column) = ?)" with the folded name bound.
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
