#pragma once

#include "AutoBackup.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace gw {

// Automatic backups of a database that several desks share on a server: one
// desk at a time makes a copy, under a lock the server holds for it; a desk
// that does not get the lock leaves the copy to the desk that has it. The
// day's first copy is made once for all desks: the server keeps the day of
// the last automatic copy (ServerInfo 'AutoBackupDay'), read and written
// under the lock.

// The name of the server-side lock the copies are made under.
inline constexpr char16_t SharedAutoBackupLock[] = u"glidewarden:auto-backup";

// The day the server records for the last automatic copy; an invalid date
// when none is recorded; nullopt with `error` when it cannot be read.
std::optional<QDate> SharedAutoBackupDay(QSqlDatabase db, QString* error);
bool RecordSharedAutoBackupDay(QSqlDatabase db, const QDate& day, QString* error);

// At start: a copy when no desk has made one dated today.
AutoBackupOutcome RunSharedStartBackup(const QDateTime& now);
// At the end of the program: a copy, unless another desk is making one.
AutoBackupOutcome RunSharedExitBackup(const QDateTime& now);

} // namespace gw
