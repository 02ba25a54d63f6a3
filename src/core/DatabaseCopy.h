#pragma once

#include "DatabaseTarget.h"

#include <QDeadlineTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace gw {

// What a copy moved: the rows of each table, in the order copied.
struct CopiedTable {
    QString name;
    qint64 rows = 0;
};
struct CopyReport {
    QList<CopiedTable> tables;
    qint64 totalRows() const;
};

// Copies every row of every table of the open `source` into the open
// `target`, which must hold none of our tables: the target gets the empty
// schema first, then the rows in key order with their keys, and the key
// counters, so that a key deleted at the source is never handed out at the
// target. The source is read in one consistent state (one read transaction),
// the target written in one transaction, which is committed only when every
// table's row count, sums and text lengths agree with the source's; a failed
// copy leaves the target as it was. The monthly money totals are not copied:
// the target's triggers build them from the money records, and the check
// compares them with the source's. A copy still running at `deadline` is
// stopped and fails.
bool copyDatabase(QSqlDatabase source, QSqlDatabase target, CopyReport* report, QString* error,
                  QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

enum class ExistingFile { Refuse, Replace };

// Copies `source` into a new database file at `path`, built under a temporary
// name beside it and renamed into place only when the copy is complete and
// checked. An existing file at `path` is refused, or, with
// ExistingFile::Replace, replaced whole in that one rename.
bool copyDatabaseToFile(QSqlDatabase source, const QString& path, ExistingFile existing, CopyReport* report,
                        QString* error, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// Copies the database `from` into `to` (see ParseDatabaseTarget): `from`
// must be a database of this version; `to` a file that does not exist yet
// or a database on a server that holds none of our tables.
bool copyDatabase(const DatabaseTarget& from, const DatabaseTarget& to, CopyReport* report, QString* error);

} // namespace gw
