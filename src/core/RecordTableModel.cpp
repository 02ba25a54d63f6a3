/*
 * Serves rows of named values to a Qt view under a list of columns. The rows are either handed in
 * whole or paged from a RowSource. setRowSource loads the first batch. After that,
 * canFetchMore/fetchMore, fetchAll and fetchUpTo go through takeRows, which appends rows, or
 * replaces them all when the source started over. The source is dropped as soon as a batch comes
 * short or it reports its end, so a null rowSource means no more rows will come. data formats each
 * cell with formatValue, using its column's format.
 */
#include "RecordTableModel.h"

#include "Amounts.h"
#include "DateText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw {

RecordTableModel::RecordTableModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), gridColumns(std::move(columns))
{
}

namespace {
// Enough rows for a screen or two; each fetch as the grid scrolls adds as many.
constexpr int rowsPerFetch = 200;
} // namespace

void RecordTableModel::setRows(QList<QVariantMap> rows)
{
    beginResetModel();
    // Dropping any paged source keeps canFetchMore false for a list that was set whole.
    rowSource.reset();
    records = std::move(rows);
    endResetModel();
}

void RecordTableModel::setColumnsAndRows(QList<GridColumn> columns, QList<QVariantMap> rows)
{
    beginResetModel();
    rowSource.reset();
    gridColumns = std::move(columns);
    records = std::move(rows);
    endResetModel();
}

void RecordTableModel::setRowSource(std::unique_ptr<RowSource> source)
{
    beginResetModel();
    rowSource = std::move(source);
    // The first batch is loaded inside the reset, so the view gets it without insert signals. A
    // source that gives fewer than 200 rows is dropped at once.
    records = rowSource->next(rowsPerFetch);
    if (records.size() < rowsPerFetch || rowSource->atEnd())
        rowSource.reset();
    endResetModel();
}

bool RecordTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && rowSource != nullptr;
}

void RecordTableModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        takeRows(rowsPerFetch);
}

bool RecordTableModel::takeRows(int wanted)
{
    QList<QVariantMap> more = rowSource->next(wanted);
    // startedOver and failure are read first because the reset below may destroy the source.
    const bool startedOver = rowSource->startedOver();
    const QString failure = rowSource->failure();
    if (more.size() < wanted || rowSource->atEnd())
        rowSource.reset();
    if (startedOver) {
        // Rows were added or deleted while the source was released: the list
        // shows afresh, not with rows twice or missing.
        beginResetModel();
        records = std::move(more);
        endResetModel();
        return true;
    }
    if (!failure.isEmpty())
        emit fetchFailed(failure);
    if (more.isEmpty())
        return false;
    // For example, with 200 rows held and 150 more arriving, rows 200 to 349 are announced before
    // they are appended.
    beginInsertRows({}, int(records.size()), int(records.size() + more.size() - 1));
    records.append(std::move(more));
    endInsertRows();
    return true;
}

void RecordTableModel::fetchAll()
{
    while (canFetchMore({}))
        fetchMore({});
}

void RecordTableModel::fetchUpTo(qsizetype count)
{
    while (rowSource && records.size() < count) {
        // Asks only for what is missing: with 350 rows held and count 420, it asks for 70. A batch
        // with no rows ends the loop.
        if (!takeRows(int(std::min<qsizetype>(rowsPerFetch, count - records.size()))))
            return;
    }
}

double RecordTableModel::sum(const QString& field) const
{
    double total = 0;
    for (const QVariantMap& row : records)
        total += row.value(field).toDouble();
    return total;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(records.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(gridColumns.size());
}

QString RecordTableModel::formatValue(const QVariant& value, GridColumn::Format format)
{
    switch (format) {
    case GridColumn::Format::Money:
        return QString::number(value.toDouble(), 'f', 2);
    case GridColumn::Format::Amount:
        return AmountToText(value.toDouble());
    case GridColumn::Format::DateTime: {
        const QDateTime moment =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime() : fromDbValue(value);
        // A list may put a placeholder such as "-- -- --" where it has no time.
        return moment.isValid() ? moment.toString(u"yyyy-MM-dd HH:mm"_s) : value.toString();
    }
    case GridColumn::Format::Integer:
    case GridColumn::Format::Text:
        break;
    }
    return value.toString();
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= records.size())
        return {};
    const GridColumn& column = gridColumns[index.column()];
    if (role == Qt::DisplayRole)
        return formatValue(records[index.row()].value(column.field), column.format);
    if (role == Qt::TextAlignmentRole)
        return int(column.alignment);
    return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections past the last column, and other roles, fall through to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < gridColumns.size())
        return gridColumns[section].title;
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace gw
