#pragma once

#include <QString>
#include <QtGlobal>

namespace gw {

// How a timed room's duration becomes a charge: the length of one billing unit
// and the minutes forgiven before units are counted. The defaults, one hour
// and no grace, count every started hour in full.
struct BillingRule {
    int unitMinutes = 60;
    int graceMinutes = 0;
};

// The options "计费单位" and "免费分钟" as they stand now; a text the settings
// window does not offer counts as the default.
BillingRule CurrentBillingRule();

// "1小时" 60, "30分钟" 30, "15分钟" 15; anything else 60.
int UnitMinutesOf(const QString& optionText);
// The unit as the option, the ticket and the bill window name it: "30分钟".
QString UnitText(int unitMinutes);

// The units a duration (its absolute value) bills: none for no duration,
// otherwise the started units of what is left after the grace, but at least one.
qint64 BillableUnits(qint64 seconds, const BillingRule& rule);

// Units times the hourly price times the unit's share of an hour, rounded to
// the fen; per use, the price itself.
double RoomCharge(const QString& roomType, double price, qint64 durationSeconds, const BillingRule& rule);

// "到时提醒" in minutes; 0 is off, and a text that is no whole number of at
// least 0 counts as the default, 5.
int RemindMinutes();

} // namespace gw
