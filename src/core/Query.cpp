#include "Query.h"

#include "Database.h"
#include "Messages.h"
#include "SavableText.h"

#include <QSqlDriver>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

bool prepareAndRun(QSqlQuery& query, const SqlText& sql, QString* error)
{
    if (!query.prepare(sql.text)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant& value : sql.values) {
        // A null QString would be stored as NULL; text columns hold '' instead.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QString(u""_s));
        else
            query.addBindValue(value);
    }
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

bool hasUnsavableValue(const SqlText& sql)
{
    for (const QVariant& value : sql.values) {
        if (value.typeId() == QMetaType::QString && !IsSavableText(value.toString()))
            return true;
    }
    return false;
}

bool isRead(const QString& sql)
{
    return sql.trimmed().startsWith(u"Select"_s, Qt::CaseInsensitive);
}

} // namespace

bool runQuery(QSqlQuery& query, const SqlText& sql, QString* error)
{
    query.finish();
    // Every text the operator typed reaches the database here.
    if (hasUnsavableValue(sql)) {
        *error = UnsavableTextMessage();
        return false;
    }
    // Qt's PostgreSQL driver reads a forward-only result row by row from the
    // server, and any other statement on the connection meanwhile throws the
    // rest away ("Query results lost"); lists read rows while a timer tick or
    // a lookup runs, so there every result is read whole.
    if (query.isForwardOnly() && query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        query.setForwardOnly(false);
    if (prepareAndRun(query, sql, error))
        return true;
    // After the server came back a read is simply asked again; a write may
    // have landed before the line broke, so it stays reported as failed and
    // the operator looks and repeats it.
    if (Database::reconnectIfLost(query.driver()) && isRead(sql.text)) {
        query.finish();
        return prepareAndRun(query, sql, error);
    }
    return false;
}

bool OpenQuery(QSqlQuery& query, const SqlText& sql, const QString& failMessage)
{
    QString error;
    if (runQuery(query, sql, &error))
        return true;
    query.finish();
    messages().information(failMessage);
    return false;
}

QSqlQuery OpenTempQuery(const SqlText& sql, const QString& failMessage)
{
    QSqlQuery query(Database::connection());
    OpenQuery(query, sql, failMessage);
    return query;
}

int ExecSql(const SqlText& sql)
{
    QSqlQuery query(Database::connection());
    QString error;
    if (!runQuery(query, sql, &error)) {
        messages().information(u"SQL命令执行出错"_s);
        return 0;
    }
    return query.numRowsAffected();
}

} // namespace gw
