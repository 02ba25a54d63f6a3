#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace gw {

// What a printout template receives: single records by name (every column by
// its name), lists of rows by name, and named variables.
struct ReportData {
    QMap<QString, QVariantMap> records;
    QMap<QString, QList<QVariantMap>> lists;
    QVariantMap variables;
};

} // namespace gw
