#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

#include <QColor>

namespace gw {

// The background of a calendar cell in which two bookings of the room overlap.
inline const QColor ConflictCellColour{255, 196, 120};

// "房间预订状况": which rooms are booked at which hours of a day and on which
// days of its month. Read-only.
class TFormBookState : public QDialog {
    Q_OBJECT
public:
    explicit TFormBookState(QWidget* parent = nullptr);

    // Fills both grids for the selected date.
    void FillCalendar();
    void PreviousDayExecute();
    void NextDayExecute();

    QDateEdit* datePicker;
    QTabWidget* pages;
    QTableWidget* hourGrid; // hours of the selected day, one row per room
    QTableWidget* dayGrid;  // days of the selected month, one row per room
    QPushButton* previousDayButton;
    QPushButton* nextDayButton;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool loadRooms(QTableWidget* grid);
};

} // namespace gw
