#pragma once

#include "MoneyAnalysis.h"
#include "SqlText.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace gw {

class DataGrid;
class PointChart;

// "报表数据分析": the records of the custom report grouped by account,
// customer, salesman, kind, category or voucher, as a pie or bars and as a
// grid of income, expense and net per group that can be printed. Nothing is
// written.
class TFormCake : public QDialog {
    Q_OBJECT
public:
    explicit TFormCake(QWidget* parent = nullptr);

    // The custom report's filter, set by the caller before showing; empty
    // analyses every record of the book.
    SqlText ReportFilter;

    // Reads the groups again and redraws chart and grid.
    void Analyse();
    void ActionToBmpExecute();
    void ActionPrintExecute();

    // The groups the grid lists now.
    const QList<AnalysisGroup>& groups() const { return listedGroups; }

    QTabWidget* pages;
    PointChart* chart;
    QComboBox* chartTypeChoice; // "饼型图" / "条型图"
    QPushButton* saveButton;
    DataGrid* grid;
    QPushButton* printButton;
    QComboBox* dimensionChoice;
    QLabel* dimensionIcon;
    QComboBox* kindChoice;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildChartPage();
    QWidget* buildGridPage();
    void fillGrid();

    QList<AnalysisGroup> listedGroups;
};

} // namespace gw
