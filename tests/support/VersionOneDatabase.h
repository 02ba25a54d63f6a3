#pragma once

#include <QString>

namespace gw::test {

// Builds at `path` a database of the previous release (version 1) from the
// dump that release made (tests/core/data/version1.sql): its last 60 bills,
// 127 money records over five months, no shift or change-log tables. Returns
// the failing statement and its error, empty when done.
QString createVersionOneDatabase(const QString& path);

} // namespace gw::test
