/*
 * Builds a fresh database with rooms A01 and A02 under a clock fixed at 5 July 2026 09:00, adds
 * bookings through AddBooking, then shows a TFormBookState and reads its starred cells back as
 * header texts. The hour grid has 24 columns for the hours of the picked day, and the day grid has
 * 31 columns for the days of its month. The tests expect the picker to open on the clock's date
 * and to keep a date set before showing. They also expect each day button to move one day and
 * refill both grids.
 */
#include "BookStateForm.h"
#include "Bookings.h"
#include "Clock.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The booking calendar window, offscreen: rows per room, marks per cell, and
// the day buttons refilling both grids.
class BookStateFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsRoomsAndMarks();
    void dayButtonsRefillBothGrids();
    void previousDayOnFirstOfMarch();

private:
    // The marked columns of a room row, as header texts.
    static QStringList marked(const QTableWidget* grid, int row);
    // The picker is expected to open on this clock's date, 5 July.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    // Key of A01, the only room given bookings. A02 stays free and serves as a row that should
    // show nothing.
    int roomA = 0;
};

void BookStateFormTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 7, 5), QTime(9, 0)));
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    roomA = addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"A02"_s, u"空闲"_s);
}

void BookStateFormTest::cleanup()
{
    // Torn down in the reverse order of init.
    messages.reset();
    program.reset();
    clock.reset();
}

QStringList BookStateFormTest::marked(const QTableWidget* grid, int row)
{
    // Cells that were never filled are null and are skipped rather than read. The result is header
    // texts, so the hour grid yields "0".."23" and the day grid "1".."31".
    QStringList columns;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->item(row, c) && grid->item(row, c)->text() == u"★"_s)
            columns << grid->horizontalHeaderItem(c)->text();
    }
    return columns;
}

void BookStateFormTest::showsRoomsAndMarks()
{
    QString error;
    // A booking from 10:15 to 12:40 is expected to mark hours 10, 11 and 12, so a partly used hour
    // at either end still counts.
    QVERIFY(AddBooking(roomA,
                       {0, u"A01"_s, QDateTime(QDate(2026, 7, 5), QTime(10, 15)),
                        QDateTime(QDate(2026, 7, 5), QTime(12, 40)), u"2:25:00"_s, QString()},
                       &error));
    // This booking carries A01's key but the room name B09, and row 0 still shows only 10 to 12.
    // The rows therefore follow the name stored in the booking, not its room key.
    QVERIFY(AddBooking(roomA,
                       {0, u"B09"_s, QDateTime(QDate(2026, 7, 5), QTime(8, 0)),
                        QDateTime(QDate(2026, 7, 5), QTime(9, 0)), u"1:00:00"_s, QString()},
                       &error));
    TFormBookState form;
    form.show();
    QCOMPARE(form.windowTitle(), u"房间预订状况"_s);
    QCOMPARE(form.datePicker->date(), QDate(2026, 7, 5));
    // One row for each room added in init.
    QCOMPARE(form.hourGrid->rowCount(), 2);
    QCOMPARE(form.hourGrid->columnCount(), 24);
    QCOMPARE(form.dayGrid->columnCount(), 31);
    QCOMPARE(form.hourGrid->verticalHeaderItem(0)->text(), u"A01"_s);
    QCOMPARE(form.dayGrid->verticalHeaderItem(1)->text(), u"A02"_s);
    QCOMPARE(form.hourGrid->horizontalHeaderItem(0)->text(), u"0"_s);
    QCOMPARE(form.dayGrid->horizontalHeaderItem(30)->text(), u"31"_s);
    QCOMPARE(marked(form.hourGrid, 0), (QStringList{u"10"_s, u"11"_s, u"12"_s}));
    QCOMPARE(marked(form.hourGrid, 1), QStringList{}); // the booking of an unknown room shows nowhere
    QCOMPARE(marked(form.dayGrid, 0), QStringList{u"5"_s});
    // Filling the grids must not raise any message box.
    QVERIFY(messages->texts().isEmpty());
}

void BookStateFormTest::dayButtonsRefillBothGrids()
{
    QString error;
    // A booking across the month end: 22:00 on 31 July to 02:00 on 1 August.
    QVERIFY(AddBooking(roomA,
                       {0, u"A01"_s, QDateTime(QDate(2026, 7, 31), QTime(22, 0)),
                        QDateTime(QDate(2026, 8, 1), QTime(2, 0)), u"4:00:00"_s, QString()},
                       &error));
    TFormBookState form;
    // Setting a date before show must survive the showing.
    form.datePicker->setDate(QDate(2026, 7, 31));
    form.show();
    QCOMPARE(marked(form.hourGrid, 0), (QStringList{u"22"_s, u"23"_s}));
    QCOMPARE(marked(form.dayGrid, 0), QStringList{u"31"_s});
    // The next day falls in August, so the day grid switches month and marks day 1 instead of 31.
    // The end at exactly 02:00 still marks hour 2.
    QTest::mouseClick(form.nextDayButton, Qt::LeftButton);
    QCOMPARE(form.datePicker->date(), QDate(2026, 8, 1));
    QCOMPARE(marked(form.hourGrid, 0), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    QCOMPARE(marked(form.dayGrid, 0), QStringList{u"1"_s});
    QTest::mouseClick(form.previousDayButton, Qt::LeftButton);
    QCOMPARE(marked(form.hourGrid, 0), (QStringList{u"22"_s, u"23"_s}));
    // The chosen date stays for the next showing.
    form.hide();
    // A second showing keeps 31 July rather than going back to the clock's date.
    form.show();
    QCOMPARE(form.datePicker->date(), QDate(2026, 7, 31));
}

void BookStateFormTest::previousDayOnFirstOfMarch()
{
    QString error;
    QVERIFY(AddBooking(roomA,
                       {0, u"A01"_s, QDateTime(QDate(2026, 2, 28), QTime(13, 0)),
                        QDateTime(QDate(2026, 2, 28), QTime(14, 0)), u"1:00:00"_s, QString()},
                       &error));
    TFormBookState form;
    // Going back from 1 March must land on 28 February 2026, which is not a leap year. The day
    // grid then shows February, where the 13:00 to 14:00 booking marks day 28 and hours 13 and 14.
    form.datePicker->setDate(QDate(2026, 3, 1));
    form.show();
    QCOMPARE(marked(form.hourGrid, 0), QStringList{});
    QCOMPARE(marked(form.dayGrid, 0), QStringList{});
    QTest::mouseClick(form.previousDayButton, Qt::LeftButton);
    QCOMPARE(form.datePicker->date(), QDate(2026, 2, 28));
    QCOMPARE(marked(form.hourGrid, 0), (QStringList{u"13"_s, u"14"_s}));
    QCOMPARE(marked(form.dayGrid, 0), QStringList{u"28"_s});
}

QTEST_MAIN(BookStateFormTest)
#include "BookStateFormTest.moc"
