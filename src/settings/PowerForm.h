#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace gw {

// "FormPower": adds or edits one user and its rights.
class TFormPower : public QDialog {
    Q_OBJECT
public:
    explicit TFormPower(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("新增");
    int RecordIndex = 0;

    void ActionYesExecute();

    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // password, in clear text
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
