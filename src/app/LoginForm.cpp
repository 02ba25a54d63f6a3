/*
 * Builds the manual login dialog and runs one login attempt at a time against the user records.
 * Each show that is not a restore reloads the user names, selects the last user from the settings
 * and clears the password. Changing the selected user shows or hides the empty-password hint. The
 * login button checks the name and password, records the outcome and accepts the dialog only on
 * success. Escape and window close are swallowed, so "取消" is the only way to reject it.
 */
#include "LoginForm.h"

#include "Globals.h"
#include "Login.h"
#include "Messages.h"
#include "SavableText.h"
#include "Settings.h"
#include "Users.h"
#include "WindowRules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormLogin::TFormLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormLogin"_s);
    setWindowTitle(u"软件登录"_s);
    // With CustomizeWindowHint and only WindowTitleHint, Qt draws a title bar without close,
    // minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ComboBox1 = new QComboBox(this);
    Edit1 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet(u"lineedit-password-character: 35;"_s); // '#', as the login has always masked it
    Label3 = new QLabel(u"当前用户的登录密码为空"_s, this);
    Label3->setStyleSheet(u"color: gray;"_s);
    Label3->hide();
    auto* form = new QFormLayout;
    form->addRow(u"登录帐号："_s, ComboBox1);
    form->addRow(u"登录密码："_s, Edit1);
    form->addRow(QString(), Label3);
    auto* yes = new QPushButton(u"登录"_s, this);
    yes->setDefault(true);
    auto* no = new QPushButton(u"取消"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(300);
    // showEvent blocks this signal while it refills the box, then calls userChanged once itself.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormLogin::userChanged);
    connect(yes, &QPushButton::clicked, this, &TFormLogin::ActionYesExecute);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show that IsRestoredShow reports keeps the list, the selection and any typed password as
    // they were.
    if (IsRestoredShow(event))
        return;
    QStringList names;
    QString error;
    {
        // Without the blocker, clearing and filling the box would run userChanged, and its
        // database lookup, at each index change along the way.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        // On failure the message is shown and the dialog still opens, with whatever names came
        // back.
        if (!LoadUserNames(&names, &error))
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        ComboBox1->addItems(names);
        const QString last = readSetting(Setting::LastUser);
        // The exact spelling first: older files may hold names that differ only in case.
        qsizetype selected = names.indexOf(last);
        // Example: a stored "Admin" with the names ["admin", "boss"] has no exact match, so the
        // case-insensitive pass selects index 0.
        for (qsizetype i = 0; selected < 0 && i < names.size(); ++i) {
            if (names[i].compare(last, Qt::CaseInsensitive) == 0)
                selected = i;
        }
        // No match at all selects the first name; an empty list leaves nothing selected (-1).
        ComboBox1->setCurrentIndex(names.isEmpty() ? -1 : int(selected < 0 ? 0 : selected));
    }
    Edit1->clear();
    userChanged();
    Edit1->setFocus();
}

void TFormLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormLogin::closeEvent(QCloseEvent* event)
{
    // Ignored, the close request leaves the dialog open.
    event->ignore();
}

void TFormLogin::userChanged()
{
    std::optional<UserRecord> user;
    QString error;
    // A failed lookup leaves the hint as it was; an unknown name also leaves it untouched.
    if (!FindUser(ComboBox1->currentText(), &user, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    if (user)
        Label3->setVisible(!user->hasPassword());
}

void TFormLogin::ActionYesExecute()
{
    std::optional<UserRecord> user;
    QString error;
    switch (CheckLogin(ComboBox1->currentText(), Edit1->text(), &user, &error)) {
    // An unknown name returns silently, with no message and no record.
    case LoginCheck::NoSuchUser:
        return;
    case LoginCheck::Failed:
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    case LoginCheck::WrongPassword:
        // Events, not changes: the login goes on whether or not its row lands.
        RecordFailedLogin(user->name, &error);
        messages().information(u"密码不正确，请重新操作"_s);
        return;
    case LoginCheck::Accepted:
        // The outcome of RecordLogin is not checked: the dialog is accepted whether or not the row
        // was written.
        RecordLogin(user->name, user->rights, &error);
        accept();
        return;
    }
}

} // namespace gw
