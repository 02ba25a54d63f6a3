/*
 * Tests the booking functions against a fresh database in every test. Each test builds a
 * TestProgram, creates and opens its database and adds one room through addRoom. It then calls
 * AddBooking, LoadBookingsOf, DeleteBooking, EndTask or EditBooking and reads the room's RoomState
 * back through stateOf. The data-driven tests pair a starting state with the state expected
 * afterwards, so one body covers every state row.
 */
#include "Bookings.h"
#include "Database.h"
#include "RoomTasks.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// How bookings and ending a task move a room between idle, booked and running.
class BookingsTest : public QObject {
    Q_OBJECT
private slots:
    void addingABooking_data();
    void addingABooking();
    void deletingBookings_data();
    void deletingBookings();
    void endingATask_data();
    void endingATask();
    void overlappingAndZeroLengthBookingsAreAccepted();

private:
    // Reads the state text straight from the Room table by key, so the check does not go through
    // the functions under test.
    static QString stateOf(int room) { return scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(); }
    static BookingRecord booking(const QString& room, int hours = 1)
    {
        // Every booking starts at 14:00 on one fixed day and ends the given number of hours later,
        // with a use-time text of the hours followed by ':00:00'. For example, hours = 2 gives
        // 14:00 to 16:00 and '2:00:00'. The index is 0 and the last field empty.
        const QDateTime begin(QDate(2026, 12, 20), QTime(14, 0));
        return {0, room, begin, begin.addSecs(hours * 3600), u"%1:00:00"_s.arg(hours), QString()};
    }
};

void BookingsTest::addingABooking_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Only an idle room moves to booked when a booking is added; booked, occupied and overtime
    // rooms keep their state.
    QTest::newRow("idle") << u"空闲"_s << u"预订"_s;
    QTest::newRow("booked") << u"预订"_s << u"预订"_s;
    QTest::newRow("occupied") << u"占用"_s << u"占用"_s;
    QTest::newRow("overtime") << u"超时"_s << u"超时"_s;
}

void BookingsTest::addingABooking()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    TestProgram program;
    program.createAndOpenDatabase();
    const int room = addRoom(u"A01"_s, before);
    QString error;
    QVERIFY(AddBooking(room, booking(u"A01"_s), &error));
    QCOMPARE(stateOf(room), after);
    QList<BookingRecord> list;
    // The default one-hour booking must come back as given: end 15:00 and use-time '1:00:00'.
    QVERIFY(LoadBookingsOf(u"A01"_s, &list, &error));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].useTime, u"1:00:00"_s);
    QCOMPARE(list[0].end, QDateTime(QDate(2026, 12, 20), QTime(15, 0)));
}

void BookingsTest::deletingBookings_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("afterFirst");
    QTest::addColumn<QString>("afterLast");
    // A booked room stays booked while one booking is left and turns idle when the last one goes;
    // an occupied room keeps its state through both deletes.
    QTest::newRow("booked") << u"预订"_s << u"预订"_s << u"空闲"_s;
    QTest::newRow("occupied") << u"占用"_s << u"占用"_s << u"占用"_s;
}

void BookingsTest::deletingBookings()
{
    QFETCH(QString, state);
    QFETCH(QString, afterFirst);
    QFETCH(QString, afterLast);
    TestProgram program;
    program.createAndOpenDatabase();
    const int room = addRoom(u"A01"_s, state);
    QString error;
    QVERIFY(AddBooking(room, booking(u"A01"_s), &error));
    // Two bookings, one and two hours long, so deleting the first still leaves one behind.
    QVERIFY(AddBooking(room, booking(u"A01"_s, 2), &error));
    QList<BookingRecord> list;
    // Both keys are read once here, before any deletion, and are used for both deletes.
    QVERIFY(LoadBookingsOf(u"A01"_s, &list, &error));
    QCOMPARE(int(DeleteBooking(room, list[0].index, &error)), int(WriteOutcome::Done));
    QCOMPARE(stateOf(room), afterFirst);
    QCOMPARE(int(DeleteBooking(room, list[1].index, &error)), int(WriteOutcome::Done));
    QCOMPARE(stateOf(room), afterLast);
}

void BookingsTest::endingATask_data()
{
    QTest::addColumn<bool>("withBooking");
    QTest::addColumn<QString>("after");
    QTest::newRow("no booking") << false << u"空闲"_s;
    QTest::newRow("a booking in the past") << true << u"预订"_s;
}

void BookingsTest::endingATask()
{
    QFETCH(bool, withBooking);
    QFETCH(QString, after);
    TestProgram program;
    program.createAndOpenDatabase();
    // The room starts overtime; ending its task leaves it idle, or booked when a booking exists.
    const int room = addRoom(u"A01"_s, u"超时"_s);
    QString error;
    if (withBooking) {
        BookingRecord past = booking(u"A01"_s);
        // Only the begin moves three years back; the end stays on the fixed day.
        past.begin = past.begin.addYears(-3);
        QVERIFY(AddBooking(room, past, &error));
    }
    QCOMPARE(int(EndTask(room, &error)), int(WriteOutcome::Done));
    QCOMPARE(stateOf(room), after);
}

void BookingsTest::overlappingAndZeroLengthBookingsAreAccepted()
{
    TestProgram program;
    program.createAndOpenDatabase();
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    QString error;
    // A two-hour booking and a zero-length one with the same start overlap, and both are stored.
    QVERIFY(AddBooking(room, booking(u"A01"_s, 2), &error));
    QVERIFY(AddBooking(room, booking(u"A01"_s, 0), &error));
    QCOMPARE(countRows(u"Select * From Book Where BookRoom = 'A01'"_s), 2);
    BookingRecord changed = booking(u"A01"_s, 3);
    // Editing a key that no row has reports NotFound, and the three-hour use-time must then appear
    // in no row.
    QCOMPARE(int(EditBooking(999, changed, &error)), int(WriteOutcome::NotFound));
    QCOMPARE(countRows(u"Select * From Book Where BookUseTime = '3:00:00'"_s), 0);
}

QTEST_GUILESS_MAIN(BookingsTest)
#include "BookingsTest.moc"
