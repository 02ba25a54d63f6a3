// The settings window's options: each is shown from the INI file when the
// window opens and written only by its own "确定".
#include "SettingForm.h"

#include "AccountLookup.h"
#include "ComboHelpers.h"
#include "DataGrid.h"
#include "FileDialogs.h"
#include "FloorOptionsBox.h"
#include "Globals.h"
#include "Messages.h"
#include "OptionChanges.h"
#include "SavableText.h"
#include "SettingLayout.h"
#include "Settings.h"
#include "SoundPlayer.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The first item for exactly the expected text, the second for anything else.
void chooseItem(QComboBox* combo, const QString& value, const QString& first)
{
    // Index 0 only on an exact match. An empty or unknown stored value, such as a setting never
    // written, selects index 1.
    combo->setCurrentIndex(value == first ? 0 : 1);
}

} // namespace

void TFormSetting::LoadOptions()
{
    chooseItem(ComboBox1, readSetting(Setting::LoginMode), QString::fromUtf16(option::AutoLogin));
    // Called directly because setCurrentIndex emits currentIndexChanged only when the index
    // actually changes. If the stored mode gives the same index, the label and grid visibility
    // would otherwise not be updated.
    LoginModeChanged();
    Edit1->setText(readSetting(Setting::RingFile));
    chooseItem(ComboBox2, readSetting(Setting::RingMode), QString::fromUtf16(option::RingOnce));
    chooseItem(ComboBox3, readSetting(Setting::TicketPrint), QString::fromUtf16(option::PrintTicket));
    rinkNameEdit->setText(readSetting(Setting::RinkName));
    QStringList accounts;
    QString error;
    // Cleared first, because the window reloads on every opening and would otherwise add the
    // account names again.
    ComboBox5->clear();
    if (!LoadAccountNames(&accounts, &error))
        messages().information(WriteFailureText(error, u"LoadCombo失败"_s));
    // Whatever LoadAccountNames returned is added, even after a failure message.
    ComboBox5->addItems(accounts);
    std::optional<QString> account;
    // The setting holds the account's number, and text that is not a number converts to 0. When no
    // account name comes back, the combo stays on the item it already shows.
    if (!AccountNameOf(readSetting(Setting::AccountForBill).toInt(), &account, &error))
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
    else if (account)
        SelectComboText(ComboBox5, *account);
    chooseItem(ComboBox4, readSetting(Setting::PrintType), QString::fromUtf16(option::Portrait));
    chooseItem(ComboBox7, readSetting(Setting::MoneyIndex), QString::fromUtf16(option::SerialByDate));
    floorOptions->LoadOptions();
}

void TFormSetting::LoginModeChanged()
{
    // Compares the shown text, not the index, with option::AutoLogin, which is the same text
    // LoginModeYes stores.
    const bool automatic = ComboBox1->currentText() == option::AutoLogin;
    Label1->setText(automatic ? u"以经营主管身份自动登录"_s : u"要输入帐号密码登录软件"_s);
    DBGridEh1->setVisible(!automatic);
    userButtons->setVisible(!automatic);
}

void TFormSetting::LoginModeYes()
{
    saveOption(Setting::LoginMode, ComboBox1->currentText(), u"软件登录模式修改成功"_s);
}

void TFormSetting::RingFileChoose()
{
    const QString path = fileDialogs().openFileName(u"选择声音文件"_s, globals().AppDir, u"Wav Files (*.wav *.WAV)"_s);
    // Stored as an absolute path, so the ring does not depend on the working directory.
    if (!path.isEmpty())
        Edit1->setText(QFileInfo(path).absoluteFilePath());
}

void TFormSetting::RingFileListen()
{
    // Plays whatever path is in the box now, which may not be saved yet.
    soundPlayer().play(Edit1->text());
}

void TFormSetting::RingFileYes()
{
    saveOption(Setting::RingFile, Edit1->text(), u"响铃声音设置成功"_s);
}

void TFormSetting::RingModeYes()
{
    saveOption(Setting::RingMode, ComboBox2->currentText(), u"响铃模式设置成功"_s);
}

void TFormSetting::TicketYes()
{
    saveOption(Setting::TicketPrint, ComboBox3->currentText(), u"小票打印模式设置成功"_s);
}

void TFormSetting::PrintTypeYes()
{
    saveOption(Setting::PrintType, ComboBox4->currentText(), u"报表打印方式设置为："_s + ComboBox4->currentText());
}

void TFormSetting::MoneyIndexYes()
{
    saveOption(Setting::MoneyIndex, ComboBox7->currentText(), u"编号自动生成方式设置为："_s + ComboBox7->currentText());
}

void TFormSetting::AccountYes()
{
    const QString name = ComboBox5->currentText();
    // An empty text, as when no account names were loaded, leads to the hint to enter bank
    // accounts in the finance module first.
    if (name.isEmpty()) {
        messages().information(u"请先在财务管理模块，录入银行帐户"_s);
        return;
    }
    std::optional<int> index;
    QString error;
    if (!AccountIndexOf(name, &index, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // A name that maps to no index saves nothing and shows no message.
    if (!index)
        return;
    // The setting stores the account's index, not its name; LoadOptions turns it back into a name.
    saveOption(Setting::AccountForBill, QString::number(*index), u"结帐银行设置为为："_s + name);
}

void TFormSetting::RinkNameYes()
{
    // Trimmed, so a name of spaces only is rejected, and the saved name has no surrounding spaces.
    const QString name = rinkNameEdit->text().trimmed();
    if (name.isEmpty()) {
        messages().information(u"请输入场馆名称"_s);
        rinkNameEdit->setFocus();
        return;
    }
    saveOption(Setting::RinkName, name, u"场馆名称设置为："_s + name);
}

} // namespace gw
