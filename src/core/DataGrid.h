#pragma once

#include "RecordTableModel.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace gw {

// A read-only grid with whole-row selection and a footer row under it whose
// cells follow the column widths. Double-click reports the row.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QList<GridColumn> columns, QWidget* parent = nullptr);

    RecordTableModel* model() const { return tableModel; }
    QTableView* view() const { return table; }
    void setRows(QList<QVariantMap> rows);
    // Rebuilds the columns (titles, widths, footers emptied) and shows the rows.
    void setColumnsAndRows(QList<GridColumn> columns, QList<QVariantMap> rows);
    // A long list: its rows are read from the source as the grid scrolls.
    // While the grid is hidden (its window closed, hidden or minimized, its
    // page not shown) the source holds no statement open.
    void setRowSource(std::unique_ptr<RowSource> source);

    // The selected row, or nullptr when none is selected.
    const QVariantMap* currentRow() const;
    void selectRow(int row);

    // Footer text of a column (empty clears it); colour for emphasis.
    void setFooter(int column, const QString& text, const QColor& colour = Qt::black);
    QString footer(int column) const;
    void clearFooters();

signals:
    void rowDoubleClicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void placeFooters();
    void buildFooters(int count);

    RecordTableModel* tableModel;
    QTableView* table;
    QWidget* footerRow;
    QList<QLabel*> footers;
};

} // namespace gw
