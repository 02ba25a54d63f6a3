#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace gw {

class DateTimePickers;
class TimeAddButton;

// "房间预订": one booking of a room.
class TFormBook : public QDialog {
    Q_OBJECT
public:
    explicit TFormBook(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("新增");
    int RecordIndex = 0;
    QString PresetRoom;
    // The room whose idle state a new booking turns into "预订".
    int PresetRoomIndex = 0;

    void ActionYesExecute();
    void UpdateDuration();
    void TimeAddChosen(int minutes);

    QLineEdit* RoomName;
    DateTimePickers* BeginPickers;
    DateTimePickers* EndPickers;
    TimeAddButton* TimeAdd;
    QLineEdit* TimeLength;
    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
