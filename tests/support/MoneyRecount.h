#pragma once

#include <QStringList>

namespace gw::test {

// The running totals per account and month as stored, one line
// "account|month|count|in|out|sum" each, months without records left out.
QStringList storedMonthTotals();
// The same counted afresh from every money record.
QStringList recountedMonthTotals();

} // namespace gw::test
