// The settings window's behaviour: options, lists and maintenance. The window
// is laid out in SettingForm.cpp.
#include "SettingForm.h"

#include "AccountLookup.h"
#include "Clock.h"
#include "ComboHelpers.h"
#include "CostEntries.h"
#include "CostReasonForm.h"
#include "DataGrid.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "GridSelection.h"
#include "Maintenance.h"
#include "Messages.h"
#include "PowerForm.h"
#include "Settings.h"
#include "SoundPlayer.h"
#include "Users.h"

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
    combo->setCurrentIndex(value == first ? 0 : 1);
}

} // namespace

void TFormSetting::LoadOptions()
{
    chooseItem(ComboBox1, readSetting(Setting::LoginMode), QString::fromUtf16(option::AutoLogin));
    LoginModeChanged();
    Edit1->setText(readSetting(Setting::RingFile));
    chooseItem(ComboBox2, readSetting(Setting::RingMode), QString::fromUtf16(option::RingOnce));
    chooseItem(ComboBox3, readSetting(Setting::TicketPrint), QString::fromUtf16(option::PrintTicket));
    QStringList accounts;
    QString error;
    ComboBox5->clear();
    if (!LoadAccountNames(&accounts, &error))
        messages().information(u"LoadCombo失败"_s);
    ComboBox5->addItems(accounts);
    std::optional<QString> account;
    if (!AccountNameOf(readSetting(Setting::AccountForBill).toInt(), &account, &error))
        messages().information(u"数据库打开失败"_s);
    else if (account)
        SelectComboText(ComboBox5, *account);
    chooseItem(ComboBox4, readSetting(Setting::PrintType), QString::fromUtf16(option::Portrait));
    chooseItem(ComboBox7, readSetting(Setting::MoneyIndex), QString::fromUtf16(option::SerialByDate));
}

void TFormSetting::LoadUsers()
{
    QList<UserRecord> users;
    QString error;
    if (!gw::LoadUsers(&users, &error)) {
        messages().information(u"数据库打开失败"_s);
        return;
    }
    QList<QVariantMap> rows;
    // The stored value is a hash: the grid only tells whether a password is set.
    for (const UserRecord& user : users)
        rows.append({{u"PowerIndex"_s, user.index},
                     {u"PowerName"_s, user.name},
                     {u"PowerKey"_s, user.hasPassword() ? u"******"_s : QString()}});
    DBGridEh1->setRows(rows);
}

void TFormSetting::LoadCostReasons()
{
    QList<CostItem> items;
    QString error;
    if (!LoadCostItems(&items, &error)) {
        messages().information(u"数据库打开失败"_s);
        return;
    }
    QList<QVariantMap> rows;
    for (const CostItem& item : items)
        rows.append({{u"CostReasonIndex"_s, item.index}, {u"CostReasonName"_s, item.name}, {u"CostReasonPrice"_s, item.price}});
    DBGridEh2->setRows(rows);
}

void TFormSetting::LoginModeChanged()
{
    const bool automatic = ComboBox1->currentText() == option::AutoLogin;
    Label1->setText(automatic ? u"以经营主管身份自动登录"_s : u"要输入帐号密码登录软件"_s);
    DBGridEh1->setVisible(!automatic);
    userButtons->setVisible(!automatic);
}

void TFormSetting::LoginModeYes()
{
    writeSetting(Setting::LoginMode, ComboBox1->currentText());
    messages().information(u"软件登录模式修改成功"_s);
}

void TFormSetting::RingFileChoose()
{
    const QString path = fileDialogs().openFileName(u"选择声音文件"_s, globals().AppDir, u"Wav Files (*.wav *.WAV)"_s);
    if (!path.isEmpty())
        Edit1->setText(QFileInfo(path).absoluteFilePath());
}

void TFormSetting::RingFileListen()
{
    soundPlayer().play(Edit1->text());
}

void TFormSetting::RingFileYes()
{
    writeSetting(Setting::RingFile, Edit1->text());
    messages().information(u"响铃声音设置成功"_s);
}

void TFormSetting::RingModeYes()
{
    writeSetting(Setting::RingMode, ComboBox2->currentText());
    messages().information(u"响铃模式设置成功"_s);
}

void TFormSetting::TicketYes()
{
    writeSetting(Setting::TicketPrint, ComboBox3->currentText());
    messages().information(u"小票打印模式设置成功"_s);
}

void TFormSetting::PrintTypeYes()
{
    writeSetting(Setting::PrintType, ComboBox4->currentText());
    messages().information(u"报表打印方式设置为："_s + ComboBox4->currentText());
}

void TFormSetting::MoneyIndexYes()
{
    writeSetting(Setting::MoneyIndex, ComboBox7->currentText());
    messages().information(u"编号自动生成方式设置为："_s + ComboBox7->currentText());
}

void TFormSetting::AccountYes()
{
    const QString name = ComboBox5->currentText();
    if (name.isEmpty()) {
        messages().information(u"请先在财务管理模块，录入银行帐户"_s);
        return;
    }
    std::optional<int> index;
    QString error;
    if (!AccountIndexOf(name, &index, &error)) {
        messages().information(u"数据库打开失败"_s);
        return;
    }
    if (!index)
        return;
    writeSetting(Setting::AccountForBill, QString::number(*index));
    messages().information(u"结帐银行设置为为："_s + name);
}

void TFormSetting::ActionNewPowerExecute()
{
    powerForm->Mode = u"新增"_s;
    if (powerForm->exec() == QDialog::Accepted)
        LoadUsers();
}

void TFormSetting::ActionEditPowerExecute()
{
    const std::optional<int> key = keyToEdit(*DBGridEh1, u"PowerIndex"_s);
    if (!key)
        return;
    powerForm->Mode = u"修改"_s;
    powerForm->RecordIndex = *key;
    if (powerForm->exec() == QDialog::Accepted)
        LoadUsers();
}

void TFormSetting::ActionDeletePowerExecute()
{
    const std::optional<int> user = keyToDelete(*DBGridEh1, u"PowerIndex"_s);
    if (!user)
        return;
    QString error;
    const std::optional<int> count = CountUsers(&error);
    if (count && *count <= 1) {
        messages().information(u"至少需要保留一个用户"_s);
        return;
    }
    if (!messages().question(u"删除警告"_s, u"确定要删除该记录吗？"_s))
        return;
    switch (DeleteUser(*user, &error)) {
    case DeleteUserOutcome::LastUser:
        messages().information(u"至少需要保留一个用户"_s);
        break;
    case DeleteUserOutcome::Failed:
        messages().information(u"SQL命令执行出错"_s);
        break;
    case DeleteUserOutcome::Deleted:
    case DeleteUserOutcome::NotFound:
        break;
    }
    LoadUsers();
}

void TFormSetting::ActionNewCostReasonExecute()
{
    costReasonForm->Mode = u"新增"_s;
    if (costReasonForm->exec() == QDialog::Accepted)
        LoadCostReasons();
}

void TFormSetting::ActionEditCostReasonExecute()
{
    const std::optional<int> key = keyToEdit(*DBGridEh2, u"CostReasonIndex"_s);
    if (!key)
        return;
    costReasonForm->Mode = u"修改"_s;
    costReasonForm->RecordIndex = *key;
    if (costReasonForm->exec() == QDialog::Accepted)
        LoadCostReasons();
}

void TFormSetting::ActionDeleteCostReasonExecute()
{
    const std::optional<int> item = keyToDelete(*DBGridEh2, u"CostReasonIndex"_s);
    if (!item)
        return;
    if (!messages().question(u"删除警告"_s, u"确定要删除该记录吗？"_s))
        return;
    QString error;
    if (!DeleteCostItem(*item, &error))
        messages().information(u"SQL命令执行出错"_s);
    LoadCostReasons();
}

void TFormSetting::DataSaveExecute()
{
    if (!EnsureBackupFolder()) {
        messages().error(u"数据库备份目录创建失败，请检查磁盘属性是否只读"_s);
        return;
    }
    QString path = fileDialogs().saveFileName(u"数据库备份"_s, BackupFolder() + u'/' + DefaultBackupName(Clock::today()),
                                              u"数据库文件 (*.db)"_s);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += u".db"_s;
    QString error;
    if (BackupDatabase(path, &error))
        messages().information(u"恭喜您，数据库备份成功"_s);
    else
        messages().information(u"数据库备份失败，原因：%1"_s.arg(error));
}

void TFormSetting::DataLoadExecute()
{
    if (!messages().question(u"恢复警告"_s, u"数据库恢复将导致当前数据全部丢失，是否继续？"_s))
        return;
    const QString path = fileDialogs().openFileName(u"数据库恢复"_s, BackupFolder(), u"数据库文件 (*.db)"_s);
    if (path.isEmpty())
        return;
    QString error;
    emit restoreStarted();
    const RestoreOutcome outcome = RestoreDatabase(path, &error);
    if (outcome != RestoreOutcome::Done)
        emit restoreAbandoned();
    switch (outcome) {
    case RestoreOutcome::Done:
        messages().information(u"恭喜您，数据库恢复成功，请重新启动软件"_s);
        emit programEndRequested();
        return;
    case RestoreOutcome::NotOurs:
        messages().information(u"所选文件不是本软件可以使用的数据库，没有做任何改动。\n%1"_s.arg(error));
        return;
    case RestoreOutcome::Damaged:
        messages().information(u"所选备份文件已损坏，没有做任何改动。\n%1"_s.arg(error));
        return;
    case RestoreOutcome::SafetyCopyFailed:
        messages().information(u"无法先备份当前数据库，没有做任何改动。\n%1"_s.arg(error));
        return;
    case RestoreOutcome::CopyFailed:
        messages().information(u"数据库恢复失败，当前数据库保持不变。\n%1"_s.arg(error));
        return;
    }
}

void TFormSetting::ClearBookingsExecute()
{
    if (!messages().question(u"清空警告"_s, u"此操作将清空所有房间的一切预订记录，您确定要继续吗？"_s))
        return;
    QString error;
    if (!ClearBookings(&error)) {
        messages().information(u"SQL命令执行出错"_s);
        return;
    }
    Changed = true;
    messages().information(u"房间预订记录清空成功"_s);
}

void TFormSetting::ClearConsumptionExecute()
{
    if (!messages().question(u"清空警告"_s, u"此操作将清空所有房间的一切消费记录，您确定要继续吗？"_s))
        return;
    QString error;
    if (!ClearOpenConsumption(&error)) {
        messages().information(u"SQL命令执行出错"_s);
        return;
    }
    Changed = true;
    messages().information(u"房间消费记录清空成功"_s);
}

} // namespace gw
