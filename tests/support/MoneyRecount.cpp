/*
 * Produces two comparable lists of monthly money totals per account: one read from the stored
 * MoneyMonth rows, and one recomputed from MoneyTable with Group By. Both go through lines, which
 * reads exactly six columns per row and joins them with |, so equal lists mean the stored totals
 * match the records.
 */
#include "MoneyRecount.h"

#include "Database.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

QStringList lines(const QString& sql)
{
    QSqlQuery query(Database::connection());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < 6; ++i)
            fields << query.value(i).toString();
        result << fields.join(u'|');
    }
    return result;
}

} // namespace

QStringList storedMonthTotals()
{
    // Months with a zero count are excluded, because the recount produces no group for a month
    // without records.
    return lines(u"Select MonthAccount, MonthKey, MonthCount, MonthInFen, MonthOutFen, MonthSumFen"
                 " From MoneyMonth Where MonthCount <> 0 Order By MonthAccount, MonthKey"_s);
}

QStringList recountedMonthTotals()
{
    const auto fen = [](const QString& column) {
        // Coalesce turns the Sum of a group that holds only NULLs into 0; the column is passed
        // through Dialect::fenOf for the connection's engine.
        return u"Coalesce(Sum(%1), 0)"_s.arg(Dialect::fenOf(Database::connection(), column));
    };
    // Substr(..., 1, 7) keeps the year and month part of a time written as yyyy-MM-dd HH:mm:ss,
    // and that part serves as the month key to group on.
    return lines(u"Select MoneyAccount, Substr(MoneyCreateTime, 1, 7), Count(*), "_s + fen(u"MoneyIn"_s) +
                 u", "_s + fen(u"MoneyOut"_s) + u", "_s + fen(u"MoneySum"_s) +
                 u" From MoneyTable Where MoneyCreateTime Is Not Null"
                 " Group By MoneyAccount, Substr(MoneyCreateTime, 1, 7) Order By 1, 2"_s);
}

} // namespace gw::test
