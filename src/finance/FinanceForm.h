#pragma once

#include "AccountTiles.h"
#include "FinanceHooks.h"
#include "Settings.h"
#include "SqlText.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace gw {

class MoneyGrid;
class TFormAccount;
class TFormAccount2;
class TFormAccountChose;
class TFormAccountSearch;
class TFormCake;
class TFormChose;
class TFormDraw;
class TFormMakeReport;
class TFormProgress;
class TFormGetPay2;
class TFormGetPay3;
class GetPayListHalf;

// "财务管理": the hub of the finance area. It keeps the finance date and the
// account book, shows the account tiles, the day's journal and the report
// list, and opens the entry windows; they save and then call RefreshFinance.
class TFormFinance : public QDialog {
    Q_OBJECT
public:
    explicit TFormFinance(QWidget* parent = nullptr);

    // What the entry windows need from this one.
    FinanceHooks hooks();
    QDate financeDate() const;

    int AccountPage = 0;
    bool TileShown = false;
    // The custom report's filter for the report list; empty lists every
    // record of the book.
    SqlText ReportFilter;
    bool reportOpen = false;

    // The money record window, wired by whoever builds it: mode "新增" or
    // "修改", kind "财务收入" or "财务支出", the record's key when editing.
    // True when it saved or deleted (it has then called RefreshFinance).
    std::function<bool(const QString& mode, const QString& kind, int recordIndex)> openMoneyRecord;
    // The same for a new record on one account, from an account tile.
    std::function<void(const QString& account, const QString& kind)> openAccountMoneyRecord;
    // The custom report window; true when it set a new ReportFilter.
    std::function<bool()> makeReport;

    void RefreshFinance();
    // Reloads what another desk may have changed, keeping the account page,
    // the selected records and the scroll positions; shows no message.
    void FollowOtherDesks();
    void LoadAccountBook();
    void RefreshAccountTiles();
    void LoadJournal();
    void LoadReportList();
    void ShowMonthRecords(const QString& accountName);
    // 0 reloads the receivables, 1 the payables, 2 both.
    void LoadGetPayLists(int which);

    void ActionGetExecute();
    void ActionPayExecute();
    void ActionDrawExecute();
    void ChooseBookExecute();
    void ActionAccountSearchExecute();
    void NewAccountExecute();
    void PriorAccountExecute();
    void NextAccountExecute();
    void SortChanged(Setting key, int choice);
    void TileClicked(int tile);
    void HighlightTile(int tile); // -1: none
    void ToggleSideBar();
    void ActionEditMoneyExecute();
    void ReportDoubleClicked();
    void ActionToExcelExecute();
    void ActionCakeExecute();
    // The printouts of the account, journal and report pages.
    void ActionMoneyMonthExecute();
    void ActionPrintMoneyExecute();
    void ActionResearchReportExecute();
    void ActionPrintReportExecute();

    // Side bar.
    QFrame* sideBar;
    QLabel* bookPicture;
    QDateEdit* datePicker;
    QPushButton* priorDayButton;
    QPushButton* nextDayButton;
    QPushButton* getButton;
    QPushButton* payButton;
    QPushButton* drawButton;
    QPushButton* exitButton;
    QLabel* sideBarToggle;
    QTabWidget* pages;

    // The account page.
    struct Tile {
        QFrame* panel;
        QLabel* icon;
        QLabel* typeLabel;
        QLabel* nameLabel;
        QLabel* moneyLabel;
        QLabel* monthLabel;
        QString iconFile; // the file last loaded, relative to the program folder
        bool highlighted = false;
    };
    std::array<Tile, TilesPerPage> tiles{};
    QWidget* accountPage;
    QPushButton* priorPageButton;
    QPushButton* newAccountButton;
    QPushButton* nextPageButton;
    QLabel* accountSumLabel;
    QLabel* emptyBookPicture;
    QPushButton* accountSearchButton;
    QPushButton* monthCloseButton;
    QComboBox* sortCombo;
    QComboBox* directionCombo;

    // The journal page.
    QLabel* openingLabel;
    QLabel* closingLabel;
    QLabel* incomeLabel;
    QLabel* expenseLabel;
    QPushButton* editMoneyButton;
    QPushButton* printMoneyButton;
    MoneyGrid* journalGrid;

    // The report page.
    QComboBox* reportOrderCombo;
    QPushButton* toExcelButton;
    MoneyGrid* reportGrid;

    // The receivable page: receivables above, payables below.
    GetPayListHalf* receivableHalf;
    GetPayListHalf* payableHalf;
    TFormGetPay2* FormGetPay2;
    TFormGetPay3* FormGetPay3;

    TFormAccount* FormAccount;
    TFormAccount2* FormAccount2;
    TFormDraw* FormDraw;
    TFormChose* FormChose;
    TFormAccountSearch* FormAccountSearch;
    TFormCake* FormCake;
    TFormMakeReport* FormMakeReport;
    TFormAccountChose* FormAccountChose;
    TFormProgress* FormProgress;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSideBar();
    void buildAccountPage();
    void buildTiles();
    void buildJournalPage();
    void buildReportPage();
    void buildGetPayPage();
    void fillTile(Tile& tile, const AccountTile& account);
    void openNewMoneyRecord(const QString& kind);
    void editMoneyRecord(MoneyGrid* grid, const QString& noSelection, bool reloadReport);
    void notYet(const QString& action);
    bool Loading = false;
};

} // namespace gw
