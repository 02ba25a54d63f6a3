#include "ChangeNotices.h"
#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"
#include "TestProgram.h"
#include "Transaction.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// Notices on this channel mark a point in the second desk's stream of
// commits: PostgreSQL delivers a connection's notices in commit order, so once
// the marker has arrived every notice committed before it has arrived too,
// and one that is missing was never sent.
const QString markerChannel = u"gw_test_marker"_s;

void exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    QString error;
    QVERIFY2(runQuery(query, SqlText(sql, values), &error), qPrintable(error));
}

} // namespace

// The listener that lets a desk follow the other desks' changes.
class ChangeNoticesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sqliteListensToNothing();
    void anotherDesksCommitReachesTheListener_data();
    void anotherDesksCommitReachesTheListener();
    void aBurstGivesOneChange();
    void rolledBackWriteSendsNothing();
    void ownWriteDoesNotRefresh();
    void stoppedListenerStaysQuiet();

private:
    // Sends the marker from the second desk and waits until it is here.
    void passMarker();
    std::unique_ptr<TestProgram> program;
    QSqlDatabase secondDesk;
    std::unique_ptr<QSignalSpy> markers;
    int room = 0;
};

void ChangeNoticesTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    room = addRoom(u"一号台"_s, u"空闲"_s);
    secondDesk = program->connectSecondDesk(u"secondDesk"_s);
    QVERIFY(secondDesk.isOpen());
    if (onPostgres()) {
        QSqlDriver* driver = Database::connection().driver();
        QVERIFY(driver->subscribeToNotification(markerChannel));
        markers = std::make_unique<QSignalSpy>(driver, &QSqlDriver::notification);
    }
}

void ChangeNoticesTest::cleanup()
{
    markers.reset();
    if (onPostgres())
        Database::connection().driver()->unsubscribeFromNotification(markerChannel);
    secondDesk = {};
    program.reset();
}

void ChangeNoticesTest::passMarker()
{
    exec(secondDesk, u"Select pg_notify(?, 'marker')"_s, {markerChannel});
    QTRY_VERIFY(std::any_of(markers->cbegin(), markers->cend(),
                            [](const QList<QVariant>& notice) { return notice.at(0).toString() == markerChannel; }));
}

void ChangeNoticesTest::sqliteListensToNothing()
{
    if (onPostgres())
        QSKIP("one desk per SQLite file: nothing to follow");
    ChangeListener listener;
    QSignalSpy changes(&listener, &ChangeListener::changed);
    QString error;
    // An inert listener is no failure: the program starts the same way on both engines.
    QVERIFY(listener.listen(&error));
    QVERIFY(error.isEmpty());
    QVERIFY(!listener.isListening());
    exec(secondDesk, u"Update Room Set RoomState = '占用' Where RoomIndex = ?"_s, {room});
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 0);
    QVERIFY(!listener.isWaiting());
}

void ChangeNoticesTest::anotherDesksCommitReachesTheListener_data()
{
    QTest::addColumn<QString>("sql");
    // A table the dashboard shows and tables the finance window shows.
    QTest::newRow("room") << u"Update Room Set RoomState = '占用' Where RoomIndex = %1"_s;
    QTest::newRow("money") << u"Insert Into MoneyTable (MoneyKind, MoneySum) Values ('财务收入', 12.5)"_s;
    QTest::newRow("account") << u"Update Account Set AccountName = AccountName Where AccountIndex > 1"_s;
}

void ChangeNoticesTest::anotherDesksCommitReachesTheListener()
{
    if (!onPostgres())
        QSKIP("notices are PostgreSQL's");
    QFETCH(QString, sql);
    ChangeListener listener;
    QSignalSpy changes(&listener, &ChangeListener::changed);
    QString error;
    QVERIFY2(listener.listen(&error), qPrintable(error));
    QVERIFY(listener.isListening());
    exec(secondDesk, sql.arg(room));
    QTRY_COMPARE(changes.count(), 1);
}

void ChangeNoticesTest::aBurstGivesOneChange()
{
    if (!onPostgres())
        QSKIP("notices are PostgreSQL's");
    ChangeListener listener;
    QSignalSpy changes(&listener, &ChangeListener::changed);
    QString error;
    QVERIFY2(listener.listen(&error), qPrintable(error));
    // A checkout writes the room, the bill and the money record in one commit.
    {
        Transaction transaction(secondDesk);
        exec(secondDesk, u"Update Room Set RoomState = '空闲' Where RoomIndex = ?"_s, {room});
        exec(secondDesk, u"Insert Into Bill (BillSerial, BillRoomName) Values ('261212001', '一号台')"_s);
        exec(secondDesk, u"Insert Into MoneyTable (MoneyKind, MoneySum) Values ('财务收入', 30)"_s);
        QVERIFY(transaction.commit());
    }
    QTRY_COMPARE(changes.count(), 1);
    passMarker();
    QCOMPARE(changes.count(), 1);
    QVERIFY(!listener.isWaiting());
}

void ChangeNoticesTest::rolledBackWriteSendsNothing()
{
    if (!onPostgres())
        QSKIP("notices are PostgreSQL's");
    ChangeListener listener;
    QSignalSpy changes(&listener, &ChangeListener::changed);
    QString error;
    QVERIFY2(listener.listen(&error), qPrintable(error));
    {
        Transaction transaction(secondDesk);
        exec(secondDesk, u"Update Room Set RoomState = '占用' Where RoomIndex = ?"_s, {room});
        // Left without commit: rolled back.
    }
    passMarker();
    QCOMPARE(changes.count(), 0);
    QVERIFY(!listener.isWaiting());
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
}

void ChangeNoticesTest::ownWriteDoesNotRefresh()
{
    if (!onPostgres())
        QSKIP("notices are PostgreSQL's");
    ChangeListener listener;
    QSignalSpy changes(&listener, &ChangeListener::changed);
    QString error;
    QVERIFY2(listener.listen(&error), qPrintable(error));
    exec(Database::connection(), u"Update Room Set RoomState = '占用' Where RoomIndex = ?"_s, {room});
    passMarker();
    // The desk's own notice did arrive; it was only not taken for another desk's.
    QVERIFY(std::any_of(markers->cbegin(), markers->cend(), [](const QList<QVariant>& notice) {
        return notice.at(0).toString() == QString::fromUtf16(ChangeChannel)
               && notice.at(1).value<QSqlDriver::NotificationSource>() == QSqlDriver::SelfSource;
    }));
    QCOMPARE(changes.count(), 0);
    QVERIFY(!listener.isWaiting());
}

void ChangeNoticesTest::stoppedListenerStaysQuiet()
{
    if (!onPostgres())
        QSKIP("notices are PostgreSQL's");
    ChangeListener listener;
    QSignalSpy changes(&listener, &ChangeListener::changed);
    QString error;
    QVERIFY2(listener.listen(&error), qPrintable(error));
    listener.stop();
    QVERIFY(!listener.isListening());
    exec(secondDesk, u"Update Room Set RoomState = '占用' Where RoomIndex = ?"_s, {room});
    passMarker();
    QCOMPARE(changes.count(), 0);
    QVERIFY(!listener.isWaiting());
}

QTEST_GUILESS_MAIN(ChangeNoticesTest)
#include "ChangeNoticesTest.moc"
