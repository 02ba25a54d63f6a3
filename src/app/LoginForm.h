#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace gw {

// "软件登录": the manual login with user name and password.
class TFormLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogin(QWidget* parent = nullptr);

    void ActionYesExecute();
    void userChanged();

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLabel* Label3;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
