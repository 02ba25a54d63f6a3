/*
 * Groups money records by one of six columns and sums their income, expense and net amounts in
 * integer fen. The table of dimensions fixes the choice texts, their order and the
 * AnalysisDimension values used to index it. LoadAnalysisGroups runs the grouping query under the
 * book, report and kind conditions. AnalysisPoints, TotalsOf, GroupRow and AnalysisPrintData turn
 * the groups into chart points, totals, grid rows and print data. Amounts stay in fen until each
 * is divided by 100 for display.
 */
#include "MoneyAnalysis.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The position in this table is the AnalysisDimension value, and the choice texts are offered in
// this order.
const QList<AnalysisDimensionInfo>& dimensions()
{
    static const QList<AnalysisDimensionInfo> all{
        {u"按帐户分析"_s, u"Res/YellowTower.ico"_s, u"AccountName"_s, u"帐户获取失败"_s},
        {u"按客户分析"_s, u"Res/Customer.ico"_s, u"MoneyUser"_s, u"客户获取失败"_s},
        {u"按业务员分析"_s, u"Res/Man.ico"_s, u"MoneyMan"_s, u"业务员获取失败"_s},
        {u"按收支种类分析"_s, u"Res/Reason.ico"_s, u"MoneyReason"_s, u"收支种类获取失败"_s},
        {u"按款项类别分析"_s, u"Res/Type.ico"_s, u"MoneyType"_s, u"款项类别获取失败"_s},
        {u"按款项凭证分析"_s, u"Res/Token.ico"_s, u"MoneyToken"_s, u"款项凭证获取失败"_s},
    };
    return all;
}

// Each record rounded to the fen it was entered in and added as integers, so
// the groups add up to the report list's own totals.
QString fenSum(const QString& column)
{
    return u"Coalesce(Sum(%1), 0)"_s.arg(Dialect::fenOf(Database::connection(), column));
}

} // namespace

QStringList AnalysisDimensionChoices()
{
    QStringList choices;
    for (const AnalysisDimensionInfo& info : dimensions())
        choices << info.choice;
    return choices;
}

// Text that matches no choice, including an empty one, falls back to the account dimension.
AnalysisDimension AnalysisDimensionFromText(const QString& choice)
{
    const qsizetype index = AnalysisDimensionChoices().indexOf(choice);
    return index < 0 ? AnalysisDimension::Account : AnalysisDimension(index);
}

const AnalysisDimensionInfo& DimensionInfo(AnalysisDimension dimension)
{
    return dimensions()[int(dimension)];
}

QStringList AnalysisKindChoices()
{
    return {u"综合统计收支"_s, u"仅统计收入"_s, u"仅统计支出"_s};
}

// Any choice other than the two single-direction texts adds no condition, so both income and
// expense count.
SqlText AnalysisKindCondition(const QString& kindChoice)
{
    if (kindChoice == u"仅统计收入"_s)
        return SqlText(u" And (MoneyKind = ?)"_s, {u"财务收入"_s});
    if (kindChoice == u"仅统计支出"_s)
        return SqlText(u" And (MoneyKind = ?)"_s, {u"财务支出"_s});
    return {};
}

std::optional<QList<AnalysisGroup>> LoadAnalysisGroups(const AnalysisQuery& query, QString* error)
{
    const QString column = DimensionInfo(query.dimension).column;
    // The reserved account is left out under every dimension, so the chart
    // and the grid always count the same records. Records that lack the value
    // (NULL, as a file filled outside the program may hold) form a group of
    // their own, first among equal sums on every engine, as the empty text.
    const SqlText sql =
        SqlText(u"Select "_s + column + u" As DataFieldName, "_s + fenSum(u"MoneyIn"_s) + u" As InFen, "_s +
                fenSum(u"MoneyOut"_s) + u" As OutFen, "_s + fenSum(u"MoneySum"_s) +
                u" As SumFen From Account, MoneyTable"
                " Where (MoneyAccount = AccountIndex) And (AccountIndex > 1)"_s) +
        query.bookFilter + query.reportFilter + AnalysisKindCondition(query.kindChoice) +
        SqlText(u" Group By "_s + column + u" Order By SumFen Desc, "_s + column + u" Nulls First"_s);
    QSqlQuery rows(Database::connection());
    rows.setForwardOnly(true);
    // A failed query returns an empty optional with the error filled in.
    if (!runQuery(rows, sql, error))
        return std::nullopt;
    QList<AnalysisGroup> groups;
    // Columns are read by position in select order: name, in, out, sum. A NULL name becomes the
    // empty text.
    while (rows.next())
        groups.append({rows.value(0).toString(), rows.value(1).toLongLong(), rows.value(2).toLongLong(),
                       rows.value(3).toLongLong()});
    return groups;
}

QList<ChartPoint> AnalysisPoints(const QList<AnalysisGroup>& groups)
{
    QList<AnalysisGroup> charted = groups;
    // Zero-sum groups are dropped. The rest are ordered by size regardless of sign, and the stable
    // sort keeps the query order among equals. For example, sums -500, 300 and 0 chart as -500
    // then 300.
    charted.removeIf([](const AnalysisGroup& group) { return group.sumFen == 0; });
    std::stable_sort(charted.begin(), charted.end(), [](const AnalysisGroup& a, const AnalysisGroup& b) {
        return std::llabs(a.sumFen) > std::llabs(b.sumFen);
    });
    if (charted.size() > MaxChartPoints)
        charted.resize(MaxChartPoints);
    QList<ChartPoint> points;
    for (const AnalysisGroup& group : charted)
        points.append({group.name, double(group.sumFen) / 100});
    return points;
}

// count is the number of groups, not the number of records.
AnalysisTotals TotalsOf(const QList<AnalysisGroup>& groups)
{
    AnalysisTotals totals;
    totals.count = int(groups.size());
    for (const AnalysisGroup& group : groups) {
        totals.inFen += group.inFen;
        totals.outFen += group.outFen;
        totals.sumFen += group.sumFen;
    }
    return totals;
}

QString GroupCountText(int count)
{
    return u"共 "_s + QString::number(count) + u" 条记录"_s;
}

QVariantMap GroupRow(const AnalysisGroup& group)
{
    // The keys match the query's column aliases, so print rows and grid rows use the same field
    // names.
    return {{u"DataFieldName"_s, group.name},
            {u"MoneyIn"_s, double(group.inFen) / 100},
            {u"MoneyOut"_s, double(group.outFen) / 100},
            {u"MoneySum"_s, double(group.sumFen) / 100}};
}

ReportData AnalysisPrintData(const QList<AnalysisGroup>& groups, const QString& dimensionChoice,
                             const QString& kindChoice, const QDateTime& printTime)
{
    ReportData data;
    QList<QVariantMap> rows;
    for (const AnalysisGroup& group : groups)
        rows.append(GroupRow(group));
    // The group list is printed as "Cake", and Count is the number of groups.
    data.lists.insert(u"Cake"_s, rows);
    const AnalysisTotals totals = TotalsOf(groups);
    data.variables.insert(u"Dimension"_s, dimensionChoice);
    data.variables.insert(u"Kind"_s, kindChoice);
    data.variables.insert(u"Count"_s, totals.count);
    data.variables.insert(u"InSum"_s, double(totals.inFen) / 100);
    data.variables.insert(u"OutSum"_s, double(totals.outFen) / 100);
    data.variables.insert(u"NetSum"_s, double(totals.sumFen) / 100);
    data.variables.insert(u"PrintTime"_s, printTime);
    return data;
}

} // namespace gw
