#pragma once

#include <QString>

namespace gw::test {

// Appends a closed bill for the report tests and returns its key.
int addReportBill(const QString& serial, const QString& begin, const QString& roomName, double total,
                  const QString& user = {}, const QString& type = QStringLiteral("计时收费"),
                  const QString& remark = {});

} // namespace gw::test
