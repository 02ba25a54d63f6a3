#pragma once

#include <QDialog>

class QLineEdit;

namespace gw {

// "经营项目": one item of the consumption catalogue.
class TFormCostReason : public QDialog {
    Q_OBJECT
public:
    explicit TFormCostReason(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("新增");
    int RecordIndex = 0;

    void ActionYesExecute();

    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // price

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
