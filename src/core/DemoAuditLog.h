#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace gw {

// A morning at the front desk in the change log, up to `now` and never before
// its midnight: logins, a wrong password, a user switch, floor corrections,
// money records, a transfer and a backup.
bool addDemoAuditLog(QSqlDatabase db, const QDateTime& now, QString* error);

} // namespace gw
