#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace gw {

class DataGrid;

// "应收应付记录对应": offered when a new income or expense is entered for a
// customer with receivables (or payables), to tie the record to one of them.
class TFormGetPay4 : public QDialog {
    Q_OBJECT
public:
    explicit TFormGetPay4(QWidget* parent = nullptr);

    QString Customer;
    QString Kind = QStringLiteral("应收"); // "应收" or "应付"
    int ChosenIndex = 0;                   // the chosen GetPayIndex after result 1

    void ConfirmExecute();

    QLabel* promptLabel;
    DataGrid* grid;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
