#pragma once

#include <QString>

namespace gw {

// Every option the program keeps in Glidewarden.ini. Each is read at the moment
// it is needed, through the register in Settings.cpp, which names its section,
// key and default once.
enum class Setting {
    LoginMode,
    RingFile,
    RingMode,
    TicketPrint,
    AccountForBill,
    PrintType,
    MoneyIndex,
    AccountType,
    AccountSortMode,
    AccountSortOrder,
    BillPrint,
    BatchEntry,
    LastUser,
    RinkName,
    DeskName,
    RemindMinutes,
    BillingUnit,
    GraceMinutes,
    AutoBackup,
    AutoBackupFailure,
    DatabaseEngine,
    DatabaseConnection,
};

// The value from IniPath, or the register's default.
QString readSetting(Setting setting);
// The same with a reader-specific default (AccountType's readers differ).
QString readSetting(Setting setting, const QString& defaultValue);
bool writeSetting(Setting setting, const QString& value);

QString settingSection(Setting setting);
QString settingKey(Setting setting);
QString settingDefault(Setting setting);

// The option texts the readers compare against.
namespace option {
inline constexpr char16_t AutoLogin[] = u"自动登录";
inline constexpr char16_t ManualLogin[] = u"手动登录";
inline constexpr char16_t RingOnce[] = u"一次响铃";
inline constexpr char16_t RingHourly[] = u"多次响铃";
inline constexpr char16_t PrintTicket[] = u"结帐时打印小票";
inline constexpr char16_t NoTicket[] = u"结帐时不打印小票";
inline constexpr char16_t Portrait[] = u"纵向打印";
inline constexpr char16_t Landscape[] = u"横向打印";
inline constexpr char16_t SerialByDate[] = u"按日期生成编号";
inline constexpr char16_t SerialByNumber[] = u"按数字生成编号";
inline constexpr char16_t BatchEntryOn[] = u"开启";
inline constexpr char16_t PrintOnEntry[] = u"开单时自动打印";
inline constexpr char16_t UnitHour[] = u"1小时";
inline constexpr char16_t UnitHalfHour[] = u"30分钟";
inline constexpr char16_t UnitQuarter[] = u"15分钟";
inline constexpr char16_t AutoBackupOn[] = u"开启";
inline constexpr char16_t AutoBackupOff[] = u"关闭";
inline constexpr char16_t EngineSQLite[] = u"SQLite";
inline constexpr char16_t EnginePostgres[] = u"PostgreSQL";
} // namespace option

} // namespace gw
