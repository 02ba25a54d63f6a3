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
    // Counted in integers, the price in ten-thousandths of a yuan as it is
    // shown, so that half a fen rounds away from zero like the ledger's fen and
    // not whichever way the nearest double happens to lie.
    const __int128 priceParts = std::llround(price * 10000);
    const __int128 parts = priceParts * BillableUnits(durationSeconds, rule) * rule.unitMinutes;
    const __int128 perFen = 60 * 100; // parts of an hour's price in one fen
    const __int128 fen = parts < 0 ? -((-parts * 2 + perFen) / (perFen * 2)) : (parts * 2 + perFen) / (perFen * 2);
    return double(fen) / 100.0;
}

int RemindMinutes()
{
    return minutesSetting(Setting::RemindMinutes);
}

} // namespace gw
