#include "MoneyTotals.h"

#include "Database.h"
#include "DateText.h"
#include "Query.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Each record rounded to the fen it was entered in, then added as integers.
const QString fenSum = u"Select Sum(Cast(Round(MoneySum * 100) As BigInt)) From MoneyTable Where "_s;

std::optional<qint64> sumFen(const SqlText& where, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(fenSum) + where, error) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong(); // no records: NULL, which is 0
}

} // namespace

qint64 ToMicros(double amount)
{
    return std::llround(amount * 1e6);
}

bool IsCountableAmount(double amount)
{
    // Ten thousand million yuan: a balance of some hundred thousand such
    // amounts still fits in the integer millionths a balance is counted in.
    return std::isfinite(amount) && std::fabs(amount) < 1e10;
}

QString AmountNotCountableText(const QString& amountText)
{
    return u"“%1”不是有效的金额"_s.arg(amountText);
}

double FromMicros(qint64 micros)
{
    return double(micros) / 1e6;
}

std::optional<qint64> AccountMoneyUpTo(int accountIndex, const QDate& lastDay, QString* error)
{
    // Business days are stored as dates; "before the next day" also holds a
    // record that carries a time of day.
    return sumFen(SqlText(u"(MoneyAccount = ?) And (MoneyCreateTime < ?)"_s,
                          {accountIndex, toDbText(lastDay.addDays(1))}),
                  error);
}

std::optional<qint64> AccountMoneyBetween(int accountIndex, const QDate& firstDay, const QDate& lastDay,
                                          QString* error)
{
    return sumFen(SqlText(u"(MoneyAccount = ?) And (MoneyCreateTime >= ?) And (MoneyCreateTime < ?)"_s,
                          {accountIndex, toDbText(firstDay), toDbText(lastDay.addDays(1))}),
                  error);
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
