/*
 * Maps the stored account-book option to an AccountType filter and a picture, applies that filter
 * program-wide, and builds the account search and one-month record filters. LoadAccountBook reads
 * the option through AccountBookFor. ChooseAccountBook only writes the option, so a new choice
 * takes effect at the next LoadAccountBook call.
 */
#include "AccountBook.h"

#include "DateText.h"
#include "Globals.h"
#include "SearchFilters.h"
#include "Settings.h"

using namespace Qt::StringLiterals;

namespace gw {

std::optional<AccountBook> AccountBookFor(const QString& value)
{
    // Value "0" selects AccountType 0 with the empty-account picture; each filter passes its types
    // as bound parameters rather than as text in the SQL.
    if (value == u"0"_s)
        return AccountBook{SqlText(u" And (AccountType = ?)"_s, {0}), u"Res/EmptyAccount.bmp"_s};
    if (value == u"1"_s)
        return AccountBook{SqlText(u" And (AccountType = ?)"_s, {1}), u"Res/CompanyAccount2.bmp"_s};
    if (value == u"2"_s)
        return AccountBook{SqlText(u" And (AccountType = ?)"_s, {2}), u"Res/CompanyAccount3.bmp"_s};
    if (value == u"5"_s)
        return AccountBook{SqlText(u" And ((AccountType = ?) Or (AccountType = ?))"_s, {1, 2}),
                           u"Res/CompanyAccount.bmp"_s};
    return std::nullopt;
}

std::optional<QString> LoadAccountBook()
{
    const std::optional<AccountBook> book = AccountBookFor(readSetting(Setting::AccountType));
    if (!book)
        return std::nullopt;
    globals().AccountBookFilter = book->filter;
    return book->picture;
}

bool ChooseAccountBook(const QString& value)
{
    return writeSetting(Setting::AccountType, value);
}

SqlText AccountSearchFilter(const QString& nameText, const QString& remarkText)
{
    SqlText filter;
    if (!nameText.isEmpty())
        filter += ContainsText(u"AccountName"_s, nameText);
    if (!remarkText.isEmpty())
        filter += ContainsText(u"AccountRemark"_s, remarkText);
    return filter;
}

AccountMonthFilters AccountMonthRecords(const QString& accountName, const QDate& financeDate)
{
    // Example: a finance date of 15 February in a leap year gives first as 1 February and last as
    // 29 February, so the record range ends before 1 March.
    const QDate first(financeDate.year(), financeDate.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    // The account condition is shared: it is appended to the date range for reportFilter and
    // returned on its own as accountFilter.
    const SqlText account(u" And (AccountName = ?)"_s, {accountName});
    // Business days are dates; the range runs to the start of the day after the last.
    return {SqlText(u" And (MoneyCreateTime >= ? And MoneyCreateTime < ?)"_s,
                    {toDbText(first), toDbText(last.addDays(1))}) +
                account,
            account, first};
}

} // namespace gw
