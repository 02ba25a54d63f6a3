/*
 * Saves options of the settings window to the options file, each with an audit row in the
 * database, and gives each option the caption that row uses. SaveOption compares the new value
 * with the one stored. When they differ, it opens a transaction and writes the log row with both
 * values as a reader sees them. It then writes the file and commits. A failed commit writes the
 * old value back to the file.
 */
#include "OptionChanges.h"

#include "AccountLookup.h"
#include "AuditLog.h"
#include "Database.h"
#include "Globals.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

QString OptionCaption(Setting setting)
{
    switch (setting) {
    case Setting::LoginMode:
        return u"软件登录模式"_s;
    case Setting::RingFile:
        return u"响铃声音"_s;
    case Setting::RingMode:
        return u"响铃模式"_s;
    case Setting::TicketPrint:
        return u"小票打印"_s;
    case Setting::AccountForBill:
        return u"结帐银行"_s;
    case Setting::PrintType:
        return u"报表打印方式"_s;
    case Setting::MoneyIndex:
        return u"编号自动生成方式"_s;
    case Setting::RinkName:
        return u"场馆名称"_s;
    case Setting::RemindMinutes:
        return u"到时提醒"_s;
    case Setting::BillingUnit:
        return u"计费单位"_s;
    case Setting::GraceMinutes:
        return u"免费分钟"_s;
    case Setting::AutoBackup:
        return u"自动备份"_s;
    default:
        break;
    }
    // Options without a caption here are logged under their settings key.
    return settingKey(setting);
}

namespace {

// The value as the log shows it: the checkout account by its name as well,
// since its key means nothing to a reader.
QString shownValue(Setting setting, const QString& value)
{
    // Only the checkout account is rewritten. An account named A with key 3 shows as "A（3）". When
    // the lookup fails or finds no name, the bare key is logged.
    if (setting == Setting::AccountForBill) {
        std::optional<QString> name;
        QString error;
        if (AccountNameOf(value.toInt(), &name, &error) && name)
            return *name + u"（"_s + value + u"）"_s;
    }
    return value;
}

} // namespace

bool SaveOption(Setting setting, const QString& value, QString* error)
{
    const QString old = readSetting(setting);
    // An unchanged value is written to the file again, with no transaction and no log row, so
    // confirming the current value adds nothing to the log.
    if (old == value) {
        if (writeSetting(setting, value))
            return true;
        *error = globals().IniPath;
        return false;
    }
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    const QString caption = OptionCaption(setting);
    AuditChanges changes;
    changes.compare(caption, shownValue(setting, old), shownValue(setting, value));
    // The log row is written before the file, so a failing row returns before the options file is
    // touched.
    if (!WriteAuditLog(db, u"修改设置"_s, caption, changes.before(), changes.after(), error))
        return false;
    if (!writeSetting(setting, value)) {
        *error = globals().IniPath;
        return false;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        // The file is put back to its old value because the log row was not kept. The result of
        // this rewrite is not checked.
        writeSetting(setting, old);
        return false;
    }
    return true;
}

} // namespace gw
