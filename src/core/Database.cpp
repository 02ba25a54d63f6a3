#include "Database.h"

#include "Passwords.h"
#include "Schema.h"
#include "SchemaUpgrade.h"
#include "Transaction.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace gw::Database {

namespace {

QString defaultName()
{
    return QLatin1String(QSqlDatabase::defaultConnection);
}

// Empty when the open database is one this version can use, after bringing an
// older one up to date.
QString checkAndUpgrade(QSqlDatabase db)
{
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
    return problem;
}

} // namespace

QSqlDatabase connection()
{
    return QSqlDatabase::database(defaultName(), false);
}

namespace {

// A desk that stalls or loses power in the middle of a write keeps its locks
// until the server notices. Other desks wait for a lock at most 15 s and then
// get an error instead of a frozen window; the server ends a session that sits
// in an open transaction for a minute, and finds a vanished desk by its
// keepalives within about a minute instead of hours.
void limitWaits(QSqlDatabase db)
{
    QSqlQuery session(db);
    for (const char16_t* setting :
         {u"SET lock_timeout = '15s'", u"SET idle_in_transaction_session_timeout = '60s'",
          u"SET tcp_keepalives_idle = 30", u"SET tcp_keepalives_interval = 10", u"SET tcp_keepalives_count = 3"})
        session.exec(QString::fromUtf16(setting));
}

} // namespace

bool connectTo(const DatabaseTarget& target, const QString& name, QString* error)
{
    if (!target.isPostgres()) {
        if (!QFileInfo(target.location).isFile()) {
            *error = u"数据库文件不存在：%1"_s.arg(target.location);
            return false;
        }
        bool opened = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(target.location);
            db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=3000"_s);
            opened = db.open();
            if (!opened)
                *error = u"数据库文件无法打开：%1\n%2"_s.arg(target.location, db.lastError().text());
        }
        if (!opened)
            disconnect(name);
        return opened;
    }
    // Qt puts a blank before the options, so libpq would not take a URI for
    // one; its complaint would quote the URI whole, password and all.
    if (target.location.contains(u"://"_s)) {
        *error = u"无法连接数据库服务器：连接字符串请用 key=value 的形式（例如 host=10.0.0.5 dbname=rink user=desk1），不能用 URI"_s;
        return false;
    }
    // Qt's driver hands the options to libpq as they are, a ";" turned into a
    // blank; a string that holds one would reach the server changed.
    if (target.location.contains(u';')) {
        *error = u"数据库连接字符串不能含有分号（;）：%1"_s.arg(WithoutPassword(target.location));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s)) {
        *error = u"无法连接数据库服务器：缺少 Qt 的 PostgreSQL 驱动（libqt6sql6-psql）"_s;
        return false;
    }
    // Without a limit a server whose machine is off holds every attempt for
    // minutes (the system's own TCP timeout), the desk frozen meanwhile; a
    // connect_timeout in the string or the environment still wins.
    if (!qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT"))
        qputenv("PGCONNECT_TIMEOUT", "5");
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setConnectOptions(target.location);
        opened = db.open();
        if (!opened) {
            QString reason = db.lastError().databaseText().trimmed();
            if (reason.isEmpty())
                reason = db.lastError().text().trimmed();
            *error = u"无法连接数据库服务器：%1"_s.arg(WithoutPasswordValues(reason, target.location));
        } else if (QSqlQuery encoding(db); encoding.exec(u"SHOW server_encoding"_s) && encoding.next() &&
                   encoding.value(0).toString().compare(u"UTF8"_s, Qt::CaseInsensitive) != 0) {
            // Texts would be stored as bytes of another code, and lengths and
            // sorting would no longer agree with a database file's.
            *error = u"数据库的字符编码是 %1，本软件需要 UTF8 编码的数据库"
                     "（CREATE DATABASE … ENCODING 'UTF8' TEMPLATE template0）"_s.arg(encoding.value(0).toString());
            opened = false;
        } else {
            limitWaits(db);
        }
    }
    if (!opened)
        disconnect(name);
    return opened;
}

void disconnect(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
}

bool open(const QString& path, QString* error)
{
    return open(DatabaseTarget{Engine::SQLite, path}, error);
}

bool open(const DatabaseTarget& target, QString* error)
{
    close();
    if (!connectTo(target, defaultName(), error))
        return false;
    if (const QString problem = checkAndUpgrade(connection()); !problem.isEmpty()) {
        *error = (target.isPostgres() ? u"数据库无法打开：%1\n%2"_s : u"数据库文件无法打开：%1\n%2"_s)
                     .arg(target.displayName(), problem);
        close();
        return false;
    }
    HashPlainPasswords(connection());
    return true;
}

bool isOpen()
{
    return connection().isOpen();
}

void close()
{
    disconnect(defaultName());
}

namespace {

int reconnectionCount = 0;

} // namespace

int reconnections()
{
    return reconnectionCount;
}

bool reconnectIfLost(const QSqlDriver* failedOn)
{
    // The channels the desk listened on, kept from the moment the old session
    // was closed until a new one has them again, over failed attempts too.
    static QStringList channels;
    // While the server stays away every timer tick fails. A server that is
    // down refuses at once, and the desk may try again at the next tick; a
    // machine that is off answers no attempt before connect_timeout, the
    // window frozen meanwhile, so after such a slow failure it waits a while.
    static QElapsedTimer lastSlowFailure;
    constexpr qint64 retryAfterMs = 30000;
    constexpr qint64 slowAttemptMs = 1000;
    QSqlDatabase db = connection();
    if (!db.isValid() || failedOn != db.driver() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL ||
        Transaction::isOpenOn(db))
        return false;
    QSqlDriver* driver = db.driver();
    if (db.isOpen()) {
        if (QSqlQuery probe(db); probe.exec(u"Select 1"_s))
            return false;
    }
    if (lastSlowFailure.isValid() && !lastSlowFailure.hasExpired(retryAfterMs))
        return false;
    // Qt may already have marked the broken connection closed; opening it
    // again forgets the subscriptions either way.
    for (const QString& channel : driver->subscribedToNotifications())
        if (!channels.contains(channel))
            channels.append(channel);
    db.close();
    QElapsedTimer attempt;
    attempt.start();
    if (!db.open()) {
        if (attempt.hasExpired(slowAttemptMs))
            lastSlowFailure.start();
        return false;
    }
    lastSlowFailure.invalidate();
    ++reconnectionCount;
    limitWaits(db);
    // The driver object stays, so whoever listened to its notices keeps its
    // connection to them; only the server's subscriptions are new.
    for (const QString& channel : std::exchange(channels, {}))
        driver->subscribeToNotification(channel);
    return true;
}

} // namespace gw::Database
