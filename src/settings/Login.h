#pragma once

#include <QString>

#include <functional>

namespace gw {

inline constexpr char16_t SupervisorName[] = u"经营主管";
inline constexpr char16_t AllRights[] = u"经营报表，财务管理，参数设置";

namespace right {
inline constexpr char16_t Report[] = u"经营报表";
inline constexpr char16_t Finance[] = u"财务管理";
inline constexpr char16_t Settings[] = u"参数设置";
} // namespace right

// True when the right's name occurs anywhere in the rights text.
bool HasRight(const QString& rights, const QString& right);

// Logs in as LoginMode says: exactly "手动登录" runs `manualLogin` (the login
// window; true when it closed with OK, having set CurrentUser and
// CurrentRights); anything else logs in as the supervisor with all rights.
// Without a manual login window the automatic login runs.
bool ApplyLogin(const std::function<bool()>& manualLogin);

// Makes `user` the logged-in user and logs it: "登录" when nobody was logged
// in yet, else "切换用户" from the previous user. The login stands even when
// its row cannot be written (false with `error`).
bool RecordLogin(const QString& user, const QString& rights, QString* error);
// Logs a wrong password for `name`, under the user logged in so far.
bool RecordFailedLogin(const QString& name, QString* error);

// The message of the user switch in automatic mode.
QString AutomaticLoginNotice();

} // namespace gw
