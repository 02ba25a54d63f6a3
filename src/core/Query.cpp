#include "Query.h"

#include "Database.h"
#include "Messages.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace gw {

bool runQuery(QSqlQuery& query, const SqlText& sql, QString* error)
{
    query.finish();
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
