#pragma once

#include "ChartPoints.h"
#include "PointChart.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QVBoxLayout;
class QPushButton;

namespace gw {

// What the two chart windows share: the chart drawn as a pie or as bars, the
// "显示方式" choice, saving the picture and closing.
class ChartWindow : public QDialog {
    Q_OBJECT
public:
    // `pictureName` is the file "存为图片" writes into the current folder.
    ChartWindow(const QString& pictureName, QWidget* parent = nullptr);

    // Saves the chart beside the process as `pictureName`, or where the
    // operator chooses when that folder cannot be written, then opens it.
    void ActionToBmpExecute();
    // The points now drawn, largest first.
    const QList<ChartPoint>& points() const { return chartView->points(); }
    bool drawnAsBars() const;

    PointChart* chartView;
    QComboBox* displayChoice; // "饼型图" / "条型图"
    QPushButton* saveButton;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;
    // Reads the points from the database; false after showing the failure.
    virtual bool loadPoints(QList<ChartPoint>* points) = 0;
    // Where a window adds its own choices, above the display choice.
    QVBoxLayout* choices() const { return choiceRow; }
    void Redraw();

private:
    QString picture;
    QVBoxLayout* choiceRow;
};

} // namespace gw
