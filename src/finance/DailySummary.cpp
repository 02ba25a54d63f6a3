/*
 * Builds the daily summary of the custom report in three reads. First comes the opening: the
 * AccountBase of the book's accounts, plus the fen-rounded records dated before the start date.
 * Then each day's income and expense counts and sums are read, grouped by the date part of
 * MoneyCreateTime. DailySummaryTexts turns this into text lines with a running balance.
 * WriteDailySummary disables every PrintDay row, overwrites the existing rows in DayIndex order
 * and inserts any lines beyond them. LoadEnabledDayRows reads the enabled rows back for the
 * template.
 */
#include "DailySummary.h"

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

// The first ten characters of the creation time, its date part, so all records of one day fall
// into one group.
const QString dayOf = u"Substr(MoneyCreateTime, 1, 10)"_s;

// Millionths to whole fen, halves to the even neighbour.
Micros roundedFen(Micros micros)
{
    // C++ division truncates toward zero, so a negative rest is moved up by one whole to give the
    // floor. For example, -15000 micros gives whole -1 and rest -5000, which becomes rest 5000 and
    // whole -2. The half then stays at the even -2, while 35000 rounds from the odd 3 up to 4.
    Micros whole = micros / 10000;
    Micros rest = micros % 10000;
    if (rest < 0) {
        rest += 10000;
        --whole;
    }
    if (rest > 5000 || (rest == 5000 && whole % 2 != 0))
        ++whole;
    return whole;
}

QString fenText(Micros amountFen)
{
    return MicrosText(amountFen * 10000);
}

} // namespace

std::optional<DailySummary> LoadDailySummary(const SqlText& bookFilter, const SqlText& reportFilter,
                                             const SqlText& accountFilter, const QDate& startDate,
                                             QString* error)
{
    DailySummary summary;
    {
        // The opening follows the book as the day lines do: a bank book's
        // summary does not start from the cash accounts' money.
        QSqlQuery bases(Database::connection());
        // Both filters are appended straight after the condition, so each must be empty or begin
        // with its own connective.
        if (!runQuery(bases,
                      SqlText(u"Select AccountBase From Account Where (AccountIndex > 1)"_s) + bookFilter +
                          accountFilter,
                      error))
            return std::nullopt;
        while (bases.next())
            summary.openingMicros += ToMicros(bases.value(0).toDouble());
    }
    // Without a valid start date the opening is the opening amounts alone.
    if (startDate.isValid()) {
        QSqlQuery before(Database::connection());
        if (!runQuery(
                before,
                SqlText(u"Select Coalesce(Sum(%1), 0) From Account, MoneyTable Where (AccountIndex > 1) "
                        "And (AccountIndex = MoneyAccount)"_s.arg(fen())) +
                    bookFilter + accountFilter +
                    SqlText(u" And (MoneyCreateTime < ?)"_s, {toDbText(startDate)}),
                error) ||
            !before.next())
            return std::nullopt;
        summary.openingMicros += FenToMicros(before.value(0).toLongLong());
    }
    QSqlQuery days(Database::connection());
    days.setForwardOnly(true);
    // Records are split by sign, so zero amounts count in neither column. Expenses are summed
    // negated, which keeps expenseFen positive.
    const SqlText sql =
        SqlText(u"Select %1 As DayText, Sum(Case When MoneySum > 0 Then 1 Else 0 End), "
                "Coalesce(Sum(Case When MoneySum > 0 Then %2 Else 0 End), 0), "
                "Sum(Case When MoneySum < 0 Then 1 Else 0 End), "
                "Coalesce(Sum(Case When MoneySum < 0 Then -%2 Else 0 End), 0) "
                "From Account, MoneyTable Where (AccountIndex = MoneyAccount)"_s.arg(dayOf, fen())) +
        bookFilter + reportFilter + SqlText(u" Group By %1 Order By %1"_s.arg(dayOf));
    if (!runQuery(days, sql, error))
        return std::nullopt;
    while (days.next()) {
        DailyLine line;
        line.day = fromDbValue(days.value(0)).date();
        line.incomeCount = days.value(1).toInt();
        line.incomeFen = days.value(2).toLongLong();
        line.expenseCount = days.value(3).toInt();
        line.expenseFen = days.value(4).toLongLong();
        summary.days.append(line);
    }
    return summary;
}

QList<QStringList> DailySummaryTexts(const DailySummary& summary)
{
    QList<QStringList> texts;
    texts.append({u"前累计余额"_s, {}, {}, {}, {}, fenText(roundedFen(summary.openingMicros))});
    // The running balance is kept in micros and rounded only for display, so rounding never
    // accumulates across days.
    Micros balance = summary.openingMicros;
    int incomeCount = 0, expenseCount = 0;
    qint64 incomeFen = 0, expenseFen = 0;
    for (const DailyLine& line : summary.days) {
        incomeCount += line.incomeCount;
        expenseCount += line.expenseCount;
        incomeFen += line.incomeFen;
        expenseFen += line.expenseFen;
        balance += FenToMicros(line.incomeFen - line.expenseFen);
        texts.append({ShortDateText(line.day), QString::number(line.incomeCount), fenText(line.incomeFen),
                      QString::number(line.expenseCount), fenText(line.expenseFen),
                      fenText(roundedFen(balance))});
    }
    // The total line has no balance; its last text is null and is written as empty.
    texts.append({u"合计"_s,
                  QString::number(incomeCount),
                  fenText(incomeFen),
                  QString::number(expenseCount),
                  fenText(expenseFen),
                  {}});
    return texts;
}

bool WriteDailySummary(const DailySummary& summary, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QSqlQuery query(Database::connection());
    // Every row is disabled first, so rows left over from a longer earlier summary stay out of the
    // printout.
    if (!runQuery(query, SqlText(u"Update PrintDay Set DayEnable = ?"_s, {0}), error))
        return false;
    QList<qint64> indexes;
    if (!runQuery(query, SqlText(u"Select DayIndex From PrintDay Order By DayIndex"_s), error))
        return false;
    while (query.next())
        indexes.append(query.value(0).toLongLong());
    const QList<QStringList> texts = DailySummaryTexts(summary);
    // Line i goes to the i-th existing row in index order. Lines past the end of the table are
    // inserted.
    for (int i = 0; i < texts.size(); ++i) {
        // The first bound value is DayEnable = 1, and the six texts follow in column order.
        QVariantList values{1};
        // Stored as empty texts, not as nulls, like the rows the database ships with.
        for (const QString& text : texts[i])
            values.append(text.isNull() ? u""_s : text);
        QSqlQuery write(Database::connection());
        if (i < indexes.size()) {
            values.append(indexes[i]);
            if (!runQuery(
                    write,
                    SqlText(u"Update PrintDay Set DayEnable = ?, DayName = ?, DayGetNum = ?, DayGetSum = ?, "
                            "DayPayNum = ?, DayPaySum = ?, DayBalance = ? Where DayIndex = ?"_s,
                            values),
                    error))
                return false;
            // The row vanished between the select and the update. The error is returned without a
            // commit.
            if (write.numRowsAffected() < 1) {
                *error = u"日结表的第 %1 行已不存在"_s.arg(indexes[i]);
                return false;
            }
        } else if (!runQuery(
                       write,
                       SqlText(u"Insert Into PrintDay (DayEnable, DayName, DayGetNum, DayGetSum, DayPayNum, "
                               "DayPaySum, DayBalance) Values (?, ?, ?, ?, ?, ?, ?)"_s,
                               values),
                       error)) {
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

bool LoadEnabledDayRows(QList<QVariantMap>* rows, QString* error)
{
    // Reads back only the rows the last write enabled, in the order they were written.
    return LoadPrintRows(SqlText(u"Select * From PrintDay Where DayEnable = ? Order By DayIndex"_s, {1}),
                         rows, error);
}

} // namespace gw
