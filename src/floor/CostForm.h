#pragma once

#include "RoomGuard.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gw {

// "消费管理": one consumption entry, on a room (PresetBill 0) or on a bill.
class TFormCost : public QDialog {
    Q_OBJECT
public:
    explicit TFormCost(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("新增");
    int RecordIndex = 0;
    QString PresetRoom;
    int PresetBill = 0;
    // A new entry on a room: the room and what the room window saw of it. The
    // entry is written only while the room is still so (an edited entry: only
    // while it is still on the bill the window read); otherwise the window
    // sets RoomChanged and closes with Cancel, and the caller says why.
    int PresetRoomIndex = 0;
    std::optional<SeenRoom> PresetSeen;
    bool RoomChanged = false;

    void ActionYesExecute();
    void SaveItemExecute(); // "保存": the typed item and amount into the catalogue

    QLineEdit* RoomName;
    QComboBox* ComboBox1; // item
    QLineEdit* Edit1;     // amount
    QPlainTextEdit* Memo1;
    QPushButton* SpeedButton3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void itemChanged(const QString& text);

    int shownBill = 0; // the bill of the entry being edited, as read on show (0: open)
};

} // namespace gw
