#include "ChangeNotices.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

QString channelName()
{
    return QString::fromUtf16(ChangeChannel);
}

} // namespace

ChangeListener::ChangeListener(QObject* parent) : QObject(parent)
{
    // The first notice of a burst starts the wait; the rest of the burst
    // falls into it, and the refresh comes once at its end.
    gate.setSingleShot(true);
    gate.setInterval(Interval);
    connect(&gate, &QTimer::timeout, this, &ChangeListener::changed);
    heartbeat.setInterval(HeartbeatInterval);
    connect(&heartbeat, &QTimer::timeout, this, &ChangeListener::checkSession);
}

ChangeListener::~ChangeListener()
{
    stop();
}

bool ChangeListener::listen(QString* error)
{
    return listen(Database::connection(), error);
}

bool ChangeListener::listen(QSqlDatabase db, QString* error)
{
    stop();
    if (!db.isOpen() || !Dialect::isPostgres(db))
        return true;
    QSqlDriver* target = db.driver();
    if (!target->subscribeToNotification(channelName())) {
        if (error)
            *error = target->lastError().text();
        return false;
    }
    driver = target;
    connect(target, &QSqlDriver::notification, this, &ChangeListener::noticeArrived);
    seenReconnections = Database::reconnections();
    heartbeat.start();
    return true;
}

void ChangeListener::checkSession()
{
    if (!driver)
        return;
    QSqlQuery probe(Database::connection());
    QString error;
    // A failure is no news: the server is still away, and the next beat asks again.
    runQuery(probe, SqlText(u"Select 1"_s), &error);
    if (Database::reconnections() != seenReconnections) {
        seenReconnections = Database::reconnections();
        if (!gate.isActive())
            gate.start();
    }
}

void ChangeListener::stop()
{
    gate.stop();
    heartbeat.stop();
    if (!driver)
        return;
    disconnect(driver, nullptr, this, nullptr);
    if (driver->isOpen())
        driver->unsubscribeFromNotification(channelName());
    driver.clear();
}

void ChangeListener::noticeArrived(const QString& name, QSqlDriver::NotificationSource source, const QVariant&)
{
    // The desk reloads after its own writes already; their notices would
    // only reload it a second time.
    if (name != channelName() || source == QSqlDriver::SelfSource)
        return;
    if (!gate.isActive())
        gate.start();
}

} // namespace gw
