#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace gw {

// Automatic backups ("自动备份"): a copy of the database at the first start of
// each day and at every end of the program, into a folder of their own, of
// which the newest copy of each of the last 14 days and of each of the last 12
// months that have one are kept.

// BackupFolder() + "/自动备份".
QString AutoBackupFolder();
// "自动备份20261212173005.db": the program's own naming, by which the copies
// it may delete are told from copies the operator put there.
QString AutoBackupName(const QDateTime& moment);
// The moment an automatic copy's name carries; invalid for any other name.
QDateTime AutoBackupMoment(const QString& fileName);

// Of the file names given, the automatic copies to delete: all but the newest
// copy of each of the 14 latest days that have one and the newest copy of each
// of the 12 latest months that have one. Other names are never listed.
QStringList AutoBackupsToDelete(const QStringList& fileNames);

// "自动备份" is "开启" (anything but "关闭" counts as on: the safe side).
bool AutoBackupEnabled();
// Whether an automatic copy dated `day` is in the folder already.
bool AutoBackupDoneOn(const QDate& day);

// How long a backup may hold up the start or the end of the program.
inline constexpr int AutoBackupTimeLimitMs = 5000;
// On a server the copy goes row by row over the network and is checked
// afterwards; it is made by one desk a day, which may wait longer for it.
inline constexpr int ServerAutoBackupTimeLimitMs = 60000;

// Writes a copy named for `now` (a consistent copy by SQLite's online backup,
// never the live file; of a database on a server, a SQLite file of its tables
// and rows, see DatabaseCopy.h) and then deletes the copies the rule lets go, never the
// one just written (a clock set back may date it before the kept ones). A copy
// that takes longer than `timeLimitMs` is stopped and counts as failed;
// nothing half-written stays.
bool WriteAutoBackup(const QDateTime& now, int timeLimitMs, QString* error);

// OtherDesk: the database is on a server and another desk is making a copy.
enum class AutoBackupOutcome { Written, Off, NotDue, Failed, OtherDesk };
// At start: a copy when backups are on and none is dated today (on a server:
// made by no desk today, see SharedAutoBackup.h).
AutoBackupOutcome RunStartBackup(const QDateTime& now);
// At the end of the program: a copy when backups are on (on a server: unless
// another desk is making one).
AutoBackupOutcome RunExitBackup(const QDateTime& now);

// Keeps a failed backup for the next start to show ("自动备份失败：…").
void ReportAutoBackupFailure(const QDateTime& when, const QString& reason);
// The failure kept for showing, cleared so that it is shown once; empty when none.
QString TakeAutoBackupFailure();

} // namespace gw
