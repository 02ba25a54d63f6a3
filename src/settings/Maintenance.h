#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace gw {

// DataDir + "数据库备份", where backups go and restores start.
QString BackupFolder();
// "锐滑晶轮" + the date without separators + ".db".
QString DefaultBackupName(const QDate& day);
bool EnsureBackupFolder();

// A consistent copy of the open database into `target`: SQLite's online
// backup, page by page into target + ".part", renamed over `target` when
// complete. Unlike VACUUM INTO it is not refused while a list still reads rows
// on the connection. On a database server a SQLite file of the same tables and
// rows (see DatabaseCopy.h). A copy not done within `timeLimitMs` (negative:
// no limit) is stopped and fails; nothing half-written stays. With
// EveryPage a SQLite copy is read through before it is put in place, and a
// damaged one fails.
enum class CopyCheck { None, EveryPage };
bool CopyOpenDatabase(const QString& target, int timeLimitMs, QString* error, CopyCheck check = CopyCheck::None);

// Tests only: called after every step of a SQLite copy with what the step
// returned (an SQLITE_ code); an empty function removes it.
void SetCopyStepHookForTests(std::function<void(int)> hook);

// A consistent copy of the open database, taken by SQLite itself while the
// program keeps using it; an existing file of that name is replaced whole.
// Refuses the open database file itself, under whatever path. On a database
// server the copy is a SQLite file of the same tables and rows (see
// DatabaseCopy.h), so that one backup format serves both. The backup is
// logged afterwards; when only that row fails, the result is true and `error`
// says why the log has no row.
bool BackupDatabase(const QString& target, QString* error);

// Empty when a backup can be restored from inside the program; otherwise why
// not and what to do instead. On a database server other desks work on the
// data: a restore is a copy into a new database while every desk is closed.
QString RestoreRefusal();

enum class RestoreOutcome { Done, NotOurs, Damaged, SafetyCopyFailed, CopyFailed, Refused };

// Puts a backup in place of the database: the chosen file is copied once, by
// SQLite (a WAL-mode file with its -wal), into a file beside the database;
// that copy must be a database this version can open, sound on every page,
// and is renamed into place; a copy of the current database
// goes to the backup folder first (byte for byte when SQLite cannot read it);
// the connection is closed for the replacement and opened again afterwards, on
// the restored file or, when the copy failed, on the old one. The restore's
// log row is written into the copy before it is renamed into place.
// Refused, changing nothing, where RestoreRefusal() says so.
RestoreOutcome RestoreDatabase(const QString& source, QString* error);

// "清空预订": every booking goes, booked rooms become idle. One transaction.
bool ClearBookings(QString* error);
// "清空消费": every entry not on a bill goes, every room's snapshot becomes 0.
bool ClearOpenConsumption(QString* error);

} // namespace gw
