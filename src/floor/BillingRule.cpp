#include "BillingRule.h"

#include "RoomStates.h"
#include "Settings.h"

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// A whole number of minutes from the options; the default for anything else.
int minutesSetting(Setting setting)
{
    bool numeric = false;
    const int value = readSetting(setting).trimmed().toInt(&numeric);
    if (numeric && value >= 0)
        return value;
    return settingDefault(setting).toInt();
}

} // namespace

int UnitMinutesOf(const QString& optionText)
{
    if (optionText == option::UnitHalfHour)
        return 30;
    if (optionText == option::UnitQuarter)
        return 15;
    return 60;
}

QString UnitText(int unitMinutes)
{
    if (unitMinutes == 60)
        return QString::fromUtf16(option::UnitHour);
    return u"%1分钟"_s.arg(unitMinutes);
}

BillingRule CurrentBillingRule()
{
    return {UnitMinutesOf(readSetting(Setting::BillingUnit)), minutesSetting(Setting::GraceMinutes)};
}

qint64 BillableUnits(qint64 seconds, const BillingRule& rule)
{
    const qint64 s = std::abs(seconds);
    if (s == 0)
        return 0;
    const qint64 unit = qint64(rule.unitMinutes) * 60;
    const qint64 counted = s - qint64(rule.graceMinutes) * 60;
    const qint64 started = counted <= 0 ? 0 : counted / unit + (counted % unit > 0 ? 1 : 0);
    return std::max<qint64>(1, started);
}

double RoomCharge(const QString& roomType, double price, qint64 durationSeconds, const BillingRule& rule)
{
    if (roomType != room::Timed)
        return price;
    const double units = double(BillableUnits(durationSeconds, rule));
    // By the hour the charge stays what it always was, to the last digit.
    if (rule.unitMinutes == 60)
        return units * price;
    return std::round(units * price * rule.unitMinutes / 60.0 * 100.0) / 100.0;
}

int RemindMinutes()
{
    return minutesSetting(Setting::RemindMinutes);
}

} // namespace gw
