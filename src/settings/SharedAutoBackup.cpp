/*
 * Runs automatic backups of a server database so that only the desk holding a named session lock
 * writes a copy. runShared takes the lock through SessionLock. It returns Failed when the lock
 * call itself fails and OtherDesk when another desk holds the lock. At start it also reads the
 * recorded day and returns NotDue when that day is today. Otherwise it writes the copy within the
 * server time limit and records the day, all while the lock is held, because SessionLock releases
 * it only when runShared returns.
 */
#include "SharedAutoBackup.h"

#include "Database.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// A fixed format, so the stored day parses back the same way on every desk.
const QString dayForm = u"yyyy-MM-dd"_s;

// The server-side lock, released on every way out.
class SessionLock {
public:
    explicit SessionLock(QSqlDatabase db) : database(std::move(db))
    {
        ok = Dialect::tryLockSession(database, QString::fromUtf16(SharedAutoBackupLock), &acquired, &errorText);
    }
    // Releases only a lock this object acquired, never one held by another desk.
    ~SessionLock()
    {
        if (ok && acquired)
            Dialect::unlockSession(database, QString::fromUtf16(SharedAutoBackupLock));
    }
    // A copy would release the same lock a second time.
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    bool failed() const { return !ok; }
    bool held() const { return ok && acquired; }
    QString error() const { return errorText; }

private:
    QSqlDatabase database;
    bool ok = false;
    bool acquired = false;
    QString errorText;
};

enum class When { Start, Exit };

AutoBackupOutcome runShared(const QDateTime& now, When when)
{
    QSqlDatabase db = Database::connection();
    const SessionLock lock(db);
    if (lock.failed()) {
        ReportAutoBackupFailure(now, lock.error());
        return AutoBackupOutcome::Failed;
    }
    if (!lock.held())
        return AutoBackupOutcome::OtherDesk;
    QString error;
    if (when == When::Start) {
        const std::optional<QDate> last = SharedAutoBackupDay(db, &error);
        // A read error stops the start copy. An invalid date, meaning no day is recorded, never
        // equals today, so in that case a copy is written.
        if (!last) {
            ReportAutoBackupFailure(now, error);
            return AutoBackupOutcome::Failed;
        }
        if (*last == now.date())
            return AutoBackupOutcome::NotDue;
    }
    if (!WriteAutoBackup(now, ServerAutoBackupTimeLimitMs, &error)) {
        ReportAutoBackupFailure(now, error);
        return AutoBackupOutcome::Failed;
    }
    // The copy is written; without the day recorded the next desk to start
    // today makes one more, which costs a file, not data.
    if (!RecordSharedAutoBackupDay(db, now.date(), &error))
        ReportAutoBackupFailure(now, u"备份已写入，但服务器未能记录备份日期：%1"_s.arg(error));
    return AutoBackupOutcome::Written;
}

} // namespace

std::optional<QDate> SharedAutoBackupDay(QSqlDatabase db, QString* error)
{
    QSqlQuery query(db);
    query.prepare(u"SELECT InfoValue FROM ServerInfo WHERE InfoName = ?"_s);
    query.addBindValue(u"AutoBackupDay"_s);
    if (!query.exec()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    if (!query.next())
        return QDate();
    // Text that does not parse as dayForm also gives an invalid date, which is treated as no day
    // recorded.
    return QDate::fromString(query.value(0).toString(), dayForm);
}

bool RecordSharedAutoBackupDay(QSqlDatabase db, const QDate& day, QString* error)
{
    // Under the lock no other desk writes the row between these two statements.
    QSqlQuery query(db);
    query.prepare(u"UPDATE ServerInfo SET InfoValue = ? WHERE InfoName = ?"_s);
    query.addBindValue(day.toString(dayForm));
    query.addBindValue(u"AutoBackupDay"_s);
    // No row updated means none exists yet, so the row is inserted. A failed UPDATE skips the
    // INSERT, and its error is reported below.
    if (query.exec() && query.numRowsAffected() == 0) {
        query.prepare(u"INSERT INTO ServerInfo (InfoName, InfoValue) VALUES (?, ?)"_s);
        query.addBindValue(u"AutoBackupDay"_s);
        query.addBindValue(day.toString(dayForm));
        query.exec();
    }
    // lastError belongs to whichever statement ran last.
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

AutoBackupOutcome RunSharedStartBackup(const QDateTime& now)
{
    return runShared(now, When::Start);
}

AutoBackupOutcome RunSharedExitBackup(const QDateTime& now)
{
    // The exit run skips the day check, so every exit that gets the lock writes a copy.
    return runShared(now, When::Exit);
}

} // namespace gw
