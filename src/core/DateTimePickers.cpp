/*
 * A composite editor whose separate date and time pickers are joined into one QDateTime, with a
 * single changed signal for edits in either.
 */
#include "DateTimePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

using namespace Qt::StringLiterals;

namespace gw {

DateTimePickers::DateTimePickers(QWidget* parent) : QWidget(parent)
{
    dateEdit = new QDateEdit(this);
    dateEdit->setCalendarPopup(true);
    dateEdit->setDisplayFormat(u"yyyy-MM-dd"_s);
    dateEdit->setMinimumWidth(110);
    timeEdit = new QTimeEdit(this);
    timeEdit->setDisplayFormat(u"HH:mm:ss"_s);
    timeEdit->setMinimumWidth(90);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dateEdit);
    layout->addWidget(timeEdit);
    // Each picker's own change signal is forwarded, so an edit in either emits changed.
    connect(dateEdit, &QDateEdit::dateChanged, this, &DateTimePickers::changed);
    connect(timeEdit, &QTimeEdit::timeChanged, this, &DateTimePickers::changed);
}

QDateTime DateTimePickers::value() const
{
    return QDateTime(dateEdit->date(), timeEdit->time());
}

void DateTimePickers::setValue(const QDateTime& moment)
{
    // Both pickers are silenced while they are set, so the caller gets exactly one changed signal
    // instead of up to two.
    const QSignalBlocker blockDate(dateEdit);
    const QSignalBlocker blockTime(timeEdit);
    dateEdit->setDate(moment.date());
    timeEdit->setTime(moment.time());
    emit changed();
}

} // namespace gw
