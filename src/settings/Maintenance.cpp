#include "Maintenance.h"

#include "AuditLog.h"
#include "Clock.h"
#include "Database.h"
#include "DatabaseCopy.h"
#include "DateText.h"
#include "Globals.h"
#include "Query.h"
#include "Schema.h"
#include "SqlDialect.h"
#include "StaleFiles.h"
#include "Transaction.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Empty when SQLite finds every page of the open file sound; otherwise its
// first findings.
QString damageFound(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(u"PRAGMA integrity_check"_s))
        return query.lastError().text();
    QStringList findings;
    while (query.next())
        findings << query.value(0).toString();
    if (findings == QStringList{u"ok"_s})
        return {};
    return findings.mid(0, 3).join(u'\n');
}

// SQLite's primary result code of a failed statement (its extended code
// carries more in the upper bits).
int sqliteResult(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : -1;
}

constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

// A restore's copy of the chosen file, beside the database so that it is
// renamed into place, never copied a second time. A copy left by a restore
// that was stopped is overwritten by the next.
QString restoreCopyPath(const QString& database)
{
    return database + u".restore.part"_s;
}

void removeRestoreCopy(const QString& copy)
{
    for (const QString& suffix : {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(copy + suffix);
}

// Copies the chosen file with SQLite, in one read of one consistent state:
// a source in WAL mode comes with what its -wal file holds, which a copy of
// the main file's bytes would lose.
RestoreOutcome copyDatabaseFile(const QString& source, const QString& copy, QString* error)
{
    if (!QFileInfo(source).isFile()) {
        *error = u"文件不存在：%1"_s.arg(source);
        return RestoreOutcome::NotOurs;
    }
    const QString name = u"restore-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    RestoreOutcome outcome = RestoreOutcome::Done;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(source);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (!db.open()) {
            *error = db.lastError().text();
            outcome = RestoreOutcome::NotOurs;
        } else {
            QSqlQuery query(db);
            query.prepare(u"VACUUM INTO ?"_s);
            query.addBindValue(copy);
            if (!query.exec()) {
                *error = query.lastError().text();
                const int result = sqliteResult(query.lastError());
                outcome = result == sqliteCorrupt        ? RestoreOutcome::Damaged
                          : result == sqliteNotADatabase ? RestoreOutcome::NotOurs
                                                         : RestoreOutcome::CopyFailed;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

// Checks the copy the way start-up does, then every page: start-up reads only
// the table list and the reserved rows, and a backup with a damaged page must
// not replace sound data. The copy is left in the rollback-journal mode the
// program uses, so no -wal file has to follow it into place.
RestoreOutcome checkDatabaseCopy(const QString& copy, QString* error)
{
    const QString name = u"check-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    RestoreOutcome outcome = RestoreOutcome::Done;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(copy);
        if (!db.open()) {
            *error = db.lastError().text();
            outcome = RestoreOutcome::NotOurs;
        } else if (QSqlQuery journal(db); !journal.exec(u"PRAGMA journal_mode = DELETE"_s)) {
            *error = journal.lastError().text();
            outcome = RestoreOutcome::CopyFailed;
        } else if (const QString problem = Schema::check(db); !problem.isEmpty()) {
            *error = problem;
            outcome = RestoreOutcome::NotOurs;
        } else if (const QString damage = damageFound(db); !damage.isEmpty()) {
            *error = damage;
            outcome = RestoreOutcome::Damaged;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

bool renameOver(const QString& from, const QString& to)
{
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            renameError);
    return !renameError;
}

// True when `target` is the open database file itself, however the path is
// written ("..", a linked folder or file); a second hard link to the same file
// is caught by comparing the files themselves.
bool isOpenDatabaseFile(const QString& target)
{
    const QString live = Database::connection().databaseName();
    const QString canonical = QFileInfo(target).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(live).canonicalFilePath())
        return true;
    std::error_code ignored;
    return std::filesystem::equivalent(QFile::encodeName(target).toStdString(),
                                       QFile::encodeName(live).toStdString(), ignored);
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

bool copyOpenDatabase(const QString& target, QString* error)
{
    // Replacing the open file would delete it under the connection, and every
    // later write would go nowhere.
    if (isOpenDatabaseFile(target)) {
        *error = u"所选文件就是正在使用的数据库文件，请另选备份位置"_s;
        return false;
    }
    // A backup that was killed left its partial file and SQLite's rollback
    // journal of it; under a dated name the next backup does not write to,
    // they would stay for good.
    RemoveStaleFiles(BackupFolder(), QRegularExpression(u"(锐滑晶轮[0-9]{8}|(恢复前|升级前)备份[0-9]{14})\\.db"
                                                        u"(\\.[0-9a-f]{12})?\\.part(-journal)?"_s));
    return CopyOpenDatabase(target, -1, error, CopyCheck::EveryPage);
}

// The restore's own row goes into the file that replaces the database, so it
// lands with the restore or not at all. A backup of an older version has no
// log yet; its restore is then recorded by no row.
RestoreOutcome logRestoreInto(const QString& copy, const QString& source, const QString& safety, QString* error)
{
    const QString name = u"restore-log-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    RestoreOutcome outcome = RestoreOutcome::Done;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(copy);
        if (!db.open()) {
            *error = db.lastError().text();
            outcome = RestoreOutcome::CopyFailed;
        } else if (db.tables().contains(u"AuditLog"_s)
                   && !WriteAuditLog(db, u"恢复数据"_s, QFileInfo(source).fileName(),
                                     u"恢复前备份："_s + QFileInfo(safety).fileName(), QDir::toNativeSeparators(source),
                                     error)) {
            outcome = RestoreOutcome::CopyFailed;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

} // namespace

QString BackupFolder()
{
    return globals().DataDir + u"数据库备份"_s;
}

QString DefaultBackupName(const QDate& day)
{
    return u"锐滑晶轮"_s + ShortDateFileText(day) + u".db"_s;
}

bool EnsureBackupFolder()
{
    return QDir().mkpath(BackupFolder());
}

namespace {

sqlite3* handleOf(QSqlDatabase db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Empty when SQLite finds the open file's pages sound; otherwise its first finding.
QString damageIn(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QString finding;
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW)
        finding = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    else
        finding = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return finding == u"ok"_s ? QString() : finding;
}

std::function<void(int)>& copyStepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Another desk writing the file makes the copy start over; after this many
// new starts the rest is copied in one step, under one read lock.
constexpr int CopyRestartLimit = 20;
// The pause before trying again while another desk holds the file.
constexpr int BusyPauseMs = 50;

} // namespace

void SetCopyStepHookForTests(std::function<void(int)> hook)
{
    copyStepHook() = std::move(hook);
}

bool CopyOpenDatabase(const QString& target, int timeLimitMs, QString* error, CopyCheck check)
{
    if (Dialect::isPostgres(Database::connection())) {
        // The server's data goes into a SQLite file of the same tables, built
        // beside the target and renamed over it when complete and checked.
        CopyReport report;
        return copyDatabaseToFile(Database::connection(), target, ExistingFile::Replace, &report, error,
                                  QDeadlineTimer(timeLimitMs));
    }
    sqlite3* source = handleOf(Database::connection());
    if (!source) {
        *error = u"数据库没有打开"_s;
        return false;
    }
    // A journal left beside an old partial file would be played back into the new one.
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    QFile::remove(partial + u"-journal"_s);
    sqlite3* copy = nullptr;
    int result = sqlite3_open_v2(partial.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
    bool late = false;
    if (result == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (!backup) {
            result = sqlite3_errcode(copy);
        } else {
            const QDeadlineTimer deadline(timeLimitMs);
            int restarts = 0;
            int remaining = -1;
            do {
                // A copy that keeps starting over takes the rest at once.
                result = sqlite3_backup_step(backup, restarts < CopyRestartLimit ? 256 : -1);
                if (copyStepHook())
                    copyStepHook()(result);
                if (result == SQLITE_OK) {
                    // More pages left than before the step: a write elsewhere started it over.
                    const int left = sqlite3_backup_remaining(backup);
                    if (remaining >= 0 && left >= remaining)
                        ++restarts;
                    remaining = left;
                }
                late = result != SQLITE_DONE && deadline.hasExpired();
                if (!late && (result == SQLITE_BUSY || result == SQLITE_LOCKED))
                    sqlite3_sleep(BusyPauseMs);
            } while (!late && (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED));
            const int finished = sqlite3_backup_finish(backup);
            if (result == SQLITE_DONE)
                result = finished;
        }
    }
    QString message = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString();
    // The pages are copied as they are: a damaged file must not pass for a
    // sound backup.
    if (!late && result == SQLITE_OK && check == CopyCheck::EveryPage) {
        const QString damage = damageIn(copy);
        if (!damage.isEmpty()) {
            result = SQLITE_CORRUPT;
            message = u"数据库文件已损坏（%1）"_s.arg(damage);
        }
    }
    sqlite3_close(copy);
    if (late || result != SQLITE_OK) {
        QFile::remove(partial);
        QFile::remove(partial + u"-journal"_s);
        *error = late ? u"备份超过 %1 秒没有完成，已停止"_s.arg(timeLimitMs / 1000.0) : message;
        return false;
    }
    // One rename replaces an older copy of that name: removing it first would
    // leave neither file when the program is stopped in between.
    if (!renameOver(partial, target)) {
        QFile::remove(partial);
        *error = u"无法写入文件：%1"_s.arg(target);
        return false;
    }
    return true;
}

bool BackupDatabase(const QString& target, QString* error)
{
    if (!copyOpenDatabase(target, error))
        return false;
    // A backup changes nothing, so its row is written on its own, after the
    // copy: a database that cannot take a row is when a backup matters most.
    QString logError;
    if (!WriteAuditLog(Database::connection(), u"备份数据"_s, QFileInfo(target).fileName(), QString(),
                       QDir::toNativeSeparators(target), &logError))
        *error = logError;
    return true;
}

QString RestoreRefusal()
{
    if (!Dialect::isPostgres(Database::connection()))
        return {};
    return u"数据库服务器模式下不能在程序内恢复备份。请在所有前台退出后，用 glidewarden --copy-database 备份文件 "
           u"postgres:连接串 复制到一个新的空数据库，再把各前台的连接改到该数据库。"_s;
}

RestoreOutcome RestoreDatabase(const QString& source, QString* error)
{
    if (const QString refusal = RestoreRefusal(); !refusal.isEmpty()) {
        *error = refusal;
        return RestoreOutcome::Refused;
    }
    const QString current = databasePath();
    // A database reached through a link stays a link: the file it points to is replaced.
    const QString canonical = QFileInfo(current).canonicalFilePath();
    const QString target = canonical.isEmpty() ? current : canonical;
    // The chosen file is read once, into a copy beside the database; the copy
    // is what is checked and what is renamed into place, so a file changed or
    // cut short meanwhile cannot slip in unchecked.
    const QString copy = restoreCopyPath(target);
    removeRestoreCopy(copy);
    RestoreOutcome outcome = copyDatabaseFile(source, copy, error);
    if (outcome == RestoreOutcome::Done)
        outcome = checkDatabaseCopy(copy, error);
    if (outcome != RestoreOutcome::Done) {
        removeRestoreCopy(copy);
        return outcome;
    }
    if (!EnsureBackupFolder()) {
        *error = u"数据库备份目录创建失败，请检查磁盘属性是否只读"_s;
        removeRestoreCopy(copy);
        return RestoreOutcome::SafetyCopyFailed;
    }
    const QString safety =
        BackupFolder() + u"/恢复前备份"_s + Clock::now().toString(u"yyyyMMddHHmmss"_s) + u".db"_s;
    if (const RestoreOutcome logged = logRestoreInto(copy, source, safety, error); logged != RestoreOutcome::Done) {
        removeRestoreCopy(copy);
        return logged;
    }
    // SQLite's own copy is consistent but refuses a damaged file, and a damaged
    // file is when a restore is needed most: then its bytes are kept as they are.
    const bool copiedBySqlite = copyOpenDatabase(safety, error);
    Database::close();
    QString reopenError;
    if (!copiedBySqlite && !replaceFile(current, safety, error)) {
        Database::open(current, &reopenError);
        removeRestoreCopy(copy);
        return RestoreOutcome::SafetyCopyFailed;
    }
    const bool replaced = renameOver(copy, target);
    if (!replaced) {
        *error = u"无法写入文件：%1"_s.arg(target);
        removeRestoreCopy(copy);
    }
    Database::open(current, &reopenError);
    return replaced ? RestoreOutcome::Done : RestoreOutcome::CopyFailed;
}

bool ClearBookings(QString* error)
{
    // Without a transaction a failure halfway would leave half a clean-up behind.
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Select Count(*) From Book Where BookIndex > 1"_s), error) || !query.next())
        return false;
    const QString before = u"预订记录："_s + query.value(0).toString() + u"条"_s;
    query.finish();
    if (!runQuery(query, SqlText(u"Delete From Book Where BookIndex > 1"_s), error)
        || !runQuery(query, SqlText(u"Update Room Set RoomState = '空闲' Where RoomState = '预订'"_s), error)
        || !WriteAuditLog(Database::connection(), u"清空预订"_s, u"所有房间"_s, before, QString(), error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

bool ClearOpenConsumption(QString* error)
{
    // Without a transaction a failure halfway would leave half a clean-up behind.
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QSqlQuery query(Database::connection());
    if (!runQuery(query,
                  SqlText(u"Select Count(*), Coalesce(Round(Cast(Sum(CostMoney) As Numeric), 2), 0)"
                          " From Cost Where CostBill = 0"_s),
                  error)
        || !query.next())
        return false;
    const QString before = AuditFields({{u"未结消费"_s, query.value(0).toString() + u"条"_s},
                                        {u"消费金额"_s, AuditMoney(query.value(1).toDouble())}});
    query.finish();
    if (!runQuery(query, SqlText(u"Delete From Cost Where CostBill = 0"_s), error)
        || !runQuery(query, SqlText(u"Update Room Set RoomOtherCost = 0"_s), error)
        || !WriteAuditLog(Database::connection(), u"清空消费"_s, u"所有房间"_s, before, QString(), error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace gw
