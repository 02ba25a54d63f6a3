#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QUuid>

namespace gw {

// A connection of its own to a database file, closed and dropped on every way
// out; `purpose` only makes its name tell who opened it.
class FileConnection {
public:
    FileConnection(const QString& purpose, const QString& path)
        : name(purpose + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name).setDatabaseName(path);
    }
    ~FileConnection()
    {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

private:
    const QString name;
};

} // namespace gw
