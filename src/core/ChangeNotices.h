#pragma once

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTimer>

namespace gw {

// Tells a desk that another desk has committed a change to rooms, bills,
// consumption, bookings, money records, receivables or accounts, so that it
// can reload what it shows. On PostgreSQL the connection listens on the
// change channel; the desk's own writes arrive on it too and are ignored,
// since the desk reloads after those itself. On SQLite only one desk works on
// the file and nothing is listened to.
//
// A burst of notices (a checkout writes several tables) gives one `changed()`,
// at most one every `Interval` ms, and no notice waits longer than that.
//
// A desk that only watches sends no statement of its own, so it would never
// notice that the server restarted: every `HeartbeatInterval` ms the listener
// asks the server something small, which connects again when the session is
// gone; after any reconnection it gives one `changed()`, since the notices
// sent meanwhile went to the old session.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    static constexpr int Interval = 300; // ms
    static constexpr int HeartbeatInterval = 10000; // ms

    explicit ChangeListener(QObject* parent = nullptr);
    ~ChangeListener() override;

    // Listens on `db` (by default the program's connection). True on SQLite
    // too, where it stays inert; false with the server's reason when the
    // subscription was refused.
    bool listen(QString* error);
    bool listen(QSqlDatabase db, QString* error);
    // Stops listening; a `changed()` still waiting is dropped.
    void stop();
    bool isListening() const { return !driver.isNull(); }
    // A notice has come and its `changed()` is still to follow.
    bool isWaiting() const { return gate.isActive(); }
    // Asks the server, and catches up when the desk has connected again since
    // it last looked; the heartbeat calls it.
    void checkSession();

signals:
    void changed();

private:
    void noticeArrived(const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload);

    QPointer<QSqlDriver> driver;
    QTimer gate;
    QTimer heartbeat;
    int seenReconnections = 0;
};

} // namespace gw
