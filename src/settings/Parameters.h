#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

// The six finance lists of Parameter: 0 expense kinds, 1 income kinds,
// 2 money categories, 3 vouchers, 4 customers, 5 salesmen.
inline constexpr int ParameterTypes = 6;

// The entries of one list in key order.
bool LoadParameters(int type, QStringList* values, QString* error);

enum class ParameterOutcome { Done, Duplicate, Unchanged, Missing, Failed };

// Names are unique within their list, compared without regard to Latin letter
// case; an entry is found by its exact spelling first.
ParameterOutcome AddParameter(int type, const QString& value, QString* error);
// Renames an entry; money records that carry the old text keep it.
ParameterOutcome RenameParameter(int type, const QString& oldValue, const QString& newValue, QString* error);
ParameterOutcome DeleteParameter(int type, const QString& value, QString* error);
// Whether the entry still exists (the delete asks only then).
std::optional<bool> ParameterExists(int type, const QString& value, QString* error);

} // namespace gw
