/*
 * A read-only dialog that shows bookings as two grids with one row per room: the hours of the
 * chosen date, and the days of that date's month. A genuine show loads the room names into both
 * grids' row headers and then fills the marks. Any date change, from the picker or the previous
 * and next buttons, refills only the marks through the picker's dateChanged signal. FillCalendar
 * blanks every cell, loads the day's and the month's bookings, and hands them with the header room
 * names to the rules that return marked and conflicting columns per row. Marks land on the right
 * rooms because both the rules and the grids index rows in the order of the vertical headers.
 */
#include "BookStateForm.h"

#include "BookingCalendar.h"
#include "BookingConflicts.h"
#include "Clock.h"
#include "Messages.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The text put into a cell that a booking covers.
const QString bookedMark = u"★"_s;

// A calendar grid: the room names stay in the row header, the hours or days
// are the columns, and the cells are read-only white boxes for the mark.
QTableWidget* makeGrid(int columns, int columnWidth, int firstHeader, QWidget* parent)
{
    // The grid starts with no rows; loadRooms sets them from the room list.
    auto* grid = new QTableWidget(0, columns, parent);
    QStringList headers;
    // Headers count from firstHeader, so the hour grid reads 0 to 23 and the day grid 1 to 31.
    for (int c = 0; c < columns; ++c)
        headers << QString::number(firstHeader + c);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Fixed sizing keeps every column at columnWidth so the narrow cells cannot be dragged wider
    // or narrower.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    grid->horizontalHeader()->setMinimumSectionSize(columnWidth);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->setFixedWidth(110);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, columnWidth);
    return grid;
}

void clearMarks(QTableWidget* grid)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            auto* cell = grid->item(r, c);
            // Missing items are created here so that putMarks and putConflicts can use item(r, c)
            // without a null check; they rely on this having run over every row first.
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignCenter);
                cell->setBackground(Qt::white);
                grid->setItem(r, c, cell);
            }
            cell->setText(QString());
            // The background is reset too, because an earlier date may have coloured the cell as a
            // conflict.
            cell->setBackground(Qt::white);
        }
    }
}

// A booking belongs to the rows whose room name it carries.
QStringList roomsOf(const QTableWidget* grid)
{
    QStringList rooms;
    for (int r = 0; r < grid->rowCount(); ++r)
        rooms << (grid->verticalHeaderItem(r) ? grid->verticalHeaderItem(r)->text() : QString());
    return rooms;
}

// Marks one grid from the rule's result; `firstValue` is the hour or day of
// column 0.
void putMarks(QTableWidget* grid, const QList<QList<int>>& marks, int firstValue)
{
    for (int r = 0; r < grid->rowCount() && r < marks.size(); ++r) {
        for (int value : marks[r]) {
            // Values map to columns by offset. On the hour grid 13 goes to column 13; on the day
            // grid, day 31 goes to column 30. Out-of-range values are dropped, and in shorter
            // months the trailing day columns stay blank.
            const int column = value - firstValue;
            if (column >= 0 && column < grid->columnCount())
                grid->item(r, column)->setText(bookedMark);
        }
    }
}

// Cells where two bookings of the room overlap get the second colour.
void putConflicts(QTableWidget* grid, const QList<QList<int>>& conflicts, int firstValue)
{
    for (int r = 0; r < grid->rowCount() && r < conflicts.size(); ++r) {
        for (int value : conflicts[r]) {
            // Runs after putMarks on the same grid, so a conflicting cell shows both the mark and
            // the colour.
            const int column = value - firstValue;
            if (column >= 0 && column < grid->columnCount())
                grid->item(r, column)->setBackground(ConflictCellColour);
        }
    }
}

} // namespace

TFormBookState::TFormBookState(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormBookState"_s);
    setWindowTitle(u"房间预订状况"_s);

    datePicker = new QDateEdit(this);
    datePicker->setObjectName(u"DateTimePicker1"_s);
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(u"yyyy-MM-dd"_s);
    datePicker->setMinimumWidth(110);
    // The date is set once, when the window is made, and then keeps whatever
    // the operator last chose.
    datePicker->setDate(Clock::today());
    previousDayButton = new QPushButton(u"上一天"_s, this);
    previousDayButton->setObjectName(u"Button1"_s);
    nextDayButton = new QPushButton(u"下一天"_s, this);
    nextDayButton->setObjectName(u"Button2"_s);
    closeButton = new QPushButton(u"退出"_s, this);
    closeButton->setObjectName(u"SpeedButton1"_s);

    // 24 hour columns of 24 pixels numbered from 0, and 31 day columns of 18 pixels numbered from
    // 1.
    hourGrid = makeGrid(24, 24, 0, this);
    hourGrid->setObjectName(u"StringGrid1"_s);
    dayGrid = makeGrid(31, 18, 1, this);
    dayGrid->setObjectName(u"StringGrid2"_s);
    pages = new QTabWidget(this);
    pages->setObjectName(u"PageControl1"_s);
    pages->addTab(hourGrid, u"按时间显示"_s);
    pages->addTab(dayGrid, u"按日期显示"_s);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"当前日期："_s, this));
    top->addWidget(datePicker);
    top->addWidget(previousDayButton);
    top->addWidget(nextDayButton);
    top->addStretch();
    top->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);
    resize(760, 480);

    // The signal's date argument is ignored; FillCalendar reads the picker itself. A date change
    // never reloads the room rows.
    connect(datePicker, &QDateEdit::dateChanged, this, &TFormBookState::FillCalendar);
    connect(previousDayButton, &QPushButton::clicked, this, &TFormBookState::PreviousDayExecute);
    connect(nextDayButton, &QPushButton::clicked, this, &TFormBookState::NextDayExecute);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBookState::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore keeps the grids as they are; only a genuine show reloads rooms and marks.
    if (IsRestoredShow(event))
        return;
    FormShow();
}

void TFormBookState::FormShow()
{
    // Each grid runs its own room query. If either fails, nothing is filled, and a grid loaded
    // before the failure keeps its fresh blank rows.
    if (!loadRooms(hourGrid) || !loadRooms(dayGrid))
        return;
    FillCalendar();
}

bool TFormBookState::loadRooms(QTableWidget* grid)
{
    QStringList rooms;
    QString error;
    if (!LoadCalendarRooms(&rooms, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return false;
    }
    // Items are dropped and the row count reset before the new names go into the header, and
    // clearMarks then gives every cell a fresh blank item.
    grid->clearContents();
    grid->setRowCount(int(rooms.size()));
    grid->setVerticalHeaderLabels(rooms);
    clearMarks(grid);
    return true;
}

void TFormBookState::FillCalendar()
{
    const QDate day = datePicker->date();
    // Both grids are blanked first, so a failed read leaves empty grids rather than the previous
    // date's marks.
    clearMarks(hourGrid);
    clearMarks(dayGrid);
    QList<BookingRecord> bookings;
    QString error;
    // A failed day read returns before the month grid is filled, so both grids stay blank.
    if (!LoadDayBookings(day, &bookings, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    putMarks(hourGrid, DayMarks(roomsOf(hourGrid), bookings, day), 0);
    putConflicts(hourGrid, DayConflicts(roomsOf(hourGrid), bookings, day), 0);
    // The same list is reused; LoadCalendarBookings empties it before reading.
    if (!LoadMonthBookings(day, &bookings, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    putMarks(dayGrid, MonthMarks(roomsOf(dayGrid), bookings, day), 1);
    putConflicts(dayGrid, MonthConflicts(roomsOf(dayGrid), bookings, day), 1);
}

void TFormBookState::PreviousDayExecute()
{
    // The picker's change signal refills both grids.
    datePicker->setDate(datePicker->date().addDays(-1));
}

void TFormBookState::NextDayExecute()
{
    // Moving the picker emits dateChanged, which refills both grids as for the previous day.
    datePicker->setDate(datePicker->date().addDays(1));
}

} // namespace gw
