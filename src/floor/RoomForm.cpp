/*
 * Builds the management dialog of one room: a side panel with the state picture and an exit
 * button, and four tabs for the running task, its consumption entries, its bookings and the room's
 * own settings. Every real show runs FormShow, which reads the room by RecordIndex, fills the
 * labels and pickers for an idle or a running room, and then reloads the booking and cost grids by
 * the room name it has just shown; a failed read closes the window. UpdateCharges and updateTotal
 * keep the charge and total boxes in step with the pickers and the typed amounts. The cost,
 * booking and settings dialogs are made once and reused through exec(), and Changed tells the
 * caller that the floor behind must reload.
 */
#include "RoomForm.h"

#include "Amounts.h"
#include "BookForm.h"
#include "Bookings.h"
#include "ChargeRules.h"
#include "Clock.h"
#include "CostEntries.h"
#include "CostForm.h"
#include "DataGrid.h"
#include "DateTimePickers.h"
#include "Globals.h"
#include "GridSelection.h"
#include "Messages.h"
#include "RoomForm2.h"
#include "RoomStates.h"
#include "RoomTasks.h"
#include "SavableText.h"
#include "Settings.h"
#include "TimeAddButton.h"
#include "WindowRules.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Amount boxes hold what the operator typed; a text that is no number counts as 0 while displaying.
double shownAmount(const QLineEdit* box)
{
    // TextToAmount throws AmountConversionError on text it cannot convert; catching it here lets
    // the total show a figure while the operator is still typing.
    try {
        return TextToAmount(box->text());
    } catch (const AmountConversionError&) {
        return 0;
    }
}

QLineEdit* amountBox(QWidget* parent, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(readOnly);
    // Only digits and dots get through, so no sign can be typed; a text such as "1.2" with a
    // second dot still passes the validator, which is why reads go through shownAmount.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), box));
    return box;
}

// The box gets stretch factor 1, so it takes the spare width and the "元" label keeps its own size.
QHBoxLayout* withUnit(QWidget* box, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(new QLabel(u"元"_s, parent));
    return row;
}

QPushButton* actionButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setMinimumSize(90, 30);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TFormRoom::TFormRoom(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormRoom"_s);
    setWindowTitle(u"房间经营管理"_s);
    // The three child dialogs live as long as this window; their public fields are set before each
    // exec(), so a field a caller does not set keeps the value of its last use.
    costForm = new TFormCost(this);
    bookForm = new TFormBook(this);
    roomForm2 = new TFormRoom2(this);

    GroupBox1 = new QGroupBox(u"当前状态："_s, this);
    Image1 = new QLabel(GroupBox1);
    Image1->setFixedSize(80, 80);
    Image1->setAlignment(Qt::AlignCenter);
    auto* stateLayout = new QVBoxLayout(GroupBox1);
    stateLayout->addWidget(Image1, 0, Qt::AlignHCenter);
    auto* exitButton = actionButton(u"退 出"_s, this);
    exitButton->setObjectName(u"SpeedButton10"_s);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addStretch();
    side->addWidget(exitButton);

    PageControl1 = new QTabWidget(this);
    // Tab order is relied on: FormShow selects index 0, the task page, and eventFilter selects
    // index 1, the consumption page.
    PageControl1->addTab(buildTaskPage(), u"经营管理"_s);
    PageControl1->addTab(buildCostPage(), u"消费管理"_s);
    PageControl1->addTab(buildBookPage(), u"房间预订"_s);
    PageControl1->addTab(buildInfoPage(), u"资料修改"_s);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(PageControl1, 1);
    resize(720, 500);
    // Enter in a field starts, adjusts or bills nothing: each task is a click.
    SetEnterButton(this, nullptr);
}

QWidget* TFormRoom::buildTaskPage()
{
    auto* page = new QWidget;
    RoomName = new QLabel(page);
    RoomType = new QLabel(page);
    RoomPrice = new QLabel(page);
    Edit1 = new QLineEdit(page);
    BeginPickers = new DateTimePickers(page);
    EndPickers = new DateTimePickers(page);
    TimeAdd = new TimeAddButton(page);
    TimeLength = new QLabel(page);
    TimeLength->setStyleSheet(u"color: red;"_s);
    // Edit2 stays editable so the operator can type over the computed room charge; Edit3 and Edit4
    // are read-only and filled by LoadCosts and updateTotal.
    Edit2 = amountBox(page, false);
    Edit3 = amountBox(page, true);
    Edit3->setCursor(Qt::PointingHandCursor);
    Edit3->setToolTip(u"单击查看消费明细"_s);
    // The filter makes a click on the consumption amount open the consumption tab.
    Edit3->installEventFilter(this);
    Edit4 = amountBox(page, true);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setFixedHeight(56);

    auto* endRow = new QHBoxLayout;
    endRow->addWidget(EndPickers);
    endRow->addWidget(TimeAdd);
    endRow->addStretch();
    auto* beginRow = new QHBoxLayout;
    beginRow->addWidget(BeginPickers);
    beginRow->addStretch();
    taskForm = new QFormLayout;
    // Row order matters: UpdateCharges hides rows 4 to 6 (start, planned end, duration) by index
    // for rooms that are not timed, so adding or moving a row above them shifts what gets hidden.
    taskForm->addRow(u"房间名称："_s, RoomName);
    taskForm->addRow(u"房间类型："_s, RoomType);
    taskForm->addRow(u"收费标准："_s, RoomPrice);
    taskForm->addRow(u"当前房主："_s, Edit1);
    taskForm->addRow(u"开始时间："_s, beginRow);
    taskForm->addRow(u"预算结束："_s, endRow);
    taskForm->addRow(u"时间长度："_s, TimeLength);
    taskForm->addRow(u"房租收费："_s, withUnit(Edit2, page));
    taskForm->addRow(u"其他消费："_s, withUnit(Edit3, page));
    taskForm->addRow(u"金额合计："_s, withUnit(Edit4, page));
    taskForm->addRow(u"备注信息："_s, Memo1);

    SpeedButton1 = actionButton(u"开始计时"_s, page);
    SpeedButton2 = actionButton(u"埋单结帐"_s, page);
    SpeedButton3 = actionButton(u"取消任务"_s, page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(taskForm);
    layout->addStretch();
    layout->addLayout(buttons);

    // Picker changes recompute the charge and the total; typing in Edit2 or Edit3 recomputes only
    // the total.
    connect(BeginPickers, &DateTimePickers::changed, this, &TFormRoom::UpdateCharges);
    connect(EndPickers, &DateTimePickers::changed, this, &TFormRoom::UpdateCharges);
    connect(TimeAdd, &TimeAddButton::minutesChosen, this, &TFormRoom::TimeAddChosen);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormRoom::updateTotal);
    connect(Edit3, &QLineEdit::textChanged, this, &TFormRoom::updateTotal);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormRoom::ActionBeginExecute);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormRoom::ActionBillExecute);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFormRoom::ActionEndExecute);
    return page;
}

QWidget* TFormRoom::buildCostPage()
{
    auto* page = new QWidget;
    // The column keys must match the map keys LoadCosts fills; its footers go in column 0 (the
    // count) and column 3 (the money sum).
    DBGridEh2 = new DataGrid({{u"CostIndex"_s, u"编号"_s, 60},
                              {u"CostRoom"_s, u"房间名称"_s, 110},
                              {u"CostReason"_s, u"消费项目"_s, 80},
                              {u"CostMoney"_s, u"消费金额"_s, 80, GridColumn::Format::Amount},
                              {u"CostRemark"_s, u"备注信息"_s, 110}},
                             page);
    auto* add = actionButton(u"新增记录"_s, page);
    auto* edit = actionButton(u"修改记录"_s, page);
    auto* remove = actionButton(u"删除记录"_s, page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DBGridEh2, 1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &TFormRoom::ActionNewCostExecute);
    connect(edit, &QPushButton::clicked, this, &TFormRoom::ActionEditCostExecute);
    connect(remove, &QPushButton::clicked, this, &TFormRoom::ActionDeleteCostExecute);
    // Double-clicking a row opens the same edit as the button.
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, &TFormRoom::ActionEditCostExecute);
    return page;
}

QWidget* TFormRoom::buildBookPage()
{
    auto* page = new QWidget;
    // The column keys must match the map keys LoadBookings fills.
    DBGridEh1 = new DataGrid({{u"BookIndex"_s, u"编号"_s, 40},
                              {u"BookRoom"_s, u"房间名称"_s, 110},
                              {u"BookBeginTime"_s, u"预订开始"_s, 110, GridColumn::Format::DateTime},
                              {u"BookEndTime"_s, u"预订结束"_s, 110, GridColumn::Format::DateTime},
                              {u"BookUseTime"_s, u"使用时间"_s, 70}},
                             page);
    auto* add = actionButton(u"新增记录"_s, page);
    auto* edit = actionButton(u"修改记录"_s, page);
    auto* remove = actionButton(u"删除记录"_s, page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &TFormRoom::ActionNewBookExecute);
    connect(edit, &QPushButton::clicked, this, &TFormRoom::ActionEditBookExecute);
    connect(remove, &QPushButton::clicked, this, &TFormRoom::ActionDeleteBookExecute);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, &TFormRoom::ActionEditBookExecute);
    return page;
}

QWidget* TFormRoom::buildInfoPage()
{
    auto* page = new QWidget;
    auto* note = new QLabel(u"房间的名称、收费方式和单价在这里修改。\n\n"
                            u"修改后的收费方式和单价用于以后的每一次计时；\n"
                            u"修改房间名称时，该房间的帐单、预订和消费记录会一并改名。"_s,
                            page);
    note->setWordWrap(true);
    auto* edit = actionButton(u"资料修改"_s, page);
    edit->setObjectName(u"RoomEdit"_s);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(edit, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(edit, &QPushButton::clicked, this, &TFormRoom::RoomEditExecute);
    return page;
}

void TFormRoom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show that only restores the window keeps what the operator entered; only a real show
    // rereads the room and resets the form.
    if (IsRestoredShow(event))
        return;
    FormShow();
}

void TFormRoom::setStatePicture(const QString& file)
{
    // The picture is loaded from the Res folder beside the application; a missing file gives a
    // null pixmap and an empty picture.
    Image1->setPixmap(QPixmap(globals().AppDir + u"Res/"_s + file));
}

void TFormRoom::fillRoomLabels(const QString& name, const QString& type, double price)
{
    SetPlainText(RoomName, name);
    SetPlainText(RoomType, type);
    SetPlainText(RoomPrice, PriceLabel(type, price));
    // The unit price is read back from the label as shown (four places).
    unitPrice = TextToAmount(AmountToText(price));
}

void TFormRoom::FormShow()
{
    // Changed is reset at each show; refreshAfterOtherDesk therefore sets it only after calling
    // FormShow.
    Changed = false;
    std::optional<RoomRecord> room;
    QString error;
    // LoadRoom returns false only when the read fails; it returns true with an empty optional when
    // no room has RecordIndex.
    if (!LoadRoom(RecordIndex, &room, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        closeAfterFailedRead();
        return;
    }
    // The snapshot is cleared first, so when the room is gone no earlier snapshot is handed to the
    // task, cost or checkout writes.
    shownRoom.reset();
    if (room) {
        shownRoom = SeenRoom::of(*room);
        GroupBox1->setTitle(u"当前状态："_s + room->state);
        // Only Occupied and Overtime count as running; every other state, Booked included, is
        // shown as idle with a fresh default period.
        const bool running = room->state == room::Occupied || room->state == room::Overtime;
        fillRoomLabels(room->name, room->type, room->price);
        if (!running) {
            setStatePicture(room->state == room::Booked ? u"Blue80.jpg"_s : u"White80.jpg"_s);
            SpeedButton1->setText(u"开始计时"_s);
            SpeedButton2->hide();
            SpeedButton3->hide();
            Edit1->clear();
            // The idle period is worked out from the current clock; a running one from the stored
            // begin and end and the current clock.
            const PlannedPeriod period = DefaultPeriod(Clock::now());
            BeginPickers->setValue(period.begin);
            EndPickers->setValue(period.end);
            // An idle room starts with no consumption; LoadCosts below replaces it with the
            // open-cost total from the database.
            Edit3->setText(u"0.00"_s);
            Memo1->setPlainText(QString::fromUtf16(NotePlaceholder));
        } else {
            setStatePicture(room->state == room::Occupied ? u"Green80.jpg"_s : u"Red80.jpg"_s);
            SpeedButton1->setText(u"调整计时"_s);
            SpeedButton2->show();
            SpeedButton3->show();
            Edit1->setText(room->user);
            const PlannedPeriod period = RunningPeriod(room->begin, room->end, Clock::now());
            BeginPickers->setValue(period.begin);
            EndPickers->setValue(period.end);
            Memo1->setPlainText(room->note);
        }
    }
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
    // UpdateCharges reads RoomType and the pickers, so it runs after they are filled; the grids
    // are read by the RoomName just set, and when LoadBookings fails LoadCosts is not run at all.
    UpdateCharges();
    if (!LoadBookings() || !LoadCosts())
        closeAfterFailedRead();
}

// The controls still hold the room shown before; the pages would list and
// write against its name. The failure has been said once; the window closes.
void TFormRoom::closeAfterFailedRead()
{
    // Queued: exec() has not entered its loop yet while the window is being shown.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFormRoom::UpdateCharges()
{
    // Whether the room is timed comes from the type label, which fillRoomLabels set from the room
    // record.
    const bool timed = RoomType->text() == room::Timed;
    for (int row = 4; row <= 6; ++row)
        taskForm->setRowVisible(row, timed);
    // A room that is not timed keeps seconds at 0, so RoomCharge gets no duration, and the hidden
    // TimeLength label keeps its last text.
    qint64 seconds = 0;
    if (timed) {
        seconds = DurationSeconds(BeginPickers->value(), EndPickers->value());
        TimeLength->setText(FormatDuration(seconds));
    }
    // Read here, not at start-up: the charge follows the options as they are
    // when the operator looks, and checkout records the unit it was worked out by.
    chargedBy = CurrentBillingRule();
    // The blocker keeps setText from firing updateTotal through textChanged; the total is worked
    // out once below. Any amount typed into Edit2 is replaced here whenever the pickers change.
    const QSignalBlocker quiet(Edit2);
    Edit2->setText(MoneyText(RoomCharge(RoomType->text(), unitPrice, seconds, chargedBy)));
    updateTotal();
}

void TFormRoom::updateTotal()
{
    // The total is the room charge plus the consumption; a box shownAmount cannot read adds 0.
    Edit4->setText(MoneyText(shownAmount(Edit2) + shownAmount(Edit3)));
}

void TFormRoom::TimeAddChosen(int minutes)
{
    // AddToEnd works the new end from the start, the current end and the chosen minutes; the
    // charge is then recomputed for it.
    EndPickers->setValue(AddToEnd(BeginPickers->value(), EndPickers->value(), minutes));
    UpdateCharges();
}

bool TFormRoom::LoadCosts()
{
    QList<CostRecord> costs;
    QString error;
    // Costs are found by the room name shown, not by RecordIndex.
    if (!LoadOpenCosts(RoomName->text(), &costs, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return false;
    }
    QList<QVariantMap> rows;
    for (const CostRecord& c : costs)
        rows.append({{u"CostIndex"_s, c.index},
                     {u"CostRoom"_s, c.room},
                     {u"CostReason"_s, c.reason},
                     {u"CostMoney"_s, c.money},
                     {u"CostRemark"_s, c.remark}});
    DBGridEh2->setRows(rows);
    // Footers are cleared on every load, so an empty list shows none; otherwise column 0 shows the
    // count and column 3 the grid's money sum in blue.
    DBGridEh2->clearFooters();
    if (!costs.isEmpty()) {
        DBGridEh2->setFooter(0, u"共%1条"_s.arg(costs.size()));
        DBGridEh2->setFooter(3, AmountToText(DBGridEh2->model()->sum(u"CostMoney"_s)), Qt::blue);
    }
    // The consumption box takes its figure from OpenCostTotal, a second read, not from the grid
    // sum; when that read fails the grid stays filled while false is returned.
    const std::optional<double> total = OpenCostTotal(RoomName->text(), &error);
    if (!total) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return false;
    }
    Edit3->setText(MoneyText(*total));
    updateTotal();
    return true;
}

bool TFormRoom::LoadBookings()
{
    QList<BookingRecord> bookings;
    QString error;
    if (!LoadBookingsOf(RoomName->text(), &bookings, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return false;
    }
    QList<QVariantMap> rows;
    for (const BookingRecord& b : bookings)
        rows.append({{u"BookIndex"_s, b.index},
                     {u"BookRoom"_s, b.room},
                     {u"BookBeginTime"_s, b.begin},
                     {u"BookEndTime"_s, b.end},
                     {u"BookUseTime"_s, b.useTime}});
    DBGridEh1->setRows(rows);
    return true;
}

void TFormRoom::RoomEditExecute()
{
    // Mode "修改" makes TFormRoom2 load the room by RecordIndex instead of clearing its fields.
    roomForm2->Mode = u"修改"_s;
    roomForm2->RecordIndex = RecordIndex;
    if (roomForm2->exec() != QDialog::Accepted)
        return;
    // Any accepted close counts as a change, including a deletion and a later failed reread.
    Changed = true;
    // The room no longer exists, so this window closes at once.
    if (roomForm2->Deleted) {
        accept();
        return;
    }
    std::optional<RoomRecord> room;
    QString error;
    if (!LoadRoom(RecordIndex, &room, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // Only the name, type and price labels are refreshed; the state, pickers and grids stay as
    // they were, and UpdateCharges reprices with the new type and unit price.
    if (room)
        fillRoomLabels(room->name, room->type, room->price);
    UpdateCharges();
}

void TFormRoom::ActionNewCostExecute()
{
    costForm->Mode = u"新增"_s;
    // The cost dialog receives the room name, index and snapshot as they were last read, with bill
    // 0.
    costForm->PresetRoom = RoomName->text();
    costForm->PresetBill = 0;
    costForm->PresetRoomIndex = RecordIndex;
    costForm->PresetSeen = shownRoom;
    const int result = costForm->exec();
    // RoomChanged is checked before the result: whichever way the cost dialog closed, another
    // desk's write makes the whole window reread.
    if (costForm->RoomChanged) {
        refreshAfterOtherDesk();
        return;
    }
    if (result != QDialog::Accepted)
        return;
    Changed = true;
    LoadCosts();
}

void TFormRoom::ActionEditCostExecute()
{
    // When no key is returned nothing opens.
    const std::optional<int> key = keyToEdit(*DBGridEh2, u"CostIndex"_s);
    if (!key)
        return;
    costForm->Mode = u"修改"_s;
    costForm->RecordIndex = *key;
    const int result = costForm->exec();
    if (costForm->RoomChanged)
        refreshAfterOtherDesk();
    else if (result == QDialog::Accepted)
        LoadCosts();
}

void TFormRoom::ActionDeleteCostExecute()
{
    const std::optional<int> costIndex = keyToDelete(*DBGridEh2, u"CostIndex"_s);
    if (!costIndex)
        return;
    if (!messages().question(u"删除确认"_s, u"您确定要删除该记录吗？"_s))
        return;
    QString error;
    // On OtherDesk FormShow rereads everything, grids included, so the reload below is skipped; a
    // failure is reported and then reloaded like Done and NotFound.
    switch (DeleteCost(*costIndex, 0, &error)) {
    case WriteOutcome::OtherDesk:
        refreshAfterOtherDesk();
        return;
    case WriteOutcome::Failed:
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        break;
    case WriteOutcome::Done:
    case WriteOutcome::NotFound:
        break;
    }
    LoadCosts();
}

void TFormRoom::ActionNewBookExecute()
{
    bookForm->Mode = u"新增"_s;
    bookForm->PresetRoom = RoomName->text();
    bookForm->PresetRoomIndex = RecordIndex;
    // Only an accepted booking marks the window changed and reloads the grid.
    if (bookForm->exec() != QDialog::Accepted)
        return;
    Changed = true;
    LoadBookings();
}

void TFormRoom::ActionEditBookExecute()
{
    const std::optional<int> key = keyToEdit(*DBGridEh1, u"BookIndex"_s);
    if (!key)
        return;
    bookForm->Mode = u"修改"_s;
    bookForm->RecordIndex = *key;
    if (bookForm->exec() == QDialog::Accepted)
        LoadBookings();
}

void TFormRoom::ActionDeleteBookExecute()
{
    const std::optional<int> bookIndex = keyToDelete(*DBGridEh1, u"BookIndex"_s);
    if (!bookIndex)
        return;
    if (!messages().question(u"删除确认"_s, u"您确定要删除该记录吗？"_s))
        return;
    // Changed is set before the delete, whatever its outcome.
    Changed = true;
    QString error;
    // Only a failed write is reported; other outcomes reload the grid without a message.
    if (DeleteBooking(RecordIndex, *bookIndex, &error) == WriteOutcome::Failed)
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
    LoadBookings();
}

bool TFormRoom::eventFilter(QObject* watched, QEvent* event)
{
    // The release still reaches the base filter, so the box also gets the click as usual.
    if (watched == Edit3 && event->type() == QEvent::MouseButtonRelease)
        PageControl1->setCurrentIndex(1);
    return QDialog::eventFilter(watched, event);
}

} // namespace gw
