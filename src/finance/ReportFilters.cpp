/*
 * Turns the custom report window's choices into SQL " And" terms with their values bound.
 * CheckReportChoice must pass before BuildReportFilters runs, since the builder silently drops a
 * bound it cannot read. Pick lists restrict through restricts, multi-select lists through inList,
 * and amount bounds through CheckAmountBound.
 */
#include "ReportFilters.h"

#include "Amounts.h"
#include "DateText.h"
#include "SearchFilters.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

bool restricts(const QString& pick)
{
    // An emptied free-text pick list restricts nothing, like "所有".
    return !pick.isEmpty() && pick != QString::fromUtf16(AllChoice);
}

// With current "所有" nothing is added whatever is selected; otherwise selected "所有", "A" and "B"
// give " And AccountName In (?,?)" bound to A and B.
SqlText inList(const QString& column, const ListChoice& list)
{
    if (list.current == QString::fromUtf16(AllChoice) || list.selected.isEmpty())
        return {};
    QStringList marks;
    QVariantList values;
    for (const QString& item : list.selected) {
        // "所有" selected beside other items names no account or kind.
        if (item == QString::fromUtf16(AllChoice))
            continue;
        marks.append(u"?"_s);
        values.append(item);
    }
    // A selection holding only "所有" adds no term.
    if (values.isEmpty())
        return {};
    return SqlText(u" And "_s + column + u" In ("_s + marks.join(u',') + u")"_s, values);
}

} // namespace

// The value is written only for a Number; "-12.5" gives -12.5, while "." and "1.2.3" are refused.
BoundCheck CheckAmountBound(const QString& text, double* value)
{
    if (text.isEmpty())
        return BoundCheck::Empty;
    const bool negative = text.startsWith(u'-');
    const QString digits = negative ? text.mid(1) : text;
    if (!IsNumericText(digits) || digits.count(u'.') > 1 || digits == u"."_s)
        return BoundCheck::Refused;
    bool ok = false;
    const double number = digits.toDouble(&ok);
    if (!ok)
        return BoundCheck::Refused;
    if (value)
        *value = negative ? -number : number;
    return BoundCheck::Number;
}

std::optional<ReportRefusal> CheckReportChoice(const ReportChoice& choice)
{
    // Both bounds are checked regardless of byAmounts, the lower first.
    if (CheckAmountBound(choice.lowerText) == BoundCheck::Refused)
        return ReportRefusal::LowerBound;
    if (CheckAmountBound(choice.upperText) == BoundCheck::Refused)
        return ReportRefusal::UpperBound;
    return std::nullopt;
}

ReportFilters BuildReportFilters(const ReportChoice& choice)
{
    ReportFilters result;
    SqlText& filter = result.reportFilter;
    // startDate is set only with a range, so it stays null without one.
    if (choice.byDates) {
        // Voucher dates are whole days; the range runs to the start of the day
        // after the last, so a record with a time of day stays inside too.
        filter += SqlText(u" And (MoneyCreateTime >= ? And MoneyCreateTime < ?)"_s,
                          {toDbText(choice.firstDay), toDbText(choice.lastDay.addDays(1))});
        result.startDate = choice.firstDay;
    }
    if (choice.byAmounts) {
        // Each bound is compared with the amount's absolute value and is exclusive: a lower bound
        // of 100 keeps +150 and -150 but not 100 itself.
        double bound = 0;
        if (CheckAmountBound(choice.lowerText, &bound) == BoundCheck::Number)
            filter += SqlText(u" And (ABS(MoneySum) > ?)"_s, {bound});
        if (CheckAmountBound(choice.upperText, &bound) == BoundCheck::Number)
            filter += SqlText(u" And (ABS(MoneySum) < ?)"_s, {bound});
    }
    // The account term is kept on its own and also added to the whole filter.
    result.accountFilter = inList(u"AccountName"_s, choice.accounts);
    filter += result.accountFilter;
    filter += inList(u"MoneyReason"_s, choice.kinds);
    if (restricts(choice.category))
        filter += SqlText(u" And (MoneyType = ?)"_s, {choice.category});
    if (restricts(choice.voucher))
        filter += SqlText(u" And (MoneyToken = ?)"_s, {choice.voucher});
    if (restricts(choice.customer))
        filter += ContainsText(u"MoneyUser"_s, choice.customer);
    if (restricts(choice.salesman))
        filter += SqlText(u" And (MoneyMan = ?)"_s, {choice.salesman});
    // Direction is read from the sign of MoneySum, so a zero amount matches neither receipts nor
    // payments.
    if (choice.direction == u"财务收入单"_s)
        filter += SqlText(u" And (MoneySum > 0)"_s);
    else if (choice.direction == u"财务支出单"_s)
        filter += SqlText(u" And (MoneySum < 0)"_s);
    // Both transfer kinds ("帐户平调", "帐簿平调") carry this word; a record
    // without a kind is no transfer.
    const QString transferWord = u"%平调%"_s;
    // The Coalesce turns a missing kind into an empty text, so such a record stays when transfers
    // are excluded; when only transfers are asked for, the Like term leaves it out.
    if (choice.transfers == u"除平调单据"_s)
        filter += SqlText(u" And (Coalesce(MoneyReason, '') Not Like ? Escape '!')"_s, {transferWord});
    else if (choice.transfers == u"仅平调单据"_s)
        filter += SqlText(u" And (MoneyReason Like ? Escape '!')"_s, {transferWord});
    if (!choice.remark.isEmpty())
        filter += ContainsText(u"MoneyRemark"_s, choice.remark);
    if (!choice.serial.isEmpty())
        filter += ContainsText(u"MoneySerial"_s, choice.serial);
    return result;
}

} // namespace gw
