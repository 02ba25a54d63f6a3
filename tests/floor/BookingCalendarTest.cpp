/*
 * Checks the pure marking functions with data rows: BookedHours for the hours of one day,
 * BookedDays for the days of one month, and DayMarks and MonthMarks, which give one list of marks
 * for each room name. The loaders LoadCalendarRooms, LoadDayBookings and LoadMonthBookings are
 * checked against a real test database. The rows fix the rules: the hour holding the end is
 * marked, but an end at exactly midnight marks nothing on the new day. Begin equal to end marks
 * its one hour, and an end before the begin marks nothing. monthAgreesWithDays ties the month view
 * to the day view over February 2026.
 */
#include "BookingCalendar.h"
#include "Bookings.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Which hours and days the booking calendar marks. Whole dates are compared,
// so bookings across month and year ends land on the right cells.
class BookingCalendarTest : public QObject {
    Q_OBJECT
private slots:
    void bookedHours_data();
    void bookedHours();
    void bookedDays_data();
    void bookedDays();
    void monthAgreesWithDays_data();
    void monthAgreesWithDays();
    void marksFollowRoomNames();
    void loadsOnlyOverlappingBookings();
};

namespace {
// Local date and time. Minutes and seconds default to zero for the many whole-hour rows.
QDateTime at(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}
// Inclusive at both ends. It is empty when first is greater than last.
QList<int> range(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}
} // namespace

void BookingCalendarTest::bookedHours_data()
{
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QList<int>>("hours");
    const QDate july5(2026, 7, 5);
    QTest::newRow("10:15 to 12:40") << at(2026, 7, 5, 10, 15) << at(2026, 7, 5, 12, 40) << july5
                                    << QList<int>{10, 11, 12};
    QTest::newRow("22:00 to 02:00, first day")
        << at(2026, 7, 5, 22) << at(2026, 7, 6, 2) << july5 << QList<int>{22, 23};
    // The end at exactly 02:00 still marks hour 2, unlike an end at midnight below.
    QTest::newRow("22:00 to 02:00, next day")
        << at(2026, 7, 5, 22) << at(2026, 7, 6, 2) << QDate(2026, 7, 6) << QList<int>{0, 1, 2};
    QTest::newRow("day before to day after")
        << at(2026, 7, 4, 9) << at(2026, 7, 6, 9) << july5 << range(0, 23);
    QTest::newRow("whole day from midnight to midnight")
        << at(2026, 7, 5, 0) << at(2026, 7, 6, 0) << july5 << range(0, 23);
    // Midnight is the one exact end that adds no hour to the new day. The row after it shows the
    // same booking filling 20 to 23 on the day before.
    QTest::newRow("ends exactly at midnight of the day")
        << at(2026, 7, 4, 20) << at(2026, 7, 5, 0) << july5 << QList<int>{};
    QTest::newRow("same booking, the day before")
        << at(2026, 7, 4, 20) << at(2026, 7, 5, 0) << QDate(2026, 7, 4) << QList<int>{20, 21, 22, 23};
    // On a month-long booking, the first day runs from the begin hour to 23, the last day from 0
    // to the end hour, and any day between is full.
    QTest::newRow("5 July 10:00 to 5 August 09:00 on 5 July")
        << at(2026, 7, 5, 10) << at(2026, 8, 5, 9) << july5 << range(10, 23);
    QTest::newRow("5 July 10:00 to 5 August 09:00 on 5 August")
        << at(2026, 7, 5, 10) << at(2026, 8, 5, 9) << QDate(2026, 8, 5) << range(0, 9);
    QTest::newRow("5 July 10:00 to 5 August 09:00 on 20 July")
        << at(2026, 7, 5, 10) << at(2026, 8, 5, 9) << QDate(2026, 7, 20) << range(0, 23);
    // Same day number in another month or year marks nothing, because whole dates are compared and
    // not day numbers alone.
    QTest::newRow("same day of another month")
        << at(2026, 6, 5, 10) << at(2026, 6, 5, 12) << july5 << QList<int>{};
    QTest::newRow("same day of another year")
        << at(2025, 7, 5, 10) << at(2025, 7, 5, 12) << july5 << QList<int>{};
    QTest::newRow("over the year end")
        << at(2026, 12, 31, 23, 30) << at(2027, 1, 1, 1, 30) << QDate(2027, 1, 1) << QList<int>{0, 1};
    // Zero length still marks the hour it sits in, while a reversed period marks nothing.
    QTest::newRow("begin equals end") << at(2026, 7, 5, 14) << at(2026, 7, 5, 14) << july5 << QList<int>{14};
    QTest::newRow("end before begin") << at(2026, 7, 5, 14) << at(2026, 7, 5, 13) << july5 << QList<int>{};
}

void BookingCalendarTest::bookedHours()
{
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(QDate, day);
    QFETCH(QList<int>, hours);
    QCOMPARE(BookedHours(begin, end, day), hours);
}

void BookingCalendarTest::bookedDays_data()
{
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("days");
    QTest::newRow("28 July to 3 August, July")
        << at(2026, 7, 28, 9) << at(2026, 8, 3, 9) << 7 << range(28, 31);
    QTest::newRow("28 July to 3 August, August")
        << at(2026, 7, 28, 9) << at(2026, 8, 3, 9) << 8 << range(1, 3);
    // June has no day 31, so that column stays empty.
    QTest::newRow("29 June to 2 July, June")
        << at(2026, 6, 29, 9) << at(2026, 7, 2, 9) << 6 << QList<int>{29, 30};
    QTest::newRow("29 June to 2 July, July") << at(2026, 6, 29, 9) << at(2026, 7, 2, 9) << 7 << range(1, 2);
    QTest::newRow("5 July 10:00 to 5 August 09:00, July")
        << at(2026, 7, 5, 10) << at(2026, 8, 5, 9) << 7 << range(5, 31);
    QTest::newRow("5 July 10:00 to 5 August 09:00, August")
        << at(2026, 7, 5, 10) << at(2026, 8, 5, 9) << 8 << range(1, 5);
    QTest::newRow("10:15 to 12:40 on one day")
        << at(2026, 7, 5, 10, 15) << at(2026, 7, 5, 12, 40) << 7 << QList<int>{5};
    // Consistent with the hour rule: a midnight end on 1 August gives August no day.
    QTest::newRow("ends at midnight starting 1 August")
        << at(2026, 7, 30, 20) << at(2026, 8, 1, 0) << 8 << QList<int>{};
    // Asked for February, a booking from 20 January to 10 March covers days 1 to 28 of 2026.
    QTest::newRow("over the whole month") << at(2026, 1, 20, 0) << at(2026, 3, 10, 0) << 2 << range(1, 28);
    QTest::newRow("other month only") << at(2026, 5, 1, 9) << at(2026, 5, 31, 9) << 7 << QList<int>{};
    // The year is fixed at 2026 in bookedDays, so July 2025 marks nothing.
    QTest::newRow("same month a year later") << at(2025, 7, 5, 9) << at(2025, 7, 9, 9) << 7 << QList<int>{};
}

void BookingCalendarTest::bookedDays()
{
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(int, month);
    QFETCH(QList<int>, days);
    QCOMPARE(BookedDays(begin, end, 2026, month), days);
}

void BookingCalendarTest::monthAgreesWithDays_data()
{
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    // The rows cover a midnight end (days 10 and 11 only) and one second past it (which adds 12).
    // They also cover a begin at 23:59:59 (which still marks 10) and a run into March.
    QTest::newRow("ends at midnight") << at(2026, 2, 10, 22) << at(2026, 2, 12, 0);
    QTest::newRow("ends one second after midnight") << at(2026, 2, 10, 22) << at(2026, 2, 12, 0, 0, 1);
    QTest::newRow("begins at the last second") << at(2026, 2, 10, 23, 59, 59) << at(2026, 2, 11, 3);
    QTest::newRow("into March") << at(2026, 2, 27, 12) << at(2026, 3, 2, 12);
}

// The month view marks exactly the days on which the day view marks an hour.
void BookingCalendarTest::monthAgreesWithDays()
{
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QList<int> expected;
    // February 2026 has 28 days. Any day with at least one booked hour is expected in the month
    // view.
    for (int day = 1; day <= 28; ++day) {
        if (!BookedHours(begin, end, QDate(2026, 2, day)).isEmpty())
            expected << day;
    }
    // Guards against passing on two empty lists.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(BookedDays(begin, end, 2026, 2), expected);
}

void BookingCalendarTest::marksFollowRoomNames()
{
    // A01 is listed twice. Each row is matched by name, so rows 0 and 2 get the same marks.
    const QStringList rooms{u"A01"_s, u"A02"_s, u"A01"_s};
    const QList<BookingRecord> bookings{
        {2, u"A01"_s, at(2026, 7, 5, 10), at(2026, 7, 5, 11), {}, {}},
        {3, u"A01"_s, at(2026, 7, 5, 11), at(2026, 7, 5, 12), {}, {}},  // overlaps: hour 11 once
        {4, u"已删除"_s, at(2026, 7, 5, 8), at(2026, 7, 5, 9), {}, {}}, // room not listed
        {5, u"A02"_s, at(2026, 7, 6, 8), at(2026, 7, 6, 9), {}, {}},    // another day
    };
    // Hour 11 from the two touching A01 bookings appears once, in ascending order. The booking
    // named 已删除 matches no row, and A02's booking is on 6 July.
    const QList<QList<int>> day = DayMarks(rooms, bookings, QDate(2026, 7, 5));
    QCOMPARE(day, (QList<QList<int>>{{10, 11, 12}, {}, {10, 11, 12}}));
    // Only the month of the given date matters, so 19 July still shows A02's 6 July booking on day
    // 6.
    const QList<QList<int>> month = MonthMarks(rooms, bookings, QDate(2026, 7, 19));
    QCOMPARE(month, (QList<QList<int>>{{5}, {6}, {5}}));
}

void BookingCalendarTest::loadsOnlyOverlappingBookings()
{
    TestProgram program;
    program.createAndOpenDatabase();
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"A02"_s, u"空闲"_s);
    QString error;
    auto book = [&](const QDateTime& begin, const QDateTime& end) {
        // QVERIFY returns from the lambda, not from this test, on failure.
        QVERIFY(AddBooking(room, {0, u"A01"_s, begin, end, u"1:00:00"_s, QString()}, &error));
    };
    book(at(2026, 7, 4, 20), at(2026, 7, 5, 0)); // ends at midnight: not part of 5 July
    book(at(2026, 7, 5, 23, 59, 59), at(2026, 7, 6, 1));
    book(at(2026, 7, 6, 0, 0, 0), at(2026, 7, 6, 1)); // next day only
    book(at(2026, 6, 1, 0), at(2026, 8, 1, 0));       // across the whole month
    QStringList rooms;
    QVERIFY(LoadCalendarRooms(&rooms, &error));
    QCOMPARE(rooms, (QStringList{u"A01"_s, u"A02"_s}));
    QList<BookingRecord> bookings;
    QVERIFY(LoadDayBookings(QDate(2026, 7, 5), &bookings, &error));
    QList<int> keys;
    for (const BookingRecord& b : bookings)
        keys << b.index;
    // The expected keys 3 and 5 are the booking beginning at 23:59:59 and the one across the
    // month. The one ending at midnight and the one on 6 July are left out.
    QCOMPARE(keys, (QList<int>{3, 5}));
    // The month-long booking fills all of 5 July for A01. A02 has none.
    QCOMPARE(DayMarks(rooms, bookings, QDate(2026, 7, 5)), (QList<QList<int>>{range(0, 23), {}}));
    QVERIFY(LoadMonthBookings(QDate(2026, 7, 5), &bookings, &error));
    // All four bookings touch July, so the month load returns each of them.
    QCOMPARE(bookings.size(), 4);
    // The month-long booking ends at 00:00 on 1 August, so July is full from 1 to 31.
    QCOMPARE(MonthMarks(rooms, bookings, QDate(2026, 7, 5)), (QList<QList<int>>{range(1, 31), {}}));
}

QTEST_GUILESS_MAIN(BookingCalendarTest)
#include "BookingCalendarTest.moc"
