#include "SchemaUpgrade.h"

#include "Clock.h"
#include "Database.h"
#include "Maintenance.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

bool ApplyUpgradeSteps(QSqlDatabase db, int fromVersion, const std::vector<Schema::Step>& steps, QString* error)
{
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    int reached = fromVersion;
    QSqlQuery query(db);
    const Engine engine = Dialect::isPostgres(db) ? Engine::PostgreSQL : Engine::SQLite;
    if (engine == Engine::PostgreSQL) {
        // Several desks may start the new version at once: the first one
        // upgrades, the others wait here and then find the work done.
        if (!query.exec(u"LOCK TABLE ServerInfo IN EXCLUSIVE MODE"_s)) {
            *error = query.lastError().text();
            return false;
        }
        const int recorded = Schema::fileVersion(db, error);
        if (recorded < 0)
            return false;
        fromVersion = recorded;
        reached = recorded;
    }
    for (const Schema::Step& step : steps) {
        if (step.version <= fromVersion)
            continue;
        for (const QString& statement : step.statements) {
            if (!query.exec(statement)) {
                *error = query.lastError().text();
                return false;
            }
        }
        reached = step.version;
    }
    // Inside the transaction: a file marked with the new version has every change.
    if (!query.exec(Schema::versionMarkStatement(engine, reached))) {
        *error = query.lastError().text();
        return false;
    }
    query.finish();
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

QString UpgradeSafetyCopyPath(const QDateTime& moment)
{
    return BackupFolder() + u"/升级前备份"_s + moment.toString(u"yyyyMMddHHmmss"_s) + u".db"_s;
}

bool UpgradeOpenDatabase(int fromVersion, QString* error)
{
    QSqlDatabase db = Database::connection();
    // No safety copy of a server's database: its own backups (pg_dump) are
    // the server administrator's, and the one transaction leaves it as it
    // was on any failure.
    if (Dialect::isPostgres(db))
        return ApplyUpgradeSteps(db, fromVersion, Schema::upgradeSteps(Engine::PostgreSQL), error);
    // The copy is what an operator goes back to should the new version not
    // suit; without it the old file is not touched.
    QString copyError;
    if (!EnsureBackupFolder()) {
        *error = u"无法创建数据库备份目录：%1"_s.arg(BackupFolder());
        return false;
    }
    const QString copy = UpgradeSafetyCopyPath(Clock::now());
    if (!BackupDatabase(copy, &copyError)) {
        *error = u"无法保存升级前备份 %1：%2"_s.arg(copy, copyError);
        return false;
    }
    return ApplyUpgradeSteps(Database::connection(), fromVersion, Schema::upgradeSteps(), error);
}

} // namespace gw
