#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantMap>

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

// Rows of named values under fixed columns, for the program's read-only grids.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QList<GridColumn> columns, QObject* parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap>& rows() const { return records; }
    const QList<GridColumn>& columns() const { return gridColumns; }
    // The sum of a numeric field over every row.
    double sum(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString formatValue(const QVariant& value, GridColumn::Format format);

private:
    QList<GridColumn> gridColumns;
    QList<QVariantMap> records;
};

} // namespace gw
