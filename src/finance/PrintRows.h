#pragma once

#include "SqlText.h"

#include <QList>
#include <QVariantMap>

namespace gw {

// Every row of a query, each column by its name, for a printout's list.
bool LoadPrintRows(const SqlText& sql, QList<QVariantMap>* rows, QString* error);

} // namespace gw
