/*
 * A dialog that adds a room booking or edits a stored one, depending on Mode. On each show that is
 * not a restore, the add mode fills a default period and PresetRoom, while the edit mode reads
 * booking RecordIndex into the fields. Any change of either date picker, or a pick from the
 * add-time button, rewrites the duration text. Confirming rejects an end before the begin, looks
 * for an overlapping booking of the room, and asks the operator when one is found. It then writes
 * through AddBooking or EditBooking and closes with accept only after the write succeeds.
 */
#include "BookForm.h"

#include "BookingConflicts.h"
#include "Bookings.h"
#include "ChargeRules.h"
#include "Clock.h"
#include "DateTimePickers.h"
#include "Messages.h"
#include "SavableText.h"
#include "TimeAddButton.h"
#include "WindowRules.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormBook::TFormBook(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormBook"_s);
    setWindowTitle(u"房间预订"_s);
    RoomName = new QLineEdit(this);
    RoomName->setReadOnly(true);
    BeginPickers = new DateTimePickers(this);
    EndPickers = new DateTimePickers(this);
    TimeAdd = new TimeAddButton(this);
    TimeLength = new QLineEdit(this);
    TimeLength->setReadOnly(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);

    auto* endRow = new QHBoxLayout;
    endRow->addWidget(EndPickers);
    endRow->addWidget(TimeAdd);
    auto* form = new QFormLayout;
    form->addRow(u"房间名称："_s, RoomName);
    form->addRow(u"开始时间："_s, BeginPickers);
    form->addRow(u"结束时间："_s, endRow);
    form->addRow(u"时间长度："_s, TimeLength);
    form->addRow(u"备注信息："_s, Memo1);
    auto* buttons = new QDialogButtonBox(this);
    // ActionRole, with nothing wired to the box's own accepted signal, so pressing it never closes
    // the dialog by itself; only ActionYesExecute's accept does.
    QPushButton* yes = buttons->addButton(u"确定"_s, QDialogButtonBox::ActionRole);
    QPushButton* no = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(BeginPickers, &DateTimePickers::changed, this, &TFormBook::UpdateDuration);
    connect(EndPickers, &DateTimePickers::changed, this, &TFormBook::UpdateDuration);
    connect(TimeAdd, &TimeAddButton::minutesChosen, this, &TFormBook::TimeAddChosen);
    connect(yes, &QPushButton::clicked, this, &TFormBook::ActionYesExecute);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBook::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // When IsRestoredShow reports a restore, the fields keep what the operator had typed instead
    // of being reset or reloaded.
    if (IsRestoredShow(event))
        return;
    if (Mode == u"新增"_s) {
        const PlannedPeriod period = DefaultPeriod(Clock::now());
        RoomName->setText(PresetRoom);
        BeginPickers->setValue(period.begin);
        EndPickers->setValue(period.end);
        Memo1->clear();
    } else {
        std::optional<BookingRecord> booking;
        QString error;
        // On a failed read the operator is told. A missing booking leaves the optional empty, and
        // then the fields keep their previous contents.
        if (!LoadBooking(RecordIndex, &booking, &error)) {
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        } else if (booking) {
            RoomName->setText(booking->room);
            BeginPickers->setValue(booking->begin);
            EndPickers->setValue(booking->end);
            Memo1->setPlainText(booking->remark);
        }
    }
    EndPickers->timePicker()->setFocus();
    // Called directly so the duration matches the pickers even when nothing was loaded into them.
    UpdateDuration();
}

void TFormBook::UpdateDuration()
{
    TimeLength->setText(FormatDuration(DurationSeconds(BeginPickers->value(), EndPickers->value())));
}

void TFormBook::TimeAddChosen(int minutes)
{
    // AddToEnd receives both current values and the chosen minutes, and its result replaces the
    // end. The duration is then refreshed so the saved text stays in step.
    EndPickers->setValue(AddToEnd(BeginPickers->value(), EndPickers->value(), minutes));
    UpdateDuration();
}

void TFormBook::ActionYesExecute()
{
    // Only a negative length is refused; an end equal to the begin gives zero seconds and is
    // accepted.
    if (DurationSeconds(BeginPickers->value(), EndPickers->value()) < 0) {
        messages().information(u"结束时间 不得小于 开始时间"_s);
        return;
    }
    BookingRecord booking;
    booking.room = RoomName->text();
    booking.begin = BeginPickers->value();
    booking.end = EndPickers->value();
    // The stored duration is the displayed text, so it is whatever UpdateDuration last wrote.
    booking.useTime = TimeLength->text();
    booking.remark = Memo1->toPlainText();
    QString error;
    std::optional<BookingRecord> conflict;
    // For an edit the booking's own key is left out, so it cannot conflict with itself. 0 matches
    // no stored booking.
    if (!FindBookingConflict(booking.room, booking.begin, booking.end, Mode == u"新增"_s ? 0 : RecordIndex, &conflict,
                             &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // Declining leaves the dialog open with its fields intact; agreeing saves despite the overlap.
    if (conflict && !messages().question(QString::fromUtf16(ConflictTitle), BookingSaveConflictQuestion(*conflict)))
        return;
    // A new booking is tied to PresetRoomIndex, whose idle state it changes, while an edit goes by
    // RecordIndex. EditBooking's NotFound counts as success here, so the dialog still accepts.
    const bool ok = Mode == u"新增"_s ? AddBooking(PresetRoomIndex, booking, &error)
                                      : EditBooking(RecordIndex, booking, &error) != WriteOutcome::Failed;
    if (!ok) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    accept();
}

} // namespace gw
