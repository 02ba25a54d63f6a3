#pragma once

#include "Amounts.h"
#include "ChartPoints.h"
#include "ReportData.h"
#include "SqlText.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

// The analysis of money records: the records of the book that pass the custom
// report's filter, grouped by one of their columns, as chart points and as a
// grid of income, expense and net per group.

// What the records are grouped by, in the order the dimension list shows them.
enum class AnalysisDimension { Account, Customer, Salesman, Reason, Type, Token };

struct AnalysisDimensionInfo {
    QString choice;  // "按帐户分析" …
    QString icon;    // relative to the program folder
    QString column;  // the grouping column
    QString failure; // the message when its chart cannot be read
};

QStringList AnalysisDimensionChoices();
// The first dimension for a text that names none.
AnalysisDimension AnalysisDimensionFromText(const QString& choice);
const AnalysisDimensionInfo& DimensionInfo(AnalysisDimension dimension);

// "综合统计收支", "仅统计收入", "仅统计支出".
QStringList AnalysisKindChoices();
// The condition of a kind choice: income or expense records only, or nothing.
// Transfer legs carry these kinds too and are counted with them.
SqlText AnalysisKindCondition(const QString& kindChoice);

// What selects the records and how they are grouped.
struct AnalysisQuery {
    AnalysisDimension dimension = AnalysisDimension::Account;
    SqlText bookFilter;
    SqlText reportFilter;
    QString kindChoice;
};

// One group of the grid; amounts in fen, summed exactly by the database.
struct AnalysisGroup {
    QString name;
    qint64 inFen = 0;
    qint64 outFen = 0;
    qint64 sumFen = 0;
    friend bool operator==(const AnalysisGroup&, const AnalysisGroup&) = default;
};

// Every group, largest net first, groups whose net is zero included.
std::optional<QList<AnalysisGroup>> LoadAnalysisGroups(const AnalysisQuery& query, QString* error);

// The points a chart draws from the groups: the groups whose net is not zero,
// at most MaxChartPoints of them, the largest by size first. Under "仅统计支出"
// every net is negative; the largest expenses are charted, not the smallest.
QList<ChartPoint> AnalysisPoints(const QList<AnalysisGroup>& groups);

struct AnalysisTotals {
    int count = 0;
    qint64 inFen = 0;
    qint64 outFen = 0;
    qint64 sumFen = 0;
};
AnalysisTotals TotalsOf(const QList<AnalysisGroup>& groups);

// "共 n 条记录", the first footer of the grid.
QString GroupCountText(int count);

// A group as a row of the grid and of the printout: DataFieldName, MoneyIn,
// MoneyOut, MoneySum.
QVariantMap GroupRow(const AnalysisGroup& group);

// The template the grid is printed with, and what it receives: the list
// "Cake" of the grid's rows and the variables Dimension, Kind, Count, InSum,
// OutSum, NetSum and PrintTime.
inline constexpr char16_t AnalysisTemplate[] = u"Cake.html";
ReportData AnalysisPrintData(const QList<AnalysisGroup>& groups, const QString& dimensionChoice,
                             const QString& kindChoice, const QDateTime& printTime);

} // namespace gw
