#include "MoneyJournal.h"

#include "Amounts.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "IniFile.h"
#include "MoneyTotals.h"
#include "Query.h"
#include "SqlDialect.h"
#include "Transfer.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Each record rounded to the fen it was entered in, then added as integers, so
// a book of a million records does not drift.
QString fenOf(const QString& column)
{
    return u"Coalesce(Sum(%1), 0)"_s.arg(Dialect::fenOf(Database::connection(), column));
}

const QString joined = u" From Account, MoneyTable Where (AccountIndex = MoneyAccount)"_s;

bool dayCount(const QDate& day, const SqlText& bookFilter, bool bothBooks, bool income, int* count,
              qint64* fen, QString* error)
{
    SqlText sql(u"Select Count(MoneyIndex), "_s + fenOf(u"MoneySum"_s) + joined +
                    u" And (MoneyReason <> ?)"_s,
                {QString::fromUtf16(SameBookTransfer)});
    if (bothBooks)
        sql += SqlText(u" And (MoneyReason <> ?)"_s, {QString::fromUtf16(CrossBookTransfer)});
    sql += SqlText(u" And (MoneyCreateTime >= ?) And (MoneyCreateTime < ?)"_s,
                   {toDbText(day), toDbText(day.addDays(1))});
    sql.text += income ? u" And (MoneySum >= 0)"_s : u" And (MoneySum < 0)"_s;
    sql += bookFilter;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, sql, error) || !query.next())
        return false;
    *count = query.value(0).toInt();
    *fen = query.value(1).toLongLong();
    return true;
}

QString yuan(Micros micros)
{
    return MicrosText(micros) + u" 元"_s;
}

QString dayText(int count, qint64 fen)
{
    return u"共 "_s + QString::number(count) + u" 笔～"_s + yuan(FenToMicros(fen));
}

const QString columnsOfList =
    u"Select MoneyIndex, MoneyKind, MoneySerial, Substr(MoneyCreateTime, 1, 10) As MoneyCreateTime, "
    "AccountName, MoneyUser, MoneyIn, MoneyOut, MoneySum, MoneyMan, MoneyReason, MoneyType, MoneyToken, "
    "MoneyRemark"_s;

} // namespace

std::optional<JournalDay> LoadJournalDay(const QDate& day, const SqlText& bookFilter,
                                         const QString& accountType, QString* error)
{
    JournalDay result;
    // Opening amounts are added as stored, in millionths, each of them exact.
    Micros baseMicros = 0;
    {
        QSqlQuery query(Database::connection());
        if (!runQuery(query,
                      SqlText(u"Select AccountBase From Account Where (AccountIndex > 1)"_s) + bookFilter,
                      error))
            return std::nullopt;
        while (query.next())
            baseMicros += ToMicros(query.value(0).toDouble());
    }
    // The day's own records are few; the month's records before the day are
    // read once, for the opening balance.
    const std::optional<qint64> before = BookMoneyBefore(day, bookFilter, error);
    if (!before)
        return std::nullopt;
    QSqlQuery query(Database::connection());
    if (!runQuery(query,
                  SqlText(u"Select "_s + fenOf(u"MoneySum"_s) + joined +
                              u" And (MoneyCreateTime >= ?) And (MoneyCreateTime < ?)"_s,
                          {toDbText(day), toDbText(day.addDays(1))}) +
                      bookFilter,
                  error) ||
        !query.next())
        return std::nullopt;
    const qint64 dayFen = query.value(0).toLongLong();
    query.finish();
    result.openingMicros = baseMicros + FenToMicros(*before);
    result.closingMicros = result.openingMicros + FenToMicros(dayFen);
    bool wholeNumber = false;
    const bool bothBooks = accountType.trimmed().toInt(&wholeNumber) == 5 && wholeNumber;
    if (!dayCount(day, bookFilter, bothBooks, true, &result.incomeCount, &result.incomeFen, error) ||
        !dayCount(day, bookFilter, bothBooks, false, &result.expenseCount, &result.expenseFen, error))
        return std::nullopt;
    return result;
}

QString OpeningText(const JournalDay& day)
{
    return u"上日结余："_s + yuan(day.openingMicros);
}

QString ClosingText(const JournalDay& day)
{
    return u"本日结余："_s + yuan(day.closingMicros);
}

QString AccountSumText(const JournalDay& day)
{
    return u"总金额："_s + yuan(day.closingMicros);
}

QString DayIncomeText(const JournalDay& day)
{
    return dayText(day.incomeCount, day.incomeFen);
}

QString DayExpenseText(const JournalDay& day)
{
    return dayText(day.expenseCount, -day.expenseFen);
}

SqlText JournalListSql(const QDate& day, const SqlText& bookFilter)
{
    // Business days are stored as dates; the range also holds a record that
    // carries a time of day.
    return SqlText(columnsOfList + joined + u" And (MoneyCreateTime >= ?) And (MoneyCreateTime < ?)"_s,
                   {toDbText(day), toDbText(day.addDays(1))}) +
           bookFilter + SqlText(u" Order By MoneyIndex"_s);
}

QStringList ReportOrderChoices()
{
    return {u"按时间排"_s, u"按帐户排"_s, u"按金额排"_s, u"按编号排"_s, u"按客户排"_s, u"按业务员"_s};
}

SqlText ReportListSql(const SqlText& bookFilter, const SqlText& reportFilter, const QString& orderChoice)
{
    // Records that lack a customer or salesman (NULL, as a file filled outside
    // the program may hold) lead those orders on every engine, as blank ones.
    QString order;
    if (orderChoice == u"按帐户排"_s)
        order = u" Order By AccountName, MoneyCreateTime, MoneyIndex"_s;
    else if (orderChoice == u"按金额排"_s)
        order = u" Order By MoneySum Desc, MoneyCreateTime, MoneyIndex"_s;
    else if (orderChoice == u"按编号排"_s)
        order = u" Order By MoneyIndex"_s;
    else if (orderChoice == u"按客户排"_s)
        order = u" Order By MoneyUser Nulls First, MoneyCreateTime, MoneyIndex"_s;
    else if (orderChoice == u"按业务员"_s)
        order = u" Order By MoneyMan Nulls First, MoneyCreateTime, MoneyIndex"_s;
    else
        // The stored date, not the ten characters the list shows under that
        // name, so that the index on it gives the order; for the business
        // days the program stores, both orders are the same.
        order = u" Order By MoneyTable.MoneyCreateTime, MoneyIndex"_s;
    // In date or key order the first screen comes straight from an index of
    // the records, read in that order; SQLite takes the tables of a CROSS JOIN
    // in the order written, so it does not start from the accounts and sort
    // the whole book first. (PostgreSQL reads it as the plain join it is.)
    const bool recordOrder = orderChoice == u"按编号排"_s || !ReportOrderChoices().mid(1).contains(orderChoice);
    const QString from = recordOrder
                             ? u" From MoneyTable Cross Join Account Where (AccountIndex = MoneyAccount)"_s
                             : joined;
    return SqlText(columnsOfList + from) + bookFilter + reportFilter + SqlText(order);
}

std::optional<MoneyListTotals> LoadReportTotals(const SqlText& bookFilter, const SqlText& reportFilter,
                                                QString* error)
{
    // The whole book, as the report list starts, comes from the running totals.
    if (reportFilter.isEmpty()) {
        const std::optional<MoneyCountSums> book = BookMoneyTotals(bookFilter, error);
        if (!book)
            return std::nullopt;
        return MoneyListTotals{int(book->count), book->inFen, book->outFen, book->sumFen};
    }
    const SqlText sql = SqlText(u"Select Count(MoneyIndex), "_s + fenOf(u"MoneyIn"_s) + u", "_s +
                                fenOf(u"MoneyOut"_s) + u", "_s + fenOf(u"MoneySum"_s) + joined) +
                        bookFilter + reportFilter;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, sql, error) || !query.next())
        return std::nullopt;
    return MoneyListTotals{query.value(0).toInt(), query.value(1).toLongLong(), query.value(2).toLongLong(),
                           query.value(3).toLongLong()};
}

QList<GridColumn> MoneyGridColumns()
{
    using F = GridColumn::Format;
    // A serial ("SR" and eight digits) and an account name of seven
    // characters fit whole in the program's 12-pixel font.
    return {
        {u"MoneyIndex"_s, u"记录号"_s, 50, F::Integer},
        {u"MoneySerial"_s, u"单据编号"_s, 88},
        {u"MoneyCreateTime"_s, u"录入时间"_s, 70},
        {u"AccountName"_s, u"帐户名称"_s, 105},
        {u"MoneyUser"_s, u"客户名称"_s, 112},
        {u"MoneyIn"_s, u"收入"_s, 60, F::Money},
        {u"MoneyOut"_s, u"支出"_s, 60, F::Money},
        {u"MoneySum"_s, u"合计"_s, 65, F::Money},
        {u"MoneyMan"_s, u"业务员"_s, 50},
        {u"MoneyReason"_s, u"收支种类"_s, 60},
        {u"MoneyType"_s, u"类别"_s, 40},
        {u"MoneyToken"_s, u"凭证"_s, 40},
        {u"MoneyRemark"_s, u"备注"_s, 128},
    };
}

int MoneyColumnWidth(const QString& section, const QString& field, int defaultWidth)
{
    bool ok = false;
    const int width =
        ReadIniValue(section, field, QString::number(defaultWidth), globals().IniPath).trimmed().toInt(&ok);
    return ok && width >= 0 ? width : defaultWidth;
}

bool IsRedMoneySum(double value)
{
    // nearbyint rounds in the current mode, which the program leaves at the
    // default: to nearest, halves to even.
    return std::nearbyint(value) < 0;
}

} // namespace gw
