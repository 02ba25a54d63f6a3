#include "AutoBackup.h"

#include "AuditLog.h"
#include "Database.h"
#include "Maintenance.h"
#include "Settings.h"
#include "SharedAutoBackup.h"
#include "SqlDialect.h"
#include "StaleFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const QString prefix = u"自动备份"_s;
const QString stampForm = u"yyyyMMddHHmmss"_s;
constexpr int keptDays = 14;
constexpr int keptMonths = 12;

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
    if (!CopyOpenDatabase(folder + u'/' + written, timeLimitMs, error))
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
