#pragma once

#include "ReportData.h"

#include <QString>

namespace gw {

// The money record voucher's template in Frf/.
inline constexpr char16_t VoucherTemplate[] = u"Bill.html";

// The amount in fen as a digit string, as the capital amount text reads it:
// rounded to two places, 12.5 gives "1250" and 12 gives "1200".
QString VoucherFenDigits(double amount);

// The voucher of record `index`: the record as stored ("Money", every column
// plus MSum, the unsigned amount, and AccountName), MoneyCN (the amount in
// capital numerals) and MoneyKind (the kind + "单").
bool LoadVoucherData(int index, const QString& kind, double amount, ReportData* data, QString* error);

} // namespace gw
