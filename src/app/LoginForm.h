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
    // Only "取消" leaves the window: at start-up leaving it ends the program,
    // which a stray Escape or window close must not do.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace gw
