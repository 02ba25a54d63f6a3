#pragma once

#include "FinanceHooks.h"
#include "Receivables.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace gw {

class DataGrid;
class TFormGetPay2;
class TFormGetPay3;

// One half of the finance window's page "应收应付": the receivables or the
// payables, by record, by customer or by date, with their search, printout,
// export and, in the record display, new, edit and delete. Both halves are
// this one widget, told their kind.
class GetPayListHalf : public QWidget {
    Q_OBJECT
public:
    // `kind` is "应收" or "应付"; `names` are the object names tests find
    // this half's controls by, in the order of the members below.
    GetPayListHalf(const QString& kind, const QStringList& names, QWidget* parent = nullptr);

    QString kind() const { return Kind; }
    GetPayDisplay display() const;
    bool isOpen() const { return listOpen; }

    // Set once by the finance window.
    FinanceHooks Finance;
    TFormGetPay2* FormGetPay2 = nullptr;
    TFormGetPay3* FormGetPay3 = nullptr;

    void Load();
    void ActionFindExecute();
    void ActionPrintExecute();
    void ActionNewExecute();
    void ActionEditExecute();
    void ActionDeleteExecute();
    void ActionToExcelExecute();

    QLabel* titlePicture;
    QPushButton* findButton;
    QPushButton* printButton;
    QPushButton* newButton;
    QPushButton* editButton;
    QPushButton* deleteButton;
    QPushButton* toExcelButton;
    std::array<QRadioButton*, 3> displayButtons{}; // by record, by customer, by date
    DataGrid* grid;

private:
    const SqlText& filter() const;
    QString Kind;
    bool listOpen = false;
};

} // namespace gw
