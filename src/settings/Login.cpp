/*
 * Logs users in and writes their login rows. ApplyLogin either runs the manual login window or
 * signs in as the supervisor, and RecordLogin sets the current user and rights, then logs "登录" or
 * "切换用户".
 */
#include "Login.h"

#include "AuditLog.h"
#include "Database.h"
#include "Globals.h"
#include "Settings.h"

using namespace Qt::StringLiterals;

namespace gw {

bool HasRight(const QString& rights, const QString& right)
{
    // A plain substring test: "经营报表，财务管理" grants "财务管理".
    return rights.contains(right);
}

bool ApplyLogin(const std::function<bool()>& manualLogin)
{
    // Only the exact manual mode with a callable window runs it.
    if (readSetting(Setting::LoginMode) == option::ManualLogin && manualLogin)
        return manualLogin();
    QString ignored; // a login goes ahead even when its log row cannot be written
    RecordLogin(QString::fromUtf16(SupervisorName), QString::fromUtf16(AllRights), &ignored);
    return true;
}

bool RecordLogin(const QString& user, const QString& rights, QString* error)
{
    // Read before being overwritten; it decides between "登录" and "切换用户".
    const QString previous = globals().CurrentUser;
    globals().CurrentUser = user;
    globals().CurrentRights = rights;
    if (previous.isEmpty())
        return WriteAuditLog(Database::connection(), u"登录"_s, user, QString(), QString(), error);
    return WriteAuditLog(Database::connection(), u"切换用户"_s, user, previous, user, error);
}

bool RecordFailedLogin(const QString& name, QString* error)
{
    return WriteAuditLog(Database::connection(), u"登录失败"_s, name, QString(), QString(), error);
}

QString AutomaticLoginNotice()
{
    return u"当前的登录模式设置为：以经营主管身份直接登录\n\n"
           u"　　　　如果想以其他用户身份登录软件\n\n"
           u"　　请先进入参数设置，修改软件登录模式"_s;
}

} // namespace gw
