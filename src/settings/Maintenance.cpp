#include "Maintenance.h"

#include "Clock.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "Query.h"
#include "Schema.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Opens the file on a connection of its own and checks it the way start-up does.
QString checkDatabaseFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return u"文件不存在：%1"_s.arg(path);
    const QString name = u"check-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        problem = db.open() ? Schema::check(db) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

// Copies through a temporary file that replaces the target only when complete.
bool replaceFile(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            *error = in.error() != QFile::NoError ? in.errorString() : out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

QString BackupFolder()
{
    return globals().AppDir + u"数据库备份"_s;
}

QString DefaultBackupName(const QDate& day)
{
    return u"锐滑晶轮"_s + ShortDateFileText(day) + u".db"_s;
}

bool EnsureBackupFolder()
{
    return QDir().mkpath(BackupFolder());
}

bool BackupDatabase(const QString& target, QString* error)
{
    // VACUUM INTO refuses an existing file: write beside the target, then move it over.
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"VACUUM INTO ?"_s, {partial}), error)) {
        QFile::remove(partial);
        return false;
    }
    const bool moved = (!QFile::exists(target) || QFile::remove(target)) && QFile::rename(partial, target);
    if (!moved) {
        *error = u"无法写入文件：%1"_s.arg(target);
        QFile::remove(partial);
        return false;
    }
    return true;
}

RestoreOutcome RestoreDatabase(const QString& source, QString* error)
{
    const QString problem = checkDatabaseFile(source);
    if (!problem.isEmpty()) {
        *error = problem;
        return RestoreOutcome::NotOurs;
    }
    const QString current = databasePath();
    if (!EnsureBackupFolder()
        || !BackupDatabase(BackupFolder() + u"/恢复前备份"_s + Clock::now().toString(u"yyyyMMddHHmmss"_s) + u".db"_s,
                           error))
        return RestoreOutcome::SafetyCopyFailed;

    Database::close();
    const bool copied = replaceFile(source, current, error);
    QString reopenError;
    Database::open(current, &reopenError);
    if (!copied)
        return RestoreOutcome::CopyFailed;
    return RestoreOutcome::Done;
}

bool ClearBookings(QString* error)
{
    Transaction transaction;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Delete From Book Where BookIndex > 1"_s), error)
        || !runQuery(query, SqlText(u"Update Room Set RoomState = '空闲' Where RoomState = '预订'"_s), error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

bool ClearOpenConsumption(QString* error)
{
    Transaction transaction;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Delete From Cost Where CostBill = 0"_s), error)
        || !runQuery(query, SqlText(u"Update Room Set RoomOtherCost = 0"_s), error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace gw
