#include "Database.h"

#include "Passwords.h"
#include "Schema.h"
#include "SchemaUpgrade.h"

#include <QFileInfo>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace gw::Database {

QSqlDatabase connection()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

bool open(const QString& path, QString* error)
{
    close();
    if (!QFileInfo(path).isFile()) {
        *error = u"数据库文件不存在：%1"_s.arg(path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s);
    db.setDatabaseName(path);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=3000"_s);
    if (!db.open()) {
        *error = u"数据库文件无法打开：%1\n%2"_s.arg(path, db.lastError().text());
        close();
        return false;
    }
    QString problem = Schema::check(db);
    if (problem.isEmpty()) {
        const int recorded = Schema::fileVersion(db, &problem);
        if (recorded >= 0 && recorded < Schema::version) {
            if (UpgradeOpenDatabase(recorded, &problem))
                problem = Schema::check(db);
            else
                problem = u"该文件由旧版本软件创建，升级到新版本没有成功，文件保持原样，未作任何改动。\n原因：%1"_s.arg(
                    problem);
        }
    }
    if (!problem.isEmpty()) {
        *error = u"数据库文件无法打开：%1\n%2"_s.arg(path, problem);
        close();
        return false;
    }
    HashPlainPasswords(db);
    return true;
}

bool isOpen()
{
    return connection().isOpen();
}

void close()
{
    {
        QSqlDatabase db = connection();
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)))
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

} // namespace gw::Database
