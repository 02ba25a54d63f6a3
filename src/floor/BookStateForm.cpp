#include "BookStateForm.h"

#include "BookingCalendar.h"
#include "Clock.h"
#include "Messages.h"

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

const QString bookedMark = u"★"_s;

// A calendar grid: the room names stay in the row header, the hours or days
// are the columns, and the cells are read-only white boxes for the mark.
QTableWidget* makeGrid(int columns, int columnWidth, int firstHeader, QWidget* parent)
{
    auto* grid = new QTableWidget(0, columns, parent);
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << QString::number(firstHeader + c);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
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
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignCenter);
                cell->setBackground(Qt::white);
                grid->setItem(r, c, cell);
            }
            cell->setText(QString());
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
            const int column = value - firstValue;
            if (column >= 0 && column < grid->columnCount())
                grid->item(r, column)->setText(bookedMark);
        }
    }
}

} // namespace

TFormBookState::TFormBookState(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormBookState"_s);
    setWindowTitle(u"房间预订状况"_s);

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker1->setMinimumWidth(110);
    // The date is set once, when the window is made, and then keeps whatever
    // the operator last chose.
    DateTimePicker1->setDate(Clock::today());
    Button1 = new QPushButton(u"上一天"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"下一天"_s, this);
    Button2->setObjectName(u"Button2"_s);
    SpeedButton1 = new QPushButton(u"退出"_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);

    StringGrid1 = makeGrid(24, 24, 0, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid2 = makeGrid(31, 18, 1, this);
    StringGrid2->setObjectName(u"StringGrid2"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(StringGrid1, u"按时间显示"_s);
    PageControl1->addTab(StringGrid2, u"按日期显示"_s);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"当前日期："_s, this));
    top->addWidget(DateTimePicker1);
    top->addWidget(Button1);
    top->addWidget(Button2);
    top->addStretch();
    top->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    resize(760, 480);

    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TFormBookState::FillCalendar);
    connect(Button1, &QPushButton::clicked, this, &TFormBookState::PreviousDayExecute);
    connect(Button2, &QPushButton::clicked, this, &TFormBookState::NextDayExecute);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBookState::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormBookState::FormShow()
{
    if (!loadRooms(StringGrid1) || !loadRooms(StringGrid2))
        return;
    FillCalendar();
}

bool TFormBookState::loadRooms(QTableWidget* grid)
{
    QStringList rooms;
    QString error;
    if (!LoadCalendarRooms(&rooms, &error)) {
        messages().information(u"数据库打开失败"_s);
        return false;
    }
    grid->clearContents();
    grid->setRowCount(int(rooms.size()));
    grid->setVerticalHeaderLabels(rooms);
    clearMarks(grid);
    return true;
}

void TFormBookState::FillCalendar()
{
    const QDate day = DateTimePicker1->date();
    clearMarks(StringGrid1);
    clearMarks(StringGrid2);
    QList<BookingRecord> bookings;
    QString error;
    if (!LoadDayBookings(day, &bookings, &error)) {
        messages().information(u"数据库打开失败"_s);
        return;
    }
    putMarks(StringGrid1, DayMarks(roomsOf(StringGrid1), bookings, day), 0);
    if (!LoadMonthBookings(day, &bookings, &error)) {
        messages().information(u"数据库打开失败"_s);
        return;
    }
    putMarks(StringGrid2, MonthMarks(roomsOf(StringGrid2), bookings, day), 1);
}

void TFormBookState::PreviousDayExecute()
{
    // The picker's change signal refills both grids.
    DateTimePicker1->setDate(DateTimePicker1->date().addDays(-1));
}

void TFormBookState::NextDayExecute()
{
    DateTimePicker1->setDate(DateTimePicker1->date().addDays(1));
}

} // namespace gw
