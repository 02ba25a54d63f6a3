#include "AutoBackup.h"

#include "Database.h"
#include "Maintenance.h"
#include "Settings.h"
#include "StaleFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const QString prefix = u"自动备份"_s;
const QString stampForm = u"yyyyMMddHHmmss"_s;
constexpr int keptDays = 14;
constexpr int keptMonths = 12;

int stopWhenLate(void* deadline)
{
    return static_cast<QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

// SQLite checks the deadline every few thousand steps of the copy and stops
// it once passed: a slow disk or a huge file must not hold up the start or
// the end of the program. Removed again when the copy is over.
class TimeLimit {
public:
    TimeLimit(QSqlDatabase db, int milliseconds) : deadline(milliseconds)
    {
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            connection = *static_cast<sqlite3* const*>(handle.constData());
        if (connection)
            sqlite3_progress_handler(connection, 1000, stopWhenLate, &deadline);
    }
    ~TimeLimit()
    {
        if (connection)
            sqlite3_progress_handler(connection, 0, nullptr, nullptr);
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;
    bool expired() const { return deadline.hasExpired(); }

private:
    QDeadlineTimer deadline;
    sqlite3* connection = nullptr;
};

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
    // A copy stopped by a killed program left its partial file under a name
    // no later copy writes to.
    RemoveStaleFiles(folder, QRegularExpression(u"自动备份[0-9]{14}\\.db\\.part"_s));
    bool written = false;
    bool late = false;
    {
        TimeLimit limit(Database::connection(), timeLimitMs);
        written = BackupDatabase(folder + u'/' + AutoBackupName(now), error);
        late = limit.expired();
    }
    if (!written) {
        if (late)
            *error = u"备份超过 %1 秒没有完成，已停止"_s.arg(timeLimitMs / 1000.0);
        return false;
    }
    const QDir dir(folder);
    for (const QString& name : AutoBackupsToDelete(folderEntries()))
        QFile::remove(dir.filePath(name));
    return true;
}

AutoBackupOutcome RunStartBackup(const QDateTime& now)
{
    if (!AutoBackupEnabled())
        return AutoBackupOutcome::Off;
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
    QString error;
    if (!WriteAutoBackup(now, AutoBackupTimeLimitMs, &error)) {
        ReportAutoBackupFailure(now, error);
        return AutoBackupOutcome::Failed;
    }
    return AutoBackupOutcome::Written;
}

// The one place a failed automatic backup is reported. The change log (audit
// log) gets its entry here as well, once that log is part of the program:
// action "自动备份失败", the time and the reason.
void ReportAutoBackupFailure(const QDateTime& when, const QString& reason)
{
    QString text = u"自动备份失败（%1）：%2"_s.arg(when.toString(u"yyyy-MM-dd HH:mm:ss"_s), reason);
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
