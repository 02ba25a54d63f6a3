#pragma once

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gw {

// "新增帐户" / "修改帐户": one account's type, name, opening amount and remark.
// The editor saves nothing itself except a deletion; its callers (the new
// account button, the account action window) save what it hands back.
class TFormAccount : public QDialog {
    Q_OBJECT
public:
    explicit TFormAccount(QWidget* parent = nullptr);

    int TypeCode = 0;
    QString NameText; // on show: the account to edit, empty for a new one
    double BaseAmount = 0;
    QString RemarkText;

    // The new-account operation: shows the editor empty and adds what the
    // operator confirmed. True when an account was added (the caller reloads).
    bool CreateAccount();

    void ConfirmExecute();
    void DeleteExecute();

    QLabel* typePicture;
    QCheckBox* bankBox;
    QCheckBox* cashBox;
    QLineEdit* nameEdit;
    QLineEdit* amountEdit;
    QPlainTextEdit* remarkMemo;
    QPushButton* confirmButton;
    QPushButton* cancelButton;
    QPushButton* deleteButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowAccountType();
    void chooseType(int code);

    bool Updating = false;
};

} // namespace gw
