#pragma once

#include "DataGrid.h"

namespace gw {

// The 13-column grid of money records that the journal and the report list
// share. Its hint names the options section its column widths are read from.
// Negative sums are red; a click on a column title widens the column to the
// widest text painted in it so far, and never narrows it.
class MoneyGrid : public DataGrid {
    Q_OBJECT
public:
    MoneyGrid(const QString& hint, QWidget* parent = nullptr);

    QString hint() const { return section; }
    // Widths from the options file, read at every load.
    void applyColumnWidths();
    // The width a title click widens column `column` to; 0 before any text was painted.
    int fittedWidth(int column) const { return fitted.value(column); }
    void noteTextWidth(int column, int textWidth);
    void widenToFit(int column);
    // The colour a cell's text is painted in.
    QColor textColour(const QModelIndex& index) const;

    // The column of the signed sums, whose cells turn red below zero.
    static constexpr int SumColumn = 7;

private:
    QString section;
    QList<int> fitted;
};

} // namespace gw
