#include "Login.h"

#include "Globals.h"
#include "Settings.h"

using namespace Qt::StringLiterals;

namespace gw {

bool HasRight(const QString& rights, const QString& right)
{
    return rights.contains(right);
}

bool ApplyLogin(const std::function<bool()>& manualLogin)
{
    if (readSetting(Setting::LoginMode) == option::ManualLogin && manualLogin)
        return manualLogin();
    globals().CurrentUser = QString::fromUtf16(SupervisorName);
    globals().CurrentRights = QString::fromUtf16(AllRights);
    return true;
}

QString AutomaticLoginNotice()
{
    return u"当前的登录模式设置为：以经营主管身份直接登录\n\n"
           u"　　　　如果想以其他用户身份登录软件\n\n"
           u"　　请先进入参数设置，修改软件登录模式"_s;
}

} // namespace gw
