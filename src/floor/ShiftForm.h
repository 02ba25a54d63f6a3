#pragma once

#include "ShiftClose.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace gw {

class DataGrid;

// "交班结算": the drawer count at the end of a shift against what this desk
// took since its previous close, and the list of past closes for reprinting.
class TFormShift : public QDialog {
    Q_OBJECT
public:
    explicit TFormShift(QWidget* parent = nullptr);

    // Set when a close was stored.
    bool Changed = false;

    // Reads the shift's figures and the past closes, and empties the boxes.
    void Reload();
    void ConfirmExecute();
    void ReprintExecute();

    QTabWidget* pages;
    QLabel* userLabel;
    QLabel* deskLabel;
    QLabel* periodLabel;
    QLabel* billCountLabel;
    QLabel* roomIncomeLabel;
    QLabel* otherIncomeLabel;
    QLabel* totalIncomeLabel;
    QLineEdit* floatEdit;
    QLineEdit* paidInEdit;
    QLineEdit* paidOutEdit;
    QLineEdit* paidRemarkEdit;
    QLabel* expectedLabel;
    std::array<QSpinBox*, DenominationCount> countBoxes;
    std::array<QLabel*, DenominationCount> countAmountLabels;
    QLabel* countedLabel;
    QLabel* differenceLabel;
    QLineEdit* remarkEdit;
    QPushButton* confirmButton;
    QPushButton* cancelButton;
    DataGrid* closeGrid;
    QPushButton* reprintButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildShiftPage();
    QWidget* buildCountBox();
    QWidget* buildListPage();
    bool readFigures();
    void loadCloses();
    void UpdateCash();
    ShiftCloseInput input() const;
    void previewSlip(int shiftIndex);

    ShiftFigures figures;
    bool figuresRead = false;
};

} // namespace gw
