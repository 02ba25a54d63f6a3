/*
 * Replays a SQL dump from the resources into a SQLite file through a temporary named connection,
 * one statement at a time. Returns the first failure, or an empty string when every statement ran.
 */
#include "VersionOneDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw::test {

QString createVersionOneDatabase(const QString& path)
{
    QFile dump(u":/version1.sql"_s);
    if (!dump.open(QIODevice::ReadOnly | QIODevice::Text))
        return dump.errorString();
    const QString name = u"version1"_s;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        if (!db.open())
            error = db.lastError().text();
        QSqlQuery query(db);
        QString statement;
        // A dump's statements end at the end of their line.
        while (error.isEmpty() && !dump.atEnd()) {
            const QString line = QString::fromUtf8(dump.readLine()).trimmed();
            if (line.startsWith(u"--"_s))
                continue;
            statement += line + u'\n';
            // Trimmed lines gather until one ends with ';', so a statement may span lines; a final
            // statement without ';' is never run.
            if (!line.endsWith(u';'))
                continue;
            if (!query.exec(statement))
                error = statement.left(200) + query.lastError().text();
            statement.clear();
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace gw::test
