#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace gw {

class DataGrid;
class DateTimePickers;
class TFormCost;

// One closed bill with its consumption lines: correct it, change its lines,
// print its ticket again.
class TFormBill : public QDialog {
    Q_OBJECT
public:
    explicit TFormBill(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("修改");
    int RecordIndex = 0;
    bool Changed = false;

    void LoadBillCosts();
    void ActionYesExecute();
    void NewLineExecute();
    void EditLineExecute();
    void DeleteLineExecute();
    void ReprintExecute();

    QLineEdit* Edit1; // serial
    QLineEdit* Edit2; // room name
    QComboBox* ComboBox1; // type
    QLineEdit* Edit3; // customer
    QLineEdit* Edit4; // price
    DateTimePickers* BeginPickers;
    DateTimePickers* EndPickers;
    QLineEdit* Edit5; // room charge
    QLabel* billingUnitLabel; // "计费单位：30分钟" for a bill not charged by the hour
    QLineEdit* Edit6; // other
    QLineEdit* Edit7; // total
    QLineEdit* Edit8; // remark
    DataGrid* DBGridEh2;
    TFormCost* costForm;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void storeAmounts();
};

} // namespace gw
