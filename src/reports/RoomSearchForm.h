#pragma once

#include "SqlText.h"

#include <QDialog>

class QLineEdit;

namespace gw {

// "房间搜索": narrows the report window's room list. On "确定" RoomFilter
// holds the conditions of the filled fields and the dialog closes with 1.
class TFormRoomSearch : public QDialog {
    Q_OBJECT
public:
    explicit TFormRoomSearch(QWidget* parent = nullptr);

    SqlText RoomFilter;
    QString RoomFilterWords; // the same in words, for printouts

    void ActionYesExecute();

    QLineEdit* Edit1; // room name
    QLineEdit* Edit2; // room remark
    QLineEdit* Edit3; // owner
    QLineEdit* Edit4; // note

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
