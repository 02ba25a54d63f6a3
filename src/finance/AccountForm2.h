#pragma once

#include "FinanceHooks.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace gw {

class TFormAccount;
class TFormDraw;

// The actions on one account tile: income, expense, transfer, this month's
// records, edit account, cancel. Always closes with 2; each action does its
// own work.
class TFormAccount2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormAccount2(QWidget* parent = nullptr);

    QString TileName;
    QString BalanceText; // shown as the tile showed it

    // Set once by the finance window, which owns these windows.
    FinanceHooks Finance;
    TFormAccount* AccountEditor = nullptr;
    TFormDraw* DrawWindow = nullptr;
    // The money record window for this account, with "财务收入" or "财务支出".
    std::function<void(const QString& account, const QString& kind)> openMoneyRecord;
    // The report list showing this account's records of the finance date's month.
    std::function<void(const QString& account)> showMonthRecords;

    void ActionGetExecute();
    void ActionPayExecute();
    void ActionDrawExecute();
    void ActionSearchExecute();
    void ActionEditAccountExecute();

    QLabel* nameLabel;
    QLabel* balanceLabel;
    QPushButton* getButton;
    QPushButton* payButton;
    QPushButton* drawButton;
    QPushButton* searchButton;
    QPushButton* editButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
