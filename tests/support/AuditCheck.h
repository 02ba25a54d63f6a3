#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace gw::test {

// One logged action for a table-driven test: `prepare` builds what the action
// works on (its own writes may log; the log is emptied afterwards), `act` runs
// the action through its rule and says whether it reported success, and
// `expected` is its one log row as "action|object|before|after".
struct AuditCase {
    const char* name;
    std::function<void()> prepare;
    std::function<bool()> act;
    QString expected;
};

// The log's rows, oldest first, each as "action|object|before|after".
QStringList auditRows();
// Every row of every table but the log, as text: equal snapshots mean no
// change landed.
QString databaseSnapshot();
// The same per table, keyed by the table's name.
QMap<QString, QString> tableSnapshots();
// The tables whose rows differ from `before`, in name order.
QStringList changedTables(const QMap<QString, QString>& before);
// Makes every insert into the log fail, as a full disk would.
void blockAuditLog();
// Empties the log, so only the action under test is counted.
void clearAuditLog();

// The data column "index", a row per case named after it.
void addAuditCaseRows(const QList<AuditCase>& cases);
// The action succeeds and writes exactly its row, by `userAndTime`
// ("user yyyy-MM-dd HH:mm:ss").
void checkWritesOneRow(const AuditCase& c, const QString& userAndTime);
// With the log failing, the action reports failure and nothing of it lands.
void checkFailedLogLeavesNoChange(const AuditCase& c);

} // namespace gw::test
