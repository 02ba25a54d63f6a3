#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace gw {

// A column of a read-only grid: the field it shows, its title, width and how
// its values are written.
struct GridColumn {
    enum class Format { Text, Integer, Money, Amount, DateTime };
    QString field;
    QString title;
    int width = 80;
    Format format = Format::Text;
    Qt::Alignment alignment = Qt::AlignCenter;
};

// Where a long list's rows come from when they are fetched as the grid
// scrolls: each call gives the next rows, fewer than asked only at the end.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QList<QVariantMap> next(int count) = 0;
    // True once the last row has been given.
    virtual bool atEnd() const { return false; }
    // Lets go of what the source holds open while its list is off screen; the
    // next call of next() goes on where it stopped.
    virtual void release() {}
    // Whether the last call of next() found the list changed since release()
    // (rows added or deleted before where it stopped) and so started over:
    // the rows it gave are the list's first rows.
    virtual bool startedOver() const { return false; }
    // Why rows stopped coming before the list's end (reading again after
    // release() failed); empty while they come.
    virtual QString failure() const { return {}; }
};

// Rows of named values under fixed columns, for the program's read-only grids.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QList<GridColumn> columns, QObject* parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    // New columns and rows at once, for a list whose display changes its columns.
    void setColumnsAndRows(QList<GridColumn> columns, QList<QVariantMap> rows);
    // Shows the first rows of `source` and the rest as the view asks for them.
    void setRowSource(std::unique_ptr<RowSource> source);
    // Fetches every row still waiting in the source.
    void fetchAll();
    // Fetches rows until the list holds at least `count` rows or the source
    // has no more, asking the source for no row past `count`.
    void fetchUpTo(qsizetype count);
    // Keeps the rows and the place in the source, but lets the source close
    // its statement until more rows are asked for.
    void releaseSource()
    {
        if (rowSource)
            rowSource->release();
    }
    const QList<QVariantMap>& rows() const { return records; }
    const QList<GridColumn>& columns() const { return gridColumns; }
    // The sum of a numeric field over every row.
    double sum(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static QString formatValue(const QVariant& value, GridColumn::Format format);

signals:
    // The rest of the list could not be read: the rows shown are not all.
    void fetchFailed(const QString& error);

private:
    // Asks the source for up to `wanted` rows; false when none came.
    bool takeRows(int wanted);
    QList<GridColumn> gridColumns;
    QList<QVariantMap> records;
    std::unique_ptr<RowSource> rowSource;
};

} // namespace gw
