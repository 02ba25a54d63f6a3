/*
 * Checks a typed amount in steps: an optional leading minus when allowed, then digits and points
 * only, then at most two decimal places, then the shared reading with its size limit.
 * AmountCheckMessage turns the refusal status into the text shown to the operator.
 */
#include "AmountEntry.h"

#include "AmountLimit.h"
#include "Amounts.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

AmountCheck refused(AmountCheck::Status status, const QString& error = {})
{
    AmountCheck check;
    check.status = status;
    check.error = error;
    return check;
}

} // namespace

AmountCheck CheckAmountText(const QString& text, AmountSign sign)
{
    using Status = AmountCheck::Status;
    // Only a leading minus is taken, and only with MinusAllowed. An unsigned "-5" keeps its minus
    // and fails the numeric test as NotNumeric.
    const bool negative = sign == AmountSign::MinusAllowed && text.startsWith(u'-');
    const QString digits = negative ? text.mid(1) : text;
    if (!IsNumericText(digits))
        return refused(Status::NotNumeric);
    const qsizetype point = digits.indexOf(u'.');
    // Counts the characters after the first point. "1.234" has its point at 1 and size 5, which
    // makes 3 places and TooPrecise. "1.2.3" also counts 3 and is refused here, before it is read.
    if (point >= 0 && digits.size() - point - 1 > 2)
        return refused(Status::TooPrecise);
    const EnteredAmount entered = ReadEnteredAmount(digits);
    if (!entered.accepted())
        return refused(Status::NoNumber, InvalidAmountText(text));
    AmountCheck check;
    check.status = Status::Valid;
    // Zero stays unsigned, so "-0" and "-0.00" give 0 rather than a negative zero.
    check.amount = negative && entered.amount != 0 ? -entered.amount : entered.amount;
    return check;
}

QString AmountCheckMessage(const AmountCheck& check)
{
    switch (check.status) {
    case AmountCheck::Status::NotNumeric:
        return u"金额格式有误，请重新输入"_s;
    case AmountCheck::Status::TooPrecise:
        return u"金额内容可能有误，请重新输入"_s;
    case AmountCheck::Status::NoNumber:
        return check.error;
    case AmountCheck::Status::Valid:
        break;
    }
    return {};
}

} // namespace gw
