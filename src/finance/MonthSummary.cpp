/*
 * Builds the monthly account summary and stages it for printing. LoadMonthSummary reads each
 * account's opening, income and expense for a period. SummaryLineTexts and SummaryTotalTexts turn
 * those lines into amount texts. WriteMonthSummary writes them over the PrintTable scratch rows in
 * one transaction, and LoadEnabledPrintRows reads back the rows it left enabled. Amounts stay in
 * integer fen or micros until they are formatted, so the totals never pick up floating-point
 * drift.
 */
#include "MonthSummary.h"

#include "Amounts.h"
#include "Database.h"
#include "DateText.h"
#include "MoneyTotals.h"
#include "PrintRows.h"
#include "Query.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Each record rounded to the fen it was entered in.
QString fen()
{
    return Dialect::fenOf(Database::connection(), u"MoneySum"_s);
}

QString microsText(Micros micros)
{
    return MicrosText(micros);
}

// One fen is 10000 micros, so 12345 fen becomes 123450000 micros and prints as "123.45".
QString fenText(qint64 amountFen)
{
    return microsText(FenToMicros(amountFen));
}

// The scratch rows in table order.
bool printIndexes(QList<int>* indexes, QString* error)
{
    // Appends to `indexes` without clearing it first, so the caller passes an empty list.
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Select PrintIndex From PrintTable Order By PrintIndex"_s), error))
        return false;
    while (query.next())
        indexes->append(query.value(0).toInt());
    return true;
}

bool writePrintRow(const QList<int>& indexes, int position, const QStringList& texts, QString* error)
{
    // The leading 1 is PrintEnable. Missing texts are padded with empty strings, and any text past
    // the tenth is dropped.
    QVariantList values{1};
    for (int i = 0; i < 10; ++i)
        values.append(i < texts.size() ? texts[i] : u""_s);
    QSqlQuery query(Database::connection());
    if (position < indexes.size()) {
        values.append(indexes[position]);
        if (!runQuery(query,
                      SqlText(u"Update PrintTable Set PrintEnable = ?, PrintValue1 = ?, PrintValue2 = ?, "
                              "PrintValue3 = ?, PrintValue4 = ?, PrintValue5 = ?, PrintValue6 = ?, "
                              "PrintValue7 = ?, PrintValue8 = ?, PrintValue9 = ?, PrintValue10 = ? "
                              "Where PrintIndex = ?"_s,
                              values),
                      error))
            return false;
        // No row was updated, so the row listed a moment ago has vanished; reported rather than
        // silently skipped.
        if (query.numRowsAffected() < 1) {
            *error = u"打印表的第 %1 行已不存在"_s.arg(indexes[position]);
            return false;
        }
        return true;
    }
    // The table holds fewer rows than there are accounts: one more row after
    // the last, so no account is left out of the printout.
    const int next = (indexes.isEmpty() ? 0 : indexes.last()) + (position - int(indexes.size())) + 1;
    // The Insert binds in column order: the new PrintIndex first, then PrintEnable and the ten
    // values, then an empty AccountName, thirteen in all.
    values.prepend(next);
    values.append(u""_s);
    return runQuery(
        query,
        SqlText(u"Insert Into PrintTable (PrintIndex, PrintEnable, PrintValue1, PrintValue2, "
                "PrintValue3, PrintValue4, PrintValue5, PrintValue6, PrintValue7, PrintValue8, "
                "PrintValue9, PrintValue10, AccountName) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                values),
        error);
}

} // namespace

QString SummaryPeriodError(const QDate& firstDay, const QDate& lastDay)
{
    // Equal days are accepted as a one-day period.
    return firstDay > lastDay ? u"开始日期不能晚于结束日期"_s : QString();
}

SqlText SummaryAccountFilter(bool byAccounts, const QStringList& selected)
{
    if (!byAccounts || selected.isEmpty())
        return {};
    QStringList marks;
    QVariantList values;
    for (const QString& name : selected) {
        marks.append(u"?"_s);
        values.append(name);
    }
    // Each name is bound to its own placeholder, so two names give " And AccountName In (?,?)".
    return SqlText(u" And AccountName In ("_s + marks.join(u',') + u")"_s, values);
}

Micros SummaryLine::closingMicros() const
{
    return openingMicros + FenToMicros(netFen());
}

std::optional<QList<SummaryLine>> LoadMonthSummary(const SqlText& bookFilter, const SqlText& accountFilter,
                                                   const QDate& firstDay, const QDate& lastDay,
                                                   QString* error)
{
    // A period that ends before it starts would count its opening to the wrong day.
    if (const QString refused = SummaryPeriodError(firstDay, lastDay); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return std::nullopt;
    }
    QSqlQuery accounts(Database::connection());
    // Both filters are appended as " And …" terms after the key condition, ahead of the ordering.
    if (!runQuery(
            accounts,
            SqlText(
                u"Select AccountIndex, AccountName, AccountBase From Account Where (AccountIndex > 1)"_s) +
                accountFilter + bookFilter + SqlText(u" Order By AccountIndex"_s),
            error))
        return std::nullopt;
    const QString first = toDbText(firstDay);
    // The day after lastDay is the exclusive bound, so records on lastDay that carry a time of day
    // are still counted.
    const QString afterLast = toDbText(lastDay.addDays(1));
    QList<SummaryLine> lines;
    while (accounts.next()) {
        SummaryLine line;
        line.name = accounts.value(1).toString();
        // Summed in fen by the database, each record rounded to the fen it was entered in.
        QSqlQuery sums(Database::connection());
        // One pass per account. Records before `first` go to the opening; later positive sums are
        // income; later negative sums are negated into a positive expense. Records with no date
        // fail every comparison and are left out.
        if (!runQuery(
                sums,
                SqlText(
                    u"Select Coalesce(Sum(Case When MoneyCreateTime < ? Then %1 Else 0 End), 0), "
                    "Coalesce(Sum(Case When MoneyCreateTime >= ? And MoneySum > 0 Then %1 Else 0 End), 0), "
                    "Coalesce(Sum(Case When MoneyCreateTime >= ? And MoneySum < 0 Then -%1 Else 0 End), 0) "
                    "From MoneyTable Where (MoneyAccount = ?) And (MoneyCreateTime < ?)"_s.arg(fen()),
                    {first, first, first, accounts.value(0).toInt(), afterLast}),
                error) ||
            !sums.next())
            return std::nullopt;
        // The stored opening amount keeps its own decimals in micros, and the fen sum before the
        // period joins it exactly.
        line.openingMicros = ToMicros(accounts.value(2).toDouble()) + FenToMicros(sums.value(0).toLongLong());
        line.incomeFen = sums.value(1).toLongLong();
        line.expenseFen = sums.value(2).toLongLong();
        lines.append(line);
    }
    return lines;
}

QStringList SummaryLineTexts(const SummaryLine& line)
{
    return {line.name,
            microsText(line.openingMicros),
            fenText(line.incomeFen),
            fenText(line.expenseFen),
            fenText(line.netFen()),
            microsText(line.closingMicros())};
}

QStringList SummaryTotalTexts(const QList<SummaryLine>& lines)
{
    // Net and closing are not summed here: SummaryLineTexts derives them from the totalled
    // opening, income and expense. An empty list yields an all-zero total.
    SummaryLine total;
    for (const SummaryLine& line : lines) {
        total.openingMicros += line.openingMicros;
        total.incomeFen += line.incomeFen;
        total.expenseFen += line.expenseFen;
    }
    total.name = u"总合计"_s;
    return SummaryLineTexts(total);
}

bool WriteMonthSummary(const QList<SummaryLine>& lines, const std::function<void(int)>& progress,
                       QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QList<int> indexes;
    if (!printIndexes(&indexes, error))
        return false;
    int position = 0;
    for (const SummaryLine& line : lines) {
        if (!writePrintRow(indexes, position++, SummaryLineTexts(line), error))
            return false;
    }
    // The total row always follows the account rows, so `position` is at least 1 afterwards.
    if (!writePrintRow(indexes, position++, SummaryTotalTexts(lines), error))
        return false;
    if (progress)
        progress(75);
    // Leftover rows from an earlier, longer printout are disabled past the last row written. When
    // rows were inserted, none remain to disable.
    if (position < indexes.size()) {
        QSqlQuery query(Database::connection());
        if (!runQuery(query,
                      SqlText(u"Update PrintTable Set PrintEnable = ? Where PrintIndex > ?"_s,
                              {0, indexes[position - 1]}),
                      error))
            return false;
    }
    // Nothing is kept unless this commit succeeds; every earlier failure returns before reaching
    // it.
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

bool LoadEnabledPrintRows(QList<QVariantMap>* rows, QString* error)
{
    // Only rows written with PrintEnable = 1 are returned; rows disabled above are skipped.
    return LoadPrintRows(
        SqlText(u"Select * From PrintTable Where PrintEnable = ? Order By PrintIndex"_s, {1}), rows, error);
}

} // namespace gw
