/*
 * A dialog that adds a user or edits a user's name, password and three rights. The caller sets
 * Mode, where "新增" means adding; otherwise RecordIndex names the user that showEvent loads into
 * the fields. ActionYesExecute builds a UserInput and hands it to AddUser or EditUser. It reports
 * the outcome and closes the dialog only when the user was saved.
 */
#include "PowerForm.h"

#include "Login.h"
#include "Messages.h"
#include "SavableText.h"
#include "Users.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormPower::TFormPower(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormPower"_s);
    setWindowTitle(u"FormPower"_s);
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops its buttons, so
    // the dialog closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(u"用户名称："_s, Edit1);
    form->addRow(u"用户密码："_s, Edit2);
    clearPasswordBox = new QCheckBox(u"清除密码"_s, this);
    clearPasswordBox->setObjectName(u"CheckBoxClearPassword"_s);
    form->addRow(QString(), clearPasswordBox);
    // A checked box empties and disables the password field, so no typed text can compete with
    // clearing. Unchecking enables it again.
    connect(clearPasswordBox, &QCheckBox::toggled, Edit2, [this](bool clear) {
        if (clear)
            Edit2->clear();
        Edit2->setEnabled(!clear);
    });

    auto* rights = new QGroupBox(u"权限范围："_s, this);
    auto* grid = new QGridLayout(rights);
    CheckBox1 = new QCheckBox(u"【经营报表】："_s, rights);
    CheckBox2 = new QCheckBox(u"【财务管理】："_s, rights);
    CheckBox3 = new QCheckBox(u"【参数设置】："_s, rights);
    const std::pair<QCheckBox*, QString> boxes[] = {
        {CheckBox1, u"能够查看经营报表，修改经营记录"_s},
        {CheckBox2, u"能够查看财务报表，修改财务收支"_s},
        {CheckBox3, u"能够修改各项参数，管理用户权限"_s},
    };
    int row = 0;
    for (const auto& [box, explanation] : boxes) {
        grid->addWidget(box, row, 0);
        grid->addWidget(new QLabel(explanation, rights), row++, 1);
    }
    auto* yes = new QPushButton(u"确定"_s, this);
    auto* cancel = new QPushButton(u"取消"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rights);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, &TFormPower::ActionYesExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPower::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // When IsRestoredShow says so, the fields keep what they hold and nothing is reloaded.
    if (IsRestoredShow(event))
        return;
    Edit2->clear();
    clearPasswordBox->setChecked(false);
    // Clearing a password applies only to an existing user.
    clearPasswordBox->setVisible(Mode != u"新增"_s);
    if (Mode == u"新增"_s) {
        Edit1->clear();
        for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
            box->setChecked(false);
    } else {
        std::optional<UserRecord> user;
        QString error;
        // When no user has RecordIndex, nothing is loaded. The name and rights keep their earlier
        // contents.
        if (!LoadUser(RecordIndex, &user, &error)) {
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        } else if (user) {
            Edit1->setText(user->name);
            CheckBox1->setChecked(HasRight(user->rights, QString::fromUtf16(right::Report)));
            CheckBox2->setChecked(HasRight(user->rights, QString::fromUtf16(right::Finance)));
            CheckBox3->setChecked(HasRight(user->rights, QString::fromUtf16(right::Settings)));
        }
    }
    Edit1->setFocus();
}

void TFormPower::ActionYesExecute()
{
    if (Edit1->text().isEmpty()) {
        messages().information(u"用户名称不能为空"_s);
        Edit1->setFocus();
        return;
    }
    const bool adding = Mode == u"新增"_s;
    std::optional<QString> password;
    // Adding always passes a password, even an empty one. Editing passes typed text, passes an
    // empty string when the clear box is checked, and otherwise passes no password.
    if (adding || !Edit2->text().isEmpty())
        password = Edit2->text();
    else if (clearPasswordBox->isChecked())
        password = QString();
    const UserInput user{Edit1->text(), password,
                         RightsText(CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked())};
    QString error;
    switch (adding ? AddUser(user, &error) : EditUser(RecordIndex, user, &error)) {
    case SaveUserOutcome::Saved:
        messages().information(adding ? u"用户　"_s + user.name + u"　新增成功"_s : u"用户权限修改成功"_s);
        accept();
        return;
    case SaveUserOutcome::DuplicateName:
        messages().information(u"该用户名称已经存在，请重新操作"_s);
        Edit1->setFocus();
        return;
    case SaveUserOutcome::SupervisorRename:
        messages().information(u"经营主管帐号不能修改"_s);
        return;
    // The dialog stays open with no message.
    case SaveUserOutcome::NotFound:
        return;
    case SaveUserOutcome::Failed:
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
}

} // namespace gw
