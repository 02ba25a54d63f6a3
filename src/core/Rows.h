#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <utility>

namespace gw {

// Column name and value of a row to write. Names come from the code, never from
// input; values are always bound.
using Columns = QList<std::pair<QString, QVariant>>;

// Appends a row and returns its new key, or -1 with `error` set.
qint64 insertRow(QSqlDatabase db, const QString& table, const Columns& columns, QString* error);
// Changes the row whose key column holds `key`; false with `error` on failure.
bool updateRow(QSqlDatabase db, const QString& table, const QString& keyColumn, qint64 key,
               const Columns& columns, QString* error);

} // namespace gw
