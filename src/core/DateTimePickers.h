#pragma once

#include <QDateTime>
#include <QWidget>

class QDateEdit;
class QTimeEdit;

namespace gw {

// One moment as a date picker and a separate time picker, so that the date and
// the clock time can be moved on their own.
class DateTimePickers : public QWidget {
    Q_OBJECT
public:
    explicit DateTimePickers(QWidget* parent = nullptr);

    QDateTime value() const;
    void setValue(const QDateTime& moment);
    QDateEdit* datePicker() const { return dateEdit; }
    QTimeEdit* timePicker() const { return timeEdit; }

signals:
    void changed();

private:
    QDateEdit* dateEdit;
    QTimeEdit* timeEdit;
};

} // namespace gw
