#pragma once

#include "Schema.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace gw {

// Runs the steps after `fromVersion` on `db` and marks the file with the last
// one's version, all in one transaction: on any failure (a statement refused,
// a read-only file, a full disk, the program killed) the file stays exactly as
// it was, its version mark included.
bool ApplyUpgradeSteps(QSqlDatabase db, int fromVersion, const std::vector<Schema::Step>& steps, QString* error);

// Brings the program's open database from `fromVersion` to this version: a
// copy of it goes to the backup folder first ("升级前备份" + date-time +
// ".db"), then every step runs as ApplyUpgradeSteps does. Nothing is changed
// when the copy cannot be made. A PostgreSQL database gets no copy; its
// upgrade holds the ServerInfo table locked and re-reads the version under
// the lock, so that of several desks starting at once only the first upgrades.
bool UpgradeOpenDatabase(int fromVersion, QString* error);

// "升级前备份" + yyyyMMddHHmmss + ".db" in the backup folder.
QString UpgradeSafetyCopyPath(const QDateTime& moment);

} // namespace gw
