#include "AuditCheck.h"

#include "Database.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

QString databaseSnapshot()
{
    QString text;
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        if (name == u"AuditLog"_s)
            continue;
        QSqlQuery query(Database::connection());
        if (!query.exec(u"Select * From "_s + name + u" Order By 1"_s))
            qFatal("snapshot: %s", qPrintable(query.lastError().text()));
        text += name + u'\n';
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                text += query.value(i).toString() + u'\t';
            text += u'\n';
        }
    }
    return text;
}

void blockAuditLog()
{
    // Each engine raises an error from a trigger in its own language.
    if (onPostgres()) {
        exec(u"Create Function NoLog() Returns Trigger Language plpgsql As"
             " $$Begin Raise Exception 'log full'; End$$"_s);
        exec(u"Create Trigger NoLog Before Insert On AuditLog For Each Row Execute Function NoLog()"_s);
        return;
    }
    exec(u"Create Trigger NoLog Before Insert On AuditLog Begin Select Raise(Abort, 'log full'); End"_s);
}

void clearAuditLog()
{
    exec(u"Delete From AuditLog"_s);
}

} // namespace gw::test
