/*
 * Tests how the program's database connection behaves when its server session is lost. A second
 * connection, the second desk, ends the program's session and checks what other desks see. Reads
 * and new transactions must reconnect, while a write or transaction that met the drop must fail
 * and not be repeated. Most cases need PostgreSQL and are skipped on a database file. The
 * statement-error case also runs there.
 */
#include "ChangeNotices.h"
#include "Database.h"
#include "Query.h"
#include "TestProgram.h"
#include "Transaction.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// A desk whose server restarted, or whose network dropped, goes on without a
// restart of the program; a write that met the broken line is reported, never
// repeated behind the operator's back.
class ReconnectTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statementsOwnErrorKeepsTheSession();
    void readGoesOnAfterTheSessionWasDropped();
    void writeThatMetTheDropIsReportedNotRepeated();
    void transactionBeginsAfterTheDrop();
    void dropInsideTransactionLosesItsWholeWrite();
    void listenerHearsAgainAfterTheDrop();

private:
    // pg_backend_pid identifies the server process behind the session, so a changed value shows
    // that a new session was made.
    QVariant serverPid();
    // Ends the program's session on the server, as a restart of the server does.
    void dropSession();
    // Runs on the program's own connection; when no error string is passed, the error is collected
    // and dropped.
    bool run(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);

    std::unique_ptr<TestProgram> program;
    // A separate connection from TestProgram. It ends the program's session and reads or writes as
    // another desk would.
    QSqlDatabase secondDesk;
    // Index of the 一号台 room added in init, whose state starts as 空闲.
    int room = 0;
};

void ReconnectTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    room = addRoom(u"一号台"_s, u"空闲"_s);
    secondDesk = program->connectSecondDesk(u"secondDesk"_s);
    QVERIFY(secondDesk.isOpen());
}

void ReconnectTest::cleanup()
{
    // The second desk's handle is released before the program is torn down.
    secondDesk = {};
    program.reset();
}

QVariant ReconnectTest::serverPid()
{
    return scalar(u"Select pg_backend_pid()"_s);
}

void ReconnectTest::dropSession()
{
    // A valid result is taken as a sign that the program's session was ended.
    QVERIFY(dropProgramSession(secondDesk).isValid());
}

bool ReconnectTest::run(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery query(Database::connection());
    QString ignored;
    return runQuery(query, SqlText(sql, values), error ? error : &ignored);
}

void ReconnectTest::statementsOwnErrorKeepsTheSession()
{
    // On a database file there is no server process, so nothing is compared.
    const QVariant before = onPostgres() ? serverPid() : QVariant();
    QString error;
    QVERIFY(!run(u"Select NoSuchColumn From Room"_s, {}, &error));
    QVERIFY(!error.isEmpty());
    // A statement's own error is not a lost connection, so no reconnect happens.
    QVERIFY(!Database::reconnectIfLost(Database::connection().driver()));
    QVERIFY(Database::isOpen());
    if (onPostgres())
        QCOMPARE(serverPid(), before);
    // The same session still serves reads after the error.
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex = ?"_s, {room}), 1);
}

void ReconnectTest::readGoesOnAfterTheSessionWasDropped()
{
    if (!onPostgres())
        QSKIP("a database file has no session to lose");
    const QVariant before = serverPid();
    dropSession();
    QSqlQuery query(Database::connection());
    QString error;
    QVERIFY2(runQuery(query, SqlText(u"Select RoomName From Room Where RoomIndex = ?"_s, {room}), &error),
             qPrintable(error));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), u"一号台"_s);
    // The read succeeded on a new session.
    QVERIFY(serverPid() != before);
}

void ReconnectTest::writeThatMetTheDropIsReportedNotRepeated()
{
    if (!onPostgres())
        QSKIP("a database file has no session to lose");
    dropSession();
    QString error;
    QVERIFY(!run(u"Update Room Set RoomNote = ? Where RoomIndex = ?"_s, {u"甲"_s, room}, &error));
    QVERIFY(!error.isEmpty());
    // Back on a new session, and the failed write was not sent again.
    QCOMPARE(scalar(u"Select RoomNote From Room Where RoomIndex = ?"_s, {room}).toString(), QString());
    QVERIFY(run(u"Update Room Set RoomNote = ? Where RoomIndex = ?"_s, {u"乙"_s, room}));
    QCOMPARE(scalar(u"Select RoomNote From Room Where RoomIndex = ?"_s, {room}).toString(), u"乙"_s);
}

void ReconnectTest::transactionBeginsAfterTheDrop()
{
    if (!onPostgres())
        QSKIP("a database file has no session to lose");
    dropSession();
    Transaction transaction;
    // The transaction begins on a fresh session, even though the old one was dropped.
    QVERIFY2(transaction.isActive(), qPrintable(transaction.error()));
    QVERIFY(run(u"Update Room Set RoomState = '占用' Where RoomIndex = ?"_s, {room}));
    QVERIFY(transaction.commit());
    QSqlQuery seen(secondDesk);
    // Read through the other connection, so the change is known to be committed, not merely
    // visible to the program's own session.
    QVERIFY(seen.exec(u"Select RoomState From Room Where RoomIndex = %1"_s.arg(room)) && seen.next());
    QCOMPARE(seen.value(0).toString(), u"占用"_s);
}

void ReconnectTest::dropInsideTransactionLosesItsWholeWrite()
{
    if (!onPostgres())
        QSKIP("a database file has no session to lose");
    {
        Transaction transaction;
        QVERIFY(transaction.isActive());
        QVERIFY(run(u"Update Room Set RoomNote = '甲' Where RoomIndex = ?"_s, {room}));
        dropSession();
        // Within the transaction nothing reconnects: its first half went with
        // the old session, and a second half alone must not land.
        QVERIFY(!run(u"Update Room Set RoomState = '占用' Where RoomIndex = ?"_s, {room}));
        QVERIFY(!transaction.commit());
    }
    // Both columns come back as one value. '/空闲' means the note is empty and the state is still
    // 空闲, so neither half of the transaction landed.
    QCOMPARE(scalar(u"Select RoomNote || '/' || RoomState From Room Where RoomIndex = ?"_s, {room}).toString(),
             u"/空闲"_s);
}

void ReconnectTest::listenerHearsAgainAfterTheDrop()
{
    if (!onPostgres())
        QSKIP("notices are PostgreSQL's");
    ChangeListener listener;
    QSignalSpy changes(&listener, &ChangeListener::changed);
    QString error;
    // Listening starts before the drop, on the session that is about to be lost.
    QVERIFY2(listener.listen(&error), qPrintable(error));
    dropSession();
    // The desk's next read (a timer tick) finds the session gone and makes a new one.
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
    QSqlQuery write(secondDesk);
    QVERIFY(write.exec(u"Update Room Set RoomState = '占用' Where RoomIndex = %1"_s.arg(room)));
    // Waits, processing events, until the one change notice from the second desk's write arrives
    // through the renewed session.
    QTRY_COMPARE(changes.count(), 1);
}

QTEST_GUILESS_MAIN(ReconnectTest)
#include "ReconnectTest.moc"
