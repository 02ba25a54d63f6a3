#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace gw {

class DataGrid;

// "操作日志": who changed what and when, read-only. The operator narrows the
// list by days, action and a text; the list can be exported, never edited.
class TFormAudit : public QDialog {
    Q_OBJECT
public:
    explicit TFormAudit(QWidget* parent = nullptr);

    // Lists the rows the filters choose; false when the list cannot be read.
    bool LoadLog();
    // A double-click shows the whole row, field by field, as the grid cuts long values short.
    void ShowRowExecute();
    void ActionToExcelExecute();

    QDateEdit* firstDayPicker;
    QDateEdit* lastDayPicker;
    QComboBox* actionCombo;
    QLineEdit* searchEdit;
    DataGrid* logGrid;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillActions();

    bool logOpen = false;
    bool filling = false;
};

} // namespace gw
