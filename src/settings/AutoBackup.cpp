#include "AutoBackup.h"

#include "AuditLog.h"
#include "Database.h"
#include "DatabaseCopy.h"
#include "Maintenance.h"
#include "Settings.h"
#include "SharedAutoBackup.h"
#include "SqlDialect.h"
#include "StaleFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const QString prefix = u"自动备份"_s;
const QString stampForm = u"yyyyMMddHHmmss"_s;
constexpr int keptDays = 14;
constexpr int keptMonths = 12;

sqlite3* handleOf(QSqlDatabase db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Copies the open database page by page with SQLite's online backup into a
// partial file beside the target, renamed into place when complete. Unlike
// VACUUM INTO it is not refused while a list still reads rows on the
// connection, and it stops between steps once the time limit has passed: a
// slow disk or a huge file must not hold up the start or the end of the program.
bool copyOpenDatabase(const QString& target, int timeLimitMs, QString* error)
{
    if (Dialect::isPostgres(Database::connection())) {
        CopyReport report;
        return copyDatabaseToFile(Database::connection(), target, ExistingFile::Replace, &report, error,
                                  QDeadlineTimer(timeLimitMs));
    }
    sqlite3* source = handleOf(Database::connection());
    if (!source) {
        *error = u"数据库没有打开"_s;
        return false;
    }
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    sqlite3* copy = nullptr;
    int result = sqlite3_open_v2(partial.toUtf8().constData(), &copy,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool late = false;
    if (result == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (!backup) {
            result = sqlite3_errcode(copy);
        } else {
            const QDeadlineTimer deadline(timeLimitMs);
            do {
                result = sqlite3_backup_step(backup, 256);
                late = result != SQLITE_DONE && deadline.hasExpired();
            } while (!late && (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED));
            const int finished = sqlite3_backup_finish(backup);
            if (result == SQLITE_DONE)
                result = finished;
        }
    }
    const QString message = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString();
    sqlite3_close(copy);
    if (late || result != SQLITE_OK) {
        QFile::remove(partial);
        *error = late ? u"备份超过 %1 秒没有完成，已停止"_s.arg(timeLimitMs / 1000.0) : message;
        return false;
    }
    // One rename: an earlier copy of that name is replaced whole or not at all.
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(target).toStdString(),
                            renameError);
    if (renameError) {
        QFile::remove(partial);
        *error = u"无法写入文件：%1"_s.arg(target);
        return false;
    }
    return true;
}

QStringList folderEntries()
{
    return QDir(AutoBackupFolder()).entryList({prefix + u"*.db"_s}, QDir::Files);
}

} // namespace

QString AutoBackupFolder()
{
    return BackupFolder() + u"/自动备份"_s;
}

QString AutoBackupName(const QDateTime& moment)
{
    return prefix + moment.toString(stampForm) + u".db"_s;
}

QDateTime AutoBackupMoment(const QString& fileName)
{
    static const QRegularExpression own(u"^自动备份([0-9]{14})\\.db$"_s);
    const QRegularExpressionMatch match = own.match(fileName);
    if (!match.hasMatch())
        return {};
    return QDateTime::fromString(match.captured(1), stampForm);
}

QStringList AutoBackupsToDelete(const QStringList& fileNames)
{
    QList<std::pair<QDateTime, QString>> copies;
    for (const QString& name : fileNames) {
        const QDateTime moment = AutoBackupMoment(name);
        if (moment.isValid())
            copies.append({moment, name});
    }
    // Newest first: the first copy met of a day or a month is the one it keeps.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QSet<QString> kept;
    QList<QDate> days;
    QList<int> months;
    for (const auto& [moment, name] : copies) {
        const QDate day = moment.date();
        if (!days.contains(day) && days.size() < keptDays) {
            days.append(day);
            kept.insert(name);
        }
        const int month = day.year() * 12 + day.month();
        if (!months.contains(month) && months.size() < keptMonths) {
            months.append(month);
            kept.insert(name);
        }
    }
    QStringList doomed;
    for (const auto& [moment, name] : copies) {
        if (!kept.contains(name))
            doomed.append(name);
    }
    doomed.sort();
    return doomed;
}

bool AutoBackupEnabled()
{
    return readSetting(Setting::AutoBackup) != option::AutoBackupOff;
}

bool AutoBackupDoneOn(const QDate& day)
{
    const QStringList names = folderEntries();
    return std::any_of(names.begin(), names.end(),
                       [&day](const QString& name) { return AutoBackupMoment(name).date() == day; });
}

bool WriteAutoBackup(const QDateTime& now, int timeLimitMs, QString* error)
{
    const QString folder = AutoBackupFolder();
    if (!QDir().mkpath(folder)) {
        *error = u"数据库备份目录创建失败，请检查磁盘属性是否只读"_s;
        return false;
    }
    // A copy stopped by a killed program left its partial file, and SQLite's
    // rollback journal of it, under names no later copy writes to.
    RemoveStaleFiles(folder, QRegularExpression(u"自动备份[0-9]{14}\\.db(\\.[0-9a-f]{12})?\\.part(-journal)?"_s));
    const QString written = AutoBackupName(now);
    if (!copyOpenDatabase(folder + u'/' + written, timeLimitMs, error))
        return false;
    // The copy just written is never let go at once, even when a clock set back
    // dates it before the copies the rule keeps: it holds the newest data.
    const QDir dir(folder);
    for (const QString& name : AutoBackupsToDelete(folderEntries())) {
        if (name != written)
            QFile::remove(dir.filePath(name));
    }
    // As for "备份数据": the row after the copy, on its own, and a log that
    // cannot take it does not undo a copy that is written.
    QString logError;
    WriteAuditLog(Database::connection(), u"自动备份"_s, written, QString(),
                  QDir::toNativeSeparators(folder + u'/' + written), &logError);
    return true;
}

AutoBackupOutcome RunStartBackup(const QDateTime& now)
{
    if (!AutoBackupEnabled())
        return AutoBackupOutcome::Off;
    if (Dialect::isPostgres(Database::connection()))
        return RunSharedStartBackup(now);
    if (AutoBackupDoneOn(now.date()))
        return AutoBackupOutcome::NotDue;
    QString error;
    if (!WriteAutoBackup(now, AutoBackupTimeLimitMs, &error)) {
        ReportAutoBackupFailure(now, error);
        return AutoBackupOutcome::Failed;
    }
    return AutoBackupOutcome::Written;
}

AutoBackupOutcome RunExitBackup(const QDateTime& now)
{
    if (!AutoBackupEnabled())
        return AutoBackupOutcome::Off;
    if (Dialect::isPostgres(Database::connection()))
        return RunSharedExitBackup(now);
    QString error;
    if (!WriteAutoBackup(now, AutoBackupTimeLimitMs, &error)) {
        ReportAutoBackupFailure(now, error);
        return AutoBackupOutcome::Failed;
    }
    return AutoBackupOutcome::Written;
}

// The one place a failed automatic backup is reported: a row in the change log
// (on its own, as it changes nothing) and a line the next start shows once.
void ReportAutoBackupFailure(const QDateTime& when, const QString& reason)
{
    QString text = u"自动备份失败（%1）：%2"_s.arg(when.toString(u"yyyy-MM-dd HH:mm:ss"_s), reason);
    if (Database::isOpen()) {
        QString logError;
        // A log that cannot be written must not hide the failure itself.
        WriteAuditLog(Database::connection(), u"自动备份失败"_s, u"自动备份"_s, QString(), reason, &logError);
    }
    // One line in the options file.
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    writeSetting(Setting::AutoBackupFailure, text);
}

QString TakeAutoBackupFailure()
{
    const QString text = readSetting(Setting::AutoBackupFailure);
    if (!text.isEmpty())
        writeSetting(Setting::AutoBackupFailure, QString());
    return text;
}

} // namespace gw
