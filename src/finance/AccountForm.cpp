/*
 * Builds the account editor: a picture and two check boxes for the type, fields for name, opening
 * amount and remark, and confirm, cancel and delete buttons. Each opening, as opposed to a
 * restore, fills the fields either from the stored account named by NameText or with blanks for a
 * new account. ConfirmExecute validates the fields and copies them into NameText, BaseAmount and
 * RemarkText. CreateAccount then saves them with AddAccount, while for an edit the caller reads
 * them after exec. DeleteExecute deletes the account directly.
 */
#include "AccountForm.h"

#include "Accounts.h"
#include "Amounts.h"
#include "Globals.h"
#include "Messages.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormAccount::TFormAccount(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAccount"_s);
    setWindowTitle(u"帐户操作"_s);
    typePicture = new QLabel(this);
    typePicture->setObjectName(u"Image1"_s);
    typePicture->setFixedSize(64, 64);
    typePicture->setScaledContents(true);
    bankBox = new QCheckBox(u"银行帐户"_s, this);
    bankBox->setObjectName(u"CheckBox1"_s);
    cashBox = new QCheckBox(u"现金帐户"_s, this);
    cashBox->setObjectName(u"CheckBox2"_s);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(u"Edit1"_s);
    amountEdit = new QLineEdit(this);
    amountEdit->setObjectName(u"Edit2"_s);
    remarkMemo = new QPlainTextEdit(this);
    remarkMemo->setObjectName(u"Memo1"_s);
    remarkMemo->setPlaceholderText(u"备注信息：可填写帐户卡号，开户地址等"_s);
    confirmButton = new QPushButton(u"确定"_s, this);
    confirmButton->setObjectName(u"SpeedButton1"_s);
    cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"SpeedButton2"_s);
    deleteButton = new QPushButton(u"删除"_s, this);
    deleteButton->setObjectName(u"SpeedButton3"_s);

    auto* types = new QVBoxLayout;
    types->addWidget(bankBox);
    types->addWidget(cashBox);
    auto* top = new QHBoxLayout;
    top->addWidget(typePicture);
    top->addLayout(types);
    top->addStretch();
    auto* form = new QFormLayout;
    form->addRow(u"帐户名称："_s, nameEdit);
    form->addRow(u"期初金额："_s, amountEdit);
    form->addRow(u"备注："_s, remarkMemo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    // Connected to clicked rather than toggled: clicked fires only on operator clicks, so the
    // setChecked calls in ShowAccountType do not come back here, and Updating guards the same case
    // as well.
    connect(bankBox, &QCheckBox::clicked, this, [this] { chooseType(account::Bank); });
    connect(cashBox, &QCheckBox::clicked, this, [this] { chooseType(account::Cash); });
    connect(confirmButton, &QPushButton::clicked, this, &TFormAccount::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteButton, &QPushButton::clicked, this, &TFormAccount::DeleteExecute);
}

void TFormAccount::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    // A non-empty NameText means edit mode; if the lookup fails or finds nothing, the fields keep
    // what they held from the previous showing.
    if (!NameText.isEmpty()) {
        setWindowTitle(u"修改帐户"_s);
        std::optional<AccountRecord> found;
        QString error;
        if (!FindAccount(NameText, &found, &error)) {
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        } else if (found) {
            TypeCode = found->settings.type;
            nameEdit->setText(found->settings.name);
            amountEdit->setText(AmountToText(found->settings.base));
            remarkMemo->setPlainText(found->settings.remark);
        }
        deleteButton->show();
    } else {
        setWindowTitle(u"新增帐户"_s);
        // New mode resets every field and the type, so the operator must pick a type before
        // confirming.
        BaseAmount = 0;
        TypeCode = account::NoType;
        nameEdit->clear();
        amountEdit->setText(u"0"_s);
        remarkMemo->clear();
        deleteButton->hide();
    }
    ShowAccountType();
}

void TFormAccount::ShowAccountType()
{
    // Updating marks that the boxes are being set from TypeCode, so chooseType ignores any signal
    // raised meanwhile.
    Updating = true;
    QString picture = u"Res/EmptyAccount.bmp"_s;
    if (TypeCode == account::Bank)
        picture = u"Res/CompanyAccount2.bmp"_s;
    else if (TypeCode == account::Cash)
        picture = u"Res/CompanyAccount3.bmp"_s;
    // Any other code, NoType included, shows the empty-account picture and leaves both boxes
    // unchecked.
    typePicture->setPixmap(QPixmap(globals().AppDir + picture));
    bankBox->setChecked(TypeCode == account::Bank);
    cashBox->setChecked(TypeCode == account::Cash);
    Updating = false;
}

void TFormAccount::chooseType(int code)
{
    if (Updating)
        return;
    // The two boxes are one choice: clicking the checked box keeps it checked.
    TypeCode = code;
    ShowAccountType();
}

void TFormAccount::ConfirmExecute()
{
    // Checks run in the order type, name, amount; the first failure shows its message and leaves
    // the dialog open, with focus on the faulty field where there is one.
    if (TypeCode == account::NoType) {
        messages().information(u"请先选择帐户类型"_s);
        return;
    }
    if (nameEdit->text().isEmpty()) {
        messages().information(u"帐户名称不得为空"_s);
        nameEdit->setFocus();
        return;
    }
    if (amountEdit->text().isEmpty()) {
        messages().information(u"起初金额不得为空"_s);
        amountEdit->setFocus();
        return;
    }
    QString error;
    // When the text is refused, OpeningAmountFromText returns none and puts its own message in
    // error, which is shown as it stands.
    const std::optional<double> base = OpeningAmountFromText(amountEdit->text(), &error);
    if (!base) {
        messages().information(error);
        amountEdit->setFocus();
        return;
    }
    // Results are copied only after every check passes, so a cancelled dialog leaves NameText as
    // the caller set it.
    NameText = nameEdit->text();
    BaseAmount = *base;
    RemarkText = remarkMemo->toPlainText();
    accept();
}

void TFormAccount::DeleteExecute()
{
    std::optional<AccountRecord> found;
    QString error;
    // The account is looked up by NameText, the name the editor was opened with, not by the edited
    // name field.
    if (!FindAccount(NameText, &found, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // If no account is found there is nothing to delete, and the dialog stays open without a
    // message.
    if (!found)
        return;
    // The checkout check runs before the operator is asked; DeleteAccount can still answer
    // CheckoutAccount, which shows the same message.
    if (IsCheckoutAccount(found->index)) {
        messages().information(u"该帐户是结帐入帐帐户，请先在参数设置中选择其他结帐银行"_s);
        return;
    }
    if (!messages().question(u"删除警告"_s, u"删除帐户将删除该帐户下所有记录，确实要删除吗？"_s))
        return;
    switch (DeleteAccount(found->index, found->settings.name, &error)) {
    case DeleteAccountOutcome::Deleted:
    case DeleteAccountOutcome::NotFound: // already gone: the caller reports it gone
        accept();
        return;
    case DeleteAccountOutcome::CheckoutAccount:
        messages().information(u"该帐户是结帐入帐帐户，请先在参数设置中选择其他结帐银行"_s);
        return;
    case DeleteAccountOutcome::Failed:
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
}

bool TFormAccount::CreateAccount()
{
    // Clearing NameText makes showEvent take the new-account branch and blank every field.
    TypeCode = account::NoType;
    NameText.clear();
    RemarkText.clear();
    if (exec() != QDialog::Accepted)
        return false;
    QString error;
    // NotFound and Failed fall through to the generic database message built from error.
    switch (AddAccount({NameText, TypeCode, BaseAmount, RemarkText}, &error)) {
    case SaveAccountOutcome::Saved:
        messages().information(u"帐户　"_s + NameText + u"　新增成功"_s);
        return true;
    case SaveAccountOutcome::DuplicateName:
        messages().information(u"该帐户名已经存在，请重新操作"_s);
        return false;
    case SaveAccountOutcome::NotFound:
    case SaveAccountOutcome::Failed:
        break;
    }
    messages().information(WriteFailureText(error, u"无法打开数据库"_s));
    return false;
}

} // namespace gw
