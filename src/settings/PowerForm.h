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
    // The new password, in clear text. It starts empty when a user is edited
    // (the stored value is a hash and shows nothing); left empty it keeps the
    // stored password.
    QLineEdit* Edit2;
    QCheckBox* clearPasswordBox; // "清除密码", only when editing
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
