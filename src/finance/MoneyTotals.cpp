#include "MoneyTotals.h"

#include "Amounts.h"
#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "SqlDialect.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Each record rounded to the fen it was entered in, then added as integers.
QString fenOf(const QString& column)
{
    return u"Coalesce(Sum(%1), 0)"_s.arg(Dialect::fenOf(Database::connection(), column));
}

std::optional<qint64> sumFen(const SqlText& where, QString* error)
{
    QSqlQuery query(Database::connection());
    const QString fenSum =
        u"Select Sum(%1) From MoneyTable Where "_s.arg(Dialect::fenOf(Database::connection(), u"MoneySum"_s));
    if (!runQuery(query, SqlText(fenSum) + where, error) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong(); // no records: NULL, which is 0
}

// A record's month is the first seven characters of its date. Every date
// before `day` either lies in a month before day's month, whose sums MoneyMonth
// holds, or in day's own month from its first character on: "yyyy-MM" sorts
// before every date of that month, whatever follows it. So the two parts add
// up to exactly what summing the records before `day` gives.
QString monthOf(const QDate& day)
{
    return day.toString(u"yyyy-MM"_s);
}

// Which accounts a sum covers: one account, or the Account rows a book filter
// selects, joined to the month rows and to the records.
struct AccountScope {
    SqlText months;  // appended to "… From … MoneyMonth Where (MonthKey < ?)"
    SqlText records; // appended to "… From … MoneyTable Where (MoneyCreateTime >= ?) And (MoneyCreateTime < ?)"
    QString monthTables;
    QString recordTables;
};

AccountScope oneAccount(int accountIndex)
{
    return {SqlText(u" And (MonthAccount = ?)"_s, {accountIndex}),
            SqlText(u" And (MoneyAccount = ?)"_s, {accountIndex}), u"MoneyMonth"_s, u"MoneyTable"_s};
}

AccountScope bookAccounts(const SqlText& bookFilter)
{
    return {SqlText(u" And (AccountIndex = MonthAccount)"_s) + bookFilter,
            SqlText(u" And (AccountIndex = MoneyAccount)"_s) + bookFilter, u"Account, MoneyMonth"_s,
            u"Account, MoneyTable"_s};
}

// Two columns: the whole months before day's month, and its part before day.
SqlText fenBeforeSql(const QDate& day, const AccountScope& scope)
{
    const QString month = monthOf(day);
    return SqlText(u"Select (Select Coalesce(Sum(MonthSumFen), 0) From "_s + scope.monthTables +
                       u" Where (MonthKey < ?)"_s,
                   {month}) +
           scope.months +
           SqlText(u"), (Select "_s + fenOf(u"MoneySum"_s) + u" From "_s + scope.recordTables +
                       u" Where (MoneyCreateTime >= ?) And (MoneyCreateTime < ?)"_s,
                   {month, toDbText(day)}) +
           scope.records + SqlText(u")"_s);
}

std::optional<qint64> fenBefore(const QDate& day, const AccountScope& scope, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query, fenBeforeSql(day, scope), error) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong() + query.value(1).toLongLong();
}

} // namespace

qint64 ToMicros(double amount)
{
    return std::llround(amount * 1e6);
}

double FromMicros(Micros micros)
{
    return double(micros) / 1e6;
}

QString MicrosText(Micros micros)
{
    Micros parts = micros / 100; // ten-thousandths
    Micros rest = micros % 100;
    if (rest < 0) {
        rest += 100;
        --parts;
    }
    if (rest > 50 || (rest == 50 && parts % 2 != 0))
        ++parts;
    const bool negative = parts < 0;
    Micros magnitude = negative ? -parts : parts;
    const int decimals = int(magnitude % 10000);
    magnitude /= 10000;
    QString text;
    do {
        text.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (decimals != 0) {
        QString fraction = QString::number(decimals).rightJustified(4, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u'.' + fraction;
    }
    return negative ? u'-' + text : text;
}

std::optional<qint64> AccountMoneyUpTo(int accountIndex, const QDate& lastDay, QString* error)
{
    // Business days are stored as dates; "before the next day" also holds a
    // record that carries a time of day.
    return fenBefore(lastDay.addDays(1), oneAccount(accountIndex), error);
}

std::optional<qint64> AccountMoneyBetween(int accountIndex, const QDate& firstDay, const QDate& lastDay,
                                          QString* error)
{
    // Whole months, the usual question, come from the running totals alone.
    const std::optional<qint64> upToLast = AccountMoneyUpTo(accountIndex, lastDay, error);
    const std::optional<qint64> beforeFirst =
        upToLast ? fenBefore(firstDay, oneAccount(accountIndex), error) : std::nullopt;
    if (!beforeFirst)
        return std::nullopt;
    return *upToLast - *beforeFirst;
}

std::optional<qint64> BookMoneyBefore(const QDate& day, const SqlText& bookFilter, QString* error)
{
    return fenBefore(day, bookAccounts(bookFilter), error);
}

SqlText AccountMoneyBeforeSql(int accountIndex, const QDate& day)
{
    return fenBeforeSql(day, oneAccount(accountIndex));
}

SqlText BookMoneyBeforeSql(const QDate& day, const SqlText& bookFilter)
{
    return fenBeforeSql(day, bookAccounts(bookFilter));
}

QList<SqlText> BookMoneyTotalsSql(const SqlText& bookFilter)
{
    // Records without a date are in no month; the index on the date finds them.
    const QString sums =
        fenOf(u"MoneyIn"_s) + u", "_s + fenOf(u"MoneyOut"_s) + u", "_s + fenOf(u"MoneySum"_s);
    return {SqlText(u"Select Coalesce(Sum(MonthCount), 0), Coalesce(Sum(MonthInFen), 0),"
                    " Coalesce(Sum(MonthOutFen), 0), Coalesce(Sum(MonthSumFen), 0)"
                    " From Account, MoneyMonth Where (AccountIndex = MonthAccount)"_s) +
                bookFilter,
            SqlText(u"Select Count(MoneyIndex), "_s + sums +
                    u" From Account, MoneyTable Where (AccountIndex = MoneyAccount) And (MoneyCreateTime Is Null)"_s) +
                bookFilter};
}

std::optional<MoneyCountSums> BookMoneyTotals(const SqlText& bookFilter, QString* error)
{
    MoneyCountSums result;
    QSqlQuery query(Database::connection());
    for (const SqlText& part : BookMoneyTotalsSql(bookFilter)) {
        if (!runQuery(query, part, error) || !query.next())
            return std::nullopt;
        result.count += query.value(0).toLongLong();
        result.inFen += query.value(1).toLongLong();
        result.outFen += query.value(2).toLongLong();
        result.sumFen += query.value(3).toLongLong();
        query.finish();
    }
    return result;
}

std::optional<double> AccountBalance(int accountIndex, const QDate& lastDay, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Select AccountBase From Account Where AccountIndex = ?"_s, {accountIndex}),
                  error))
        return std::nullopt;
    const double base = query.next() ? query.value(0).toDouble() : 0;
    const std::optional<qint64> money = AccountMoneyUpTo(accountIndex, lastDay, error);
    if (!money)
        return std::nullopt;
    return FromMicros(ToMicros(base) + FenToMicros(*money));
}

bool RecalcGetPay(int getPayIndex, QString* error)
{
    if (getPayIndex == 0)
        return true;
    // The receivable's row first, held until the caller's transaction ends: a
    // second desk paying the same receivable waits here and then sums this
    // desk's payment too, instead of writing back a sum without it.
    {
        QSqlQuery lock(Database::connection());
        if (!runQuery(lock, SqlText(u"Update GetPay Set GetPayIndex = GetPayIndex Where GetPayIndex = ?"_s, {getPayIndex}),
                      error))
            return false;
    }
    const std::optional<qint64> paid = sumFen(SqlText(u"MoneyGetPay = ?"_s, {getPayIndex}), error);
    if (!paid)
        return false;
    const qint64 paidFen = std::llabs(*paid);
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Select GetPaySum From GetPay Where GetPayIndex = ?"_s, {getPayIndex}),
                  error))
        return false;
    if (!query.next())
        return true;
    const double due = query.value(0).toDouble();
    query.finish();
    return runQuery(query,
                    SqlText(u"Update GetPay Set GetPaySum2 = ?, GetPaySum3 = ? Where GetPayIndex = ?"_s,
                            {FromMicros(FenToMicros(paidFen)),
                             FromMicros(ToMicros(due) - FenToMicros(paidFen)), getPayIndex}),
                    error);
}

} // namespace gw
