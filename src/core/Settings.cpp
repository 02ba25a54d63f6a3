#include "Settings.h"

#include "Globals.h"
#include "IniFile.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

struct SettingEntry {
    Setting setting;
    const char16_t* section;
    const char16_t* key;
    const char16_t* defaultValue; // RingFile's default is computed from AppDir
};

// The register of keys: section, key and the default every reader passes.
constexpr SettingEntry settingRegister[] = {
    {Setting::LoginMode, u"Setting", u"LoginMode", option::AutoLogin},
    {Setting::RingFile, u"Setting", u"RingFile", u""},
    {Setting::RingMode, u"Setting", u"RingMode", option::RingOnce},
    {Setting::TicketPrint, u"Setting", u"小票打印", option::PrintTicket},
    {Setting::AccountForBill, u"Setting", u"AccountForBill", u"2"},
    {Setting::PrintType, u"Setting", u"PrintType", option::Portrait},
    {Setting::MoneyIndex, u"Setting", u"MoneyIndex", option::SerialByDate},
    {Setting::AccountType, u"Setting", u"AccountType", u"1"},
    {Setting::AccountSortMode, u"Setting", u"帐户排序方式", u"0"},
    {Setting::AccountSortOrder, u"Setting", u"帐户排序方向", u"0"},
    {Setting::BillPrint, u"Setting", u"BillPrint", u""},
    {Setting::BatchEntry, u"Setting", u"批量开单功能", u"关闭"},
    {Setting::LastUser, u"Glidewarden", u"LastUser", u"经营主管"},
    // The name every printout carries in its heading.
    {Setting::RinkName, u"Setting", u"RinkName", u"锐滑溜冰场"},
    // Which till this computer is: bills and shift closes carry it. Its
    // default, the host name, is computed.
    {Setting::DeskName, u"Setting", u"DeskName", u""},
    // Minutes before the planned end at which a tile turns amber and chimes; 0 is off.
    {Setting::RemindMinutes, u"Setting", u"RemindMinutes", u"5"},
    {Setting::BillingUnit, u"Setting", u"BillingUnit", option::UnitHour},
    {Setting::GraceMinutes, u"Setting", u"GraceMinutes", u"0"},
    {Setting::AutoBackup, u"Setting", u"AutoBackup", option::AutoBackupOn},
    // A failed automatic backup, kept until the next start has shown it.
    {Setting::AutoBackupFailure, u"Glidewarden", u"AutoBackupFailure", u""},
    // Which engine holds the data, and for PostgreSQL the libpq connection
    // string; its password comes from libpq's own places, never from here.
    {Setting::DatabaseEngine, u"Database", u"Engine", option::EngineSQLite},
    {Setting::DatabaseConnection, u"Database", u"Connection", u""},
};

const SettingEntry& entry(Setting setting)
{
    for (const SettingEntry& e : settingRegister) {
        if (e.setting == setting)
            return e;
    }
    Q_UNREACHABLE();
}

} // namespace

QString settingSection(Setting setting)
{
    return QString::fromUtf16(entry(setting).section);
}

QString settingKey(Setting setting)
{
    return QString::fromUtf16(entry(setting).key);
}

QString settingDefault(Setting setting)
{
    if (setting == Setting::RingFile)
        return globals().AppDir + u"ShortRing.wav"_s;
    if (setting == Setting::DeskName)
        return QSysInfo::machineHostName();
    return QString::fromUtf16(entry(setting).defaultValue);
}

QString readSetting(Setting setting)
{
    return readSetting(setting, settingDefault(setting));
}

QString readSetting(Setting setting, const QString& defaultValue)
{
    return ReadIniValue(settingSection(setting), settingKey(setting), defaultValue, globals().IniPath);
}

bool writeSetting(Setting setting, const QString& value)
{
    return WriteIniValue(settingSection(setting), settingKey(setting), value, globals().IniPath);
}

} // namespace gw
