#pragma once

#include "SqlText.h"

#include <QDate>
#include <QString>

#include <optional>

namespace gw {

// Which accounts the finance area works on: the bank book, the cash book or
// both. The choice is kept in the options file as "1", "2" or "5".
struct AccountBook {
    SqlText filter;  // appended after "(AccountIndex > 1)"
    QString picture; // relative to the program folder
};

// The book of an option value; none for a value the program never writes.
std::optional<AccountBook> AccountBookFor(const QString& value);

// Reads the option and sets the program-wide AccountBookFilter. Returns the
// book's picture, or none when the value names no book (the filter then stays
// as it was).
std::optional<QString> LoadAccountBook();

// The operator's choice of book, written to the options file.
inline constexpr char16_t BankBook[] = u"1";
inline constexpr char16_t CashBook[] = u"2";
inline constexpr char16_t BothBooks[] = u"5";
bool ChooseAccountBook(const QString& value);

// The account search: accounts whose name and remark contain the texts; an
// empty text adds nothing, so two empty texts list every account again.
SqlText AccountSearchFilter(const QString& nameText, const QString& remarkText);

// "当月记录" of one account: its records in the month of the finance date, as
// the report list's filters (the report list joins the account's name).
struct AccountMonthFilters {
    SqlText reportFilter;
    SqlText accountFilter;
    QDate startDate;
};
AccountMonthFilters AccountMonthRecords(const QString& accountName, const QDate& financeDate);

} // namespace gw
