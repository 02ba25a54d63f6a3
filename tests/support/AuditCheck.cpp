/*
 * Test helpers that read the audit log and the other tables through the program's shared
 * connection and check logged actions. auditRows and tableSnapshots render rows as text, so every
 * comparison is plain string equality; databaseSnapshot and changedTables are built on
 * tableSnapshots. Both check functions run a case in a fixed order: prepare, empty the log, act,
 * then compare. checkFailedLogLeavesNoChange also installs a failing trigger on log inserts
 * through failWrites before acting. Any query error ends the test program through qFatal.
 */
#include "AuditCheck.h"

#include "Database.h"
#include "FailingWrites.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

void exec(const QString& sql)
{
    QSqlQuery query(Database::connection());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

} // namespace

QStringList auditRows()
{
    QSqlQuery query(Database::connection());
    // Ordering by AuditIndex gives the rows oldest first, and the four selected columns are the
    // ones the loop below reads by position.
    if (!query.exec(u"Select AuditAction, AuditObject, AuditBefore, AuditAfter From AuditLog Order By AuditIndex"_s))
        qFatal("auditRows: %s", qPrintable(query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < 4; ++i)
            fields << query.value(i).toString();
        rows << fields.join(u'|');
    }
    return rows;
}

QMap<QString, QString> tableSnapshots()
{
    QMap<QString, QString> snapshots;
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        // The log is left out so that an action's own log row never counts as a change to the
        // data.
        if (name == u"AuditLog"_s)
            continue;
        QSqlQuery query(Database::connection());
        // Order By 1 sorts by the first column, so two snapshots of the same rows come out in the
        // same order; each value ends with a tab and each row with a newline.
        if (!query.exec(u"Select * From "_s + name + u" Order By 1"_s))
            qFatal("snapshot: %s", qPrintable(query.lastError().text()));
        QString text;
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                text += query.value(i).toString() + u'\t';
            text += u'\n';
        }
        snapshots.insert(name, text);
    }
    return snapshots;
}

QString databaseSnapshot()
{
    QString text;
    const QMap<QString, QString> snapshots = tableSnapshots();
    // Walking Schema::tables() instead of the map keeps the schema's table order, and each block
    // is headed by its table name.
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        if (snapshots.contains(name))
            text += name + u'\n' + snapshots.value(name);
    }
    return text;
}

QStringList changedTables(const QMap<QString, QString>& before)
{
    QStringList changed;
    const QMap<QString, QString> now = tableSnapshots();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // Only tables present now are compared; a name missing from `before` reads as an empty
        // string, so that table counts as changed unless it holds no rows.
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

void blockAuditLog()
{
    QString error;
    if (!failWrites(u"NoLog"_s, u"Insert"_s, u"AuditLog"_s, {}, u"log full"_s, &error))
        qFatal("%s", qPrintable(error));
}

void clearAuditLog()
{
    exec(u"Delete From AuditLog"_s);
}

void addAuditCaseRows(const QList<AuditCase>& cases)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void checkWritesOneRow(const AuditCase& c, const QString& userAndTime)
{
    c.prepare();
    // Emptying the log after prepare drops the rows that prepare's own writes logged.
    clearAuditLog();
    QVERIFY(c.act());
    QCOMPARE(auditRows(), QStringList{c.expected});
    QCOMPARE(scalar(u"Select AuditUser || ' ' || AuditTime From AuditLog"_s).toString(), userAndTime);
}

void checkFailedLogLeavesNoChange(const AuditCase& c)
{
    c.prepare();
    clearAuditLog();
    // The snapshot is taken after prepare and before the log is blocked, so only the action's own
    // writes can make it differ.
    const QString before = databaseSnapshot();
    blockAuditLog();
    QVERIFY(!c.act());
    QCOMPARE(databaseSnapshot(), before);
    QCOMPARE(auditRows(), QStringList());
}

} // namespace gw::test
