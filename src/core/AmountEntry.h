#pragma once

#include <QString>

namespace gw {

// The checks of a typed money amount, shared by every box that takes one:
// digits and one point only, at most two places, a number small enough to
// be counted exactly.
struct AmountCheck {
    enum class Status {
        Valid,
        NotNumeric, // "金额格式有误，请重新输入"
        TooPrecise, // "金额内容可能有误，请重新输入"
        NoNumber,   // numeric-looking but no number, or too large: `error`
    };
    Status status = Status::NotNumeric;
    double amount = 0;
    QString error;
};

// An opening balance may be negative; entered amounts take their sign from
// their kind.
enum class AmountSign { Unsigned, MinusAllowed };

AmountCheck CheckAmountText(const QString& text, AmountSign sign = AmountSign::Unsigned);

// The message of a refusal; empty for a valid amount.
QString AmountCheckMessage(const AmountCheck& check);

} // namespace gw
