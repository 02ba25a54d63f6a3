#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gw {

// "房间信息设置": creates, edits and deletes one room.
class TFormRoom2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormRoom2(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("新增");
    int RecordIndex = 0;
    bool Deleted = false;

    void ActionYesExecute();
    void ActionDeleteExecute();

    QLineEdit* Edit1; // name
    QComboBox* ComboBox1; // type
    QLineEdit* Edit2; // price
    QLabel* Label4; // unit
    QPlainTextEdit* Memo1; // remark
    QPushButton* SpeedButton3; // delete

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void typeChanged();
};

} // namespace gw
