/*
 * Each test runs with a clock fixed at 20 December 2026 09:00, rooms A01 and A02, and usually one
 * A01 booking from 14:00 to 16:00 added by bookA01. The tests cover FindBookingConflict and its
 * question text, the booking and room windows that ask before storing an overlap, and the conflict
 * colour of the calendar. Answers are queued on ScriptedMessages before the action that asks, and
 * the shown list records each question. The expected rule treats periods as half open, so one that
 * only touches the booking's begin or end is not a conflict.
 */
#include "BookingConflicts.h"
#include "BookForm.h"
#include "BookStateForm.h"
#include "BookingCalendar.h"
#include "Bookings.h"
#include "DateTimePickers.h"
#include "RoomForm.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Bookings that overlap: the rule, the questions of the booking and room
// windows (Yes goes on as before, No goes back), and the calendar's colour.
class BookingConflictsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findsTheOverlappingBooking_data();
    void findsTheOverlappingBooking();
    void savingABookingAsksAndNoGoesBack();
    void editingABookingDoesNotMeetItself();
    void startingATaskAsks();
    void adjustingIntoABookingAsks();
    void calendarColoursTheOverlap();

private:
    // Every time is on 20 December, the fake clock's date.
    static QDateTime at(int hour, int minute = 0)
    {
        return QDateTime(QDate(2026, 12, 20), QTime(hour, minute));
    }
    // A booking of A01 from 14:00 to 16:00 on 20 December.
    int bookA01();
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    int roomA = 0;
    int roomB = 0;
};

void BookingConflictsTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    roomA = addRoom(u"A01"_s, u"空闲"_s);
    roomB = addRoom(u"A02"_s, u"空闲"_s);
}

void BookingConflictsTest::cleanup()
{
    messages.reset();
    program.reset();
    clock.reset();
}

int BookingConflictsTest::bookA01()
{
    QString error;
    // QVERIFY returns from the enclosing function on failure, so it sits in a lambda that is
    // called at once, which lets bookA01 still return an int. The highest key is then the booking
    // just added.
    [&] { QVERIFY(AddBooking(roomA, {0, u"A01"_s, at(14), at(16), u"2:00:00"_s, QString()}, &error)); }();
    return scalar(u"Select Max(BookIndex) From Book"_s).toInt();
}

void BookingConflictsTest::findsTheOverlappingBooking_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("overlaps its start") << u"A01"_s << at(13) << at(14, 30) << true;
    QTest::newRow("overlaps its end") << u"A01"_s << at(15, 59) << at(18) << true;
    QTest::newRow("inside it") << u"A01"_s << at(14, 30) << at(15) << true;
    QTest::newRow("around it") << u"A01"_s << at(10) << at(20) << true;
    QTest::newRow("the same period") << u"A01"_s << at(14) << at(16) << true;
    // Touching ends are expected to pass, which makes the periods half open.
    QTest::newRow("ends as it begins") << u"A01"_s << at(12) << at(14) << false;
    QTest::newRow("begins as it ends") << u"A01"_s << at(16) << at(17) << false;
    // A conflict needs the same room name as well as the same day.
    QTest::newRow("another room") << u"A02"_s << at(14) << at(16) << false;
    QTest::newRow("another day") << u"A01"_s << at(14).addDays(1) << at(16).addDays(1) << false;
}

void BookingConflictsTest::findsTheOverlappingBooking()
{
    QFETCH(QString, room);
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(bool, conflict);
    bookA01();
    std::optional<BookingRecord> found;
    QString error;
    QVERIFY(FindBookingConflict(room, begin, end, 0, &found, &error));
    QCOMPARE(found.has_value(), conflict);
    if (found) {
        QCOMPARE(found->begin, at(14));
        // The question quotes both ends of the found booking, as stored dates with minutes.
        QCOMPARE(TaskConflictQuestion(*found),
                 u"该时段已有预订：2026-12-20 14:00–2026-12-20 16:00，仍要继续吗？"_s);
    }
}

void BookingConflictsTest::savingABookingAsksAndNoGoesBack()
{
    bookA01();
    TFormBook form;
    form.Mode = u"新增"_s;
    form.PresetRoom = u"A01"_s;
    form.PresetRoomIndex = roomA;
    form.show();
    form.BeginPickers->setValue(at(15));
    form.EndPickers->setValue(at(17));

    // The No is queued before the save. One question must appear, the window stays open and no row
    // is added.
    messages->answer({false});
    form.ActionYesExecute();
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown[0].kind, u"question"_s);
    QCOMPARE(messages->shown[0].title, u"预订冲突"_s);
    // The saving question ends with 保存, where the task question in TaskConflictQuestion ends with
    // 继续.
    QCOMPARE(messages->shown[0].text, u"该时段已有预订：2026-12-20 14:00–2026-12-20 16:00，仍要保存吗？"_s);
    QVERIFY(form.isVisible()); // No returns to the window, nothing stored
    QCOMPARE(countRows(u"Select * From Book Where BookIndex > 1"_s), 1);

    messages->answer({true});
    form.ActionYesExecute();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // After Yes, the same window saves and the count goes from 1 to 2.
    QCOMPARE(countRows(u"Select * From Book Where BookIndex > 1"_s), 2);

    // Touching the end of the first booking asks nothing.
    messages->clear();
    // The window is reused, now for 12:00 to 14:00, which ends as the booking begins. It is saved
    // with no question.
    form.show();
    form.BeginPickers->setValue(at(12));
    form.EndPickers->setValue(at(14));
    form.ActionYesExecute();
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(countRows(u"Select * From Book Where BookIndex > 1"_s), 3);
}

void BookingConflictsTest::editingABookingDoesNotMeetItself()
{
    const int booking = bookA01();
    TFormBook form;
    // Editing the booking itself to end at 17:00 overlaps only itself, so no question is expected.
    form.Mode = u"修改"_s;
    form.RecordIndex = booking;
    form.show();
    form.EndPickers->setValue(at(17));
    form.ActionYesExecute();
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The end is stored as text in the form yyyy-MM-dd HH:mm:ss.
    QCOMPARE(scalar(u"Select BookEndTime From Book Where BookIndex = ?"_s, {booking}).toString(),
             u"2026-12-20 17:00:00"_s);
}

void BookingConflictsTest::startingATaskAsks()
{
    bookA01();
    // At 13:30 the room shows as booked, and the default end one hour later, 14:30, reaches into
    // the booking.
    clock->set(at(13, 30));
    TFormRoom form;
    form.RecordIndex = roomA; // "预订" now, with the 14:00 booking
    form.show();
    QCOMPARE(form.EndPickers->value(), at(14, 30));

    messages->answer({false});
    form.ActionBeginExecute();
    QCOMPARE(messages->texts(),
             QStringList{u"该时段已有预订：2026-12-20 14:00–2026-12-20 16:00，仍要继续吗？"_s});
    QVERIFY(form.isVisible());
    // No leaves the room state as it was.
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {roomA}).toString(), u"预订"_s);

    messages->answer({true});
    form.ActionBeginExecute();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {roomA}).toString(), u"占用"_s);

    // A room without bookings starts without a question.
    messages->clear();
    TFormRoom other;
    other.RecordIndex = roomB;
    other.show();
    other.ActionBeginExecute();
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {roomB}).toString(), u"占用"_s);
}

void BookingConflictsTest::adjustingIntoABookingAsks()
{
    bookA01();
    // At 11:00 the default one-hour task ends at 12:00, before the booking.
    clock->set(at(11));
    TFormRoom form;
    form.RecordIndex = roomA;
    form.show();
    form.ActionBeginExecute(); // 11:00 to 12:00: clear of the booking
    QVERIFY(messages->shown.isEmpty());

    form.show();
    // Once the task has started, the same action adjusts its times instead.
    QCOMPARE(form.SpeedButton1->text(), u"调整计时"_s);
    form.EndPickers->setValue(at(14, 15));
    messages->answer({false});
    form.ActionBeginExecute();
    QCOMPARE(messages->shown.size(), 1);
    // No keeps the stored end at 12:00 rather than the new 14:15.
    QCOMPARE(scalar(u"Select RoomEndTime From Room Where RoomIndex = ?"_s, {roomA}).toString(),
             u"2026-12-20 12:00:00"_s);
}

void BookingConflictsTest::calendarColoursTheOverlap()
{
    bookA01();
    QString error;
    // 15:30 to 18:00 overlaps 15:30 to 16:00; A02's booking at the same time is no overlap.
    QVERIFY(AddBooking(roomA, {0, u"A01"_s, at(15, 30), at(18), u"2:30:00"_s, QString()}, &error));
    QVERIFY(AddBooking(roomB, {0, u"A02"_s, at(14), at(16), u"2:00:00"_s, QString()}, &error));
    QList<BookingRecord> bookings;
    QVERIFY(LoadDayBookings(at(0).date(), &bookings, &error));
    const QStringList rooms{u"A01"_s, u"A02"_s};
    // The A01 overlap from 15:30 to 16:00 marks hours 15 and 16, since the end hour counts. A02's
    // booking at the same time belongs to another room and marks nothing.
    QCOMPARE(DayConflicts(rooms, bookings, at(0).date()), (QList<QList<int>>{{15, 16}, {}}));
    QVERIFY(LoadMonthBookings(at(0).date(), &bookings, &error));
    QCOMPARE(MonthConflicts(rooms, bookings, at(0).date()), (QList<QList<int>>{{20}, {}}));

    TFormBookState form;
    form.datePicker->setDate(at(0).date());
    form.show();
    QStringList coloured;
    for (int c = 0; c < form.hourGrid->columnCount(); ++c) {
        // Only A01's row may carry the conflict colour. Every cell of A02's row must stay white.
        if (form.hourGrid->item(0, c)->background().color() == ConflictCellColour)
            coloured << form.hourGrid->horizontalHeaderItem(c)->text();
        QCOMPARE(form.hourGrid->item(1, c)->background().color(), QColor(Qt::white));
    }
    QCOMPARE(coloured, (QStringList{u"15"_s, u"16"_s}));
    // Column 19 is day 20.
    QCOMPARE(form.dayGrid->item(0, 19)->background().color(), ConflictCellColour);
    // The next day has no overlap: the colour goes with a refill.
    form.NextDayExecute();
    // Refilling for 21 December, which has no overlap, must reset the cell to white.
    QCOMPARE(form.hourGrid->item(0, 15)->background().color(), QColor(Qt::white));
}

QTEST_MAIN(BookingConflictsTest)
#include "BookingConflictsTest.moc"
