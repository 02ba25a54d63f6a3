#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

// The checkout account choice of the settings window: names shown, indexes stored.
// The names of the real accounts in key order.
bool LoadAccountNames(QStringList* names, QString* error);
bool AccountNameOf(int accountIndex, std::optional<QString>* name, QString* error);
bool AccountIndexOf(const QString& name, std::optional<int>* index, QString* error);

} // namespace gw
