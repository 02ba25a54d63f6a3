// The settings window's behaviour: lists and maintenance. The options are in
// SettingFormOptions.cpp; the window is laid out in SettingForm.cpp.
#include "SettingForm.h"

#include "AccountLookup.h"
#include "AuditForm.h"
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
#include "SavableText.h"
#include "Settings.h"
#include "SoundPlayer.h"
#include "Users.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace gw {

void TFormSetting::LoadUsers()
{
    QList<UserRecord> users;
    QString error;
    if (!gw::LoadUsers(&users, &error)) {
        // On failure the grid keeps its previous rows, because setRows is reached only after a
        // successful load.
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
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
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    QList<QVariantMap> rows;
    for (const CostItem& item : items)
        rows.append({{u"CostReasonIndex"_s, item.index}, {u"CostReasonName"_s, item.name}, {u"CostReasonPrice"_s, item.price}});
    DBGridEh2->setRows(rows);
}

void TFormSetting::ActionNewPowerExecute()
{
    // Only Mode is set; RecordIndex keeps whatever the last edit set. The list reloads only when
    // the form was accepted.
    powerForm->Mode = u"新增"_s;
    if (powerForm->exec() == QDialog::Accepted)
        LoadUsers();
}

void TFormSetting::ActionEditPowerExecute()
{
    const std::optional<int> key = keyToEdit(*DBGridEh1, u"PowerIndex"_s);
    // With no key the form is not opened.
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
    // A count of one or less is refused before the question is asked. When counting fails, count
    // is nullopt and this check is skipped, but DeleteUser still refuses to remove the last user.
    if (count && *count <= 1) {
        messages().information(u"至少需要保留一个用户"_s);
        return;
    }
    if (!messages().question(u"删除警告"_s, u"确定要删除该记录吗？"_s))
        return;
    // LastUser can still arrive here if another desk deleted a user after the count above was
    // taken.
    switch (DeleteUser(*user, &error)) {
    case DeleteUserOutcome::LastUser:
        messages().information(u"至少需要保留一个用户"_s);
        break;
    case DeleteUserOutcome::Failed:
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        break;
    case DeleteUserOutcome::Deleted:
    // NotFound means the row was already gone. No message is shown, and the reload below shows the
    // current list.
    case DeleteUserOutcome::NotFound:
        break;
    }
    // Reloads after every outcome, failures included, so the grid matches the table.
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
    // The key is read before confirming, and nothing is deleted unless the answer is yes.
    if (!messages().question(u"删除警告"_s, u"确定要删除该记录吗？"_s))
        return;
    QString error;
    if (!DeleteCostItem(*item, &error))
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
    LoadCostReasons();
}

void TFormSetting::DataSaveExecute()
{
    if (!EnsureBackupFolder()) {
        messages().error(u"数据库备份目录创建失败，请检查磁盘属性是否只读"_s);
        return;
    }
    // The suggested file is a name built from today's date, placed in the backup folder that
    // EnsureBackupFolder has just made sure exists.
    QString path = fileDialogs().saveFileName(u"数据库备份"_s, BackupFolder() + u'/' + DefaultBackupName(Clock::today()),
                                              u"数据库文件 (*.db)"_s);
    if (path.isEmpty())
        return;
    // A name typed without an extension gets .db, so "monday" becomes "monday.db"; a name with any
    // other extension is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".db"_s;
    QString error;
    // A success with a non-empty error means the copy exists but its audit log entry was not
    // written, and the message says both.
    if (BackupDatabase(path, &error))
        messages().information(error.isEmpty() ? u"恭喜您，数据库备份成功"_s
                                                : u"恭喜您，数据库备份成功\n（操作日志未能记录本次备份：%1）"_s.arg(error));
    else
        messages().information(u"数据库备份失败，原因：%1"_s.arg(error));
}

void TFormSetting::DataLoadExecute()
{
    // Said before the warning: on a database server there is nothing to confirm.
    if (const QString refusal = RestoreRefusal(); !refusal.isEmpty()) {
        messages().information(refusal);
        return;
    }
    if (!messages().question(u"恢复警告"_s, u"数据库恢复将导致当前数据全部丢失，是否继续？"_s))
        return;
    const QString path = fileDialogs().openFileName(u"数据库恢复"_s, BackupFolder(), u"数据库文件 (*.db)"_s);
    if (path.isEmpty())
        return;
    QString error;
    // Sent before RestoreDatabase touches anything, so listeners stop writing for the whole
    // restore.
    emit restoreStarted();
    const RestoreOutcome outcome = RestoreDatabase(path, &error);
    // Every outcome except Done releases those listeners at once, before the message box appears,
    // so the program goes on with its unchanged database while the reason is shown.
    if (outcome != RestoreOutcome::Done)
        emit restoreAbandoned();
    switch (outcome) {
    case RestoreOutcome::Done:
        messages().information(u"恭喜您，数据库恢复成功，请重新启动软件"_s);
        // restoreAbandoned is never sent on success, so writes stay stopped until the program
        // ends.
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
    case RestoreOutcome::Refused:
        // Refused carries its whole reason in error.
        messages().information(error);
        return;
    }
}

void TFormSetting::AuditLogExecute()
{
    // Modal; the same child audit dialog is shown each time.
    auditForm->exec();
}

void TFormSetting::ClearBookingsExecute()
{
    if (!messages().question(u"清空警告"_s, u"此操作将清空所有房间的一切预订记录，您确定要继续吗？"_s))
        return;
    QString error;
    if (!ClearBookings(&error)) {
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
    // Set only after the clear succeeded.
    Changed = true;
    messages().information(u"房间预订记录清空成功"_s);
}

void TFormSetting::ClearConsumptionExecute()
{
    if (!messages().question(u"清空警告"_s, u"此操作将清空所有房间的一切消费记录，您确定要继续吗？"_s))
        return;
    QString error;
    if (!ClearOpenConsumption(&error)) {
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
    Changed = true;
    messages().information(u"房间消费记录清空成功"_s);
}

} // namespace gw
