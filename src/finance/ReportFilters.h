#pragma once

#include "SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

// The first item of every list and pick list of the custom report: no
// restriction by that control.
inline constexpr char16_t AllChoice[] = u"所有";

// A multi-select list: its current item and the items selected, in list order.
// It restricts only when the current item is not "所有" and something other
// than "所有" is selected.
struct ListChoice {
    QString current;
    QStringList selected;
};

// What the operator chose in the custom report window.
struct ReportChoice {
    QString direction = QString::fromUtf16(AllChoice); // "所有", "财务收入单", "财务支出单"
    QString transfers = QString::fromUtf16(AllChoice); // "所有", "除平调单据", "仅平调单据"
    bool byDates = false;
    QDate firstDay;
    QDate lastDay;
    bool byAmounts = false;
    QString lowerText; // bounds as typed; both exclusive, on the unsigned amount
    QString upperText;
    QString serial;
    ListChoice accounts;
    ListChoice kinds;
    QString category = QString::fromUtf16(AllChoice);
    QString voucher = QString::fromUtf16(AllChoice);
    QString customer = QString::fromUtf16(AllChoice); // a part of the name
    QString salesman = QString::fromUtf16(AllChoice);
    QString remark;
};

// The custom report's result: the whole condition for the lists over Account
// joined with MoneyTable, the account term alone (for the opening balance of
// the daily summary) and the range's first day (null without a range).
struct ReportFilters {
    SqlText reportFilter;
    SqlText accountFilter;
    QDate startDate;
};

// An amount bound as typed: empty gives no bound; otherwise, after one
// leading "-", it must be a number of digits and at most one point, or it is
// refused (a bound such as "1.2.3" would otherwise match nothing).
enum class BoundCheck { Empty, Number, Refused };
BoundCheck CheckAmountBound(const QString& text, double* value = nullptr);

enum class ReportRefusal { LowerBound, UpperBound };
// Both bounds are checked whether or not "金额范围" is ticked; the lower first.
std::optional<ReportRefusal> CheckReportChoice(const ReportChoice& choice);
inline constexpr char16_t AmountFormatMessage[] = u"金额格式有误，请重新输入";

// The terms in this order, each with its values bound: days, amounts,
// accounts, kinds, category, voucher, customer (contains, ignoring Latin
// case), salesman, direction, transfers, remark and serial (both contain).
// The bounds must have passed CheckReportChoice.
ReportFilters BuildReportFilters(const ReportChoice& choice);

} // namespace gw
