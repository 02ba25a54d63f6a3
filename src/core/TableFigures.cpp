/*
 * Builds one aggregate query per table, a row count and then per column a non-null count plus
 * either a sum or a total text length, and reads each result column into the labelled figure at
 * the same position. Comparison walks two figure lists in step, exactly for whole numbers and
 * within a relative tolerance for amount sums, and reports the first mismatch.
 */
#include "TableFigures.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

using T = Schema::ColumnType;

bool isWholeNumber(T type)
{
    return type == T::Key || type == T::Integer || type == T::Flag || type == T::Fen || type == T::Link;
}

// Amounts summed on two engines may part in the last bits, never by a fen.
bool sameAmount(double a, double b)
{
    // The tolerance scales with the larger magnitude, at least 1: sums near 1e6 may part by 1e-3,
    // well under a fen.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace

std::optional<TableFigures> readTableFigures(QSqlDatabase db, const Schema::Table& table, QString* error)
{
    TableFigures result{QString::fromUtf16(table.name), {}};
    // Expressions and figures are appended in step, so result column i is figure i.
    QStringList expressions{u"Count(*)"_s};
    result.figures.append({u"行数"_s, true, 0, 0});
    for (const Schema::Column& column : table.columns) {
        const QString name = QString::fromUtf16(column.name);
        expressions << u"Count(%1)"_s.arg(name);
        result.figures.append({u"字段 %1 的非空值个数"_s.arg(name), true, 0, 0});
        if (isWholeNumber(column.type)) {
            expressions << u"Coalesce(Sum(%1), 0)"_s.arg(name);
            result.figures.append({u"字段 %1 的合计"_s.arg(name), true, 0, 0});
        } else if (column.type == T::Amount) {
            expressions << u"Coalesce(Sum(%1), 0)"_s.arg(name);
            result.figures.append({u"字段 %1 的合计"_s.arg(name), false, 0, 0});
        } else {
            // Texts and date-times are measured by total length; Coalesce makes an empty table
            // give 0 rather than NULL.
            expressions << u"Coalesce(Sum(Length(%1)), 0)"_s.arg(name);
            result.figures.append({u"字段 %1 的总长度"_s.arg(name), true, 0, 0});
        }
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT %1 FROM %2"_s.arg(expressions.join(u", "_s), result.table)) || !query.next()) {
        *error = u"无法核对数据表 %1：%2"_s.arg(result.table, query.lastError().text());
        return std::nullopt;
    }
    for (int i = 0; i < result.figures.size(); ++i) {
        TableFigure& figure = result.figures[i];
        // A sum of 64-bit numbers comes back as a decimal text or a double on
        // some engines.
        if (figure.whole) {
            bool ok = false;
            // Reading as text keeps 64-bit sums exact; only a non-integer text falls back to
            // rounding the double.
            figure.count = query.value(i).toString().toLongLong(&ok);
            if (!ok)
                figure.count = std::llround(query.value(i).toDouble());
        } else
            figure.amount = query.value(i).toDouble();
    }
    return result;
}

QString compareTableFigures(const TableFigures& original, const TableFigures& copy)
{
    // Stops at the shorter list, so a differing column count is reported only when every shared
    // figure agrees.
    for (int i = 0; i < original.figures.size() && i < copy.figures.size(); ++i) {
        const TableFigure& a = original.figures[i];
        const TableFigure& b = copy.figures[i];
        const bool same = a.whole ? a.count == b.count : sameAmount(a.amount, b.amount);
        if (!same) {
            const QString was = a.whole ? QString::number(a.count) : QString::number(a.amount, 'g', 17);
            const QString is = b.whole ? QString::number(b.count) : QString::number(b.amount, 'g', 17);
            return u"数据表 %1 的%2不一致（原数据库 %3，新数据库 %4）"_s.arg(original.table, a.label, was, is);
        }
    }
    if (original.figures.size() != copy.figures.size())
        return u"数据表 %1 的字段不一致"_s.arg(original.table);
    return {};
}

} // namespace gw
