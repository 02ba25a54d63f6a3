// The journal and the report list of the finance window: both show money
// records in the same grid and hand a record to the money record window.
#include "FinanceForm.h"

#include "AccountBook.h"
#include "CakeForm.h"
#include "Globals.h"
#include "GridExport.h"
#include "MakeReportForm.h"
#include "Messages.h"
#include "MoneyGrid.h"
#include "MoneyJournal.h"
#include "MoneyTotals.h"
#include "QueryRowSource.h"
#include "Settings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const QString openFailed = u"数据库打开失败"_s;

// The colour is set through the palette's WindowText role, which QLabel uses for its text.
QLabel* coloured(const QString& text, const QString& name, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QPushButton* pageButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Converts whole fen to a yuan string with two decimals: 12345 gives "123.45" and -5 gives
// "-0.05".
QString fenText(qint64 fen)
{
    return QString::number(double(fen) / 100, 'f', 2);
}

// Columns 0, 5, 6 and 7 get the row count followed by 条, then the money in, the money out in red,
// and the sum.
void setMoneyFooters(MoneyGrid* grid, int count, qint64 inFen, qint64 outFen, qint64 sumFen)
{
    grid->setFooter(0, QString::number(count) + u"条"_s);
    grid->setFooter(5, fenText(inFen));
    grid->setFooter(6, fenText(outFen), Qt::red);
    grid->setFooter(7, fenText(sumFen));
}

// Puts the cursor on the record with that key, reading on through a long list.
void selectRecord(MoneyGrid* grid, int moneyIndex)
{
    // When the loop runs past the loaded rows, it fetches one more batch; it stops when nothing
    // more can be fetched or a fetch added no rows, and an absent key leaves the selection
    // unchanged.
    RecordTableModel* model = grid->model();
    for (int row = 0;; ++row) {
        if (row >= model->rowCount()) {
            if (!model->canFetchMore({}))
                return;
            model->fetchMore({});
            if (row >= model->rowCount())
                return;
        }
        if (model->rows()[row].value(u"MoneyIndex"_s).toInt() == moneyIndex) {
            grid->selectRow(row);
            grid->view()->scrollTo(model->index(row, 0));
            return;
        }
    }
}

} // namespace

// The edit button and a double click both lead to ActionEditMoneyExecute, so they behave alike on
// the journal.
void TFormFinance::buildJournalPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    auto* top = new QHBoxLayout;
    openingLabel = coloured(u"上日结余："_s, u"Label7"_s, Qt::gray, page);
    closingLabel = new QLabel(u"本日结余："_s, page);
    closingLabel->setObjectName(u"Label8"_s);
    incomeLabel = coloured({}, u"Label11"_s, Qt::blue, page);
    expenseLabel = coloured({}, u"Label12"_s, Qt::red, page);
    editMoneyButton = pageButton(u"修改记录"_s, u"ActionEditMoney"_s, page);
    printMoneyButton = pageButton(u"打印记录"_s, u"ActionPrintMoney"_s, page);
    top->addWidget(openingLabel);
    top->addWidget(closingLabel);
    top->addWidget(new QLabel(u"本日收入："_s, page));
    top->addWidget(incomeLabel);
    top->addWidget(new QLabel(u"本日支出："_s, page));
    top->addWidget(expenseLabel);
    top->addStretch(1);
    top->addWidget(editMoneyButton);
    top->addWidget(printMoneyButton);
    journalGrid = new MoneyGrid(u"日记帐簿"_s, page);
    journalGrid->setObjectName(u"DBGridEh1"_s);
    auto* column = new QVBoxLayout(page);
    column->addLayout(top);
    column->addWidget(journalGrid, 1);

    connect(editMoneyButton, &QPushButton::clicked, this, &TFormFinance::ActionEditMoneyExecute);
    connect(journalGrid, &DataGrid::rowDoubleClicked, this, &TFormFinance::ActionEditMoneyExecute);
    connect(printMoneyButton, &QPushButton::clicked, this, &TFormFinance::ActionPrintMoneyExecute);
    pages->addTab(page, u"日记帐簿"_s);
}

void TFormFinance::buildReportPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet4"_s);
    auto* top = new QHBoxLayout;
    auto* cakeButton = pageButton(u"报表分析"_s, u"ActionCake"_s, page);
    toExcelButton = pageButton(u"导出EXCEL"_s, u"ActionToExcel"_s, page);
    auto* dailyButton = pageButton(u"财务日结"_s, u"ActionResearchReport"_s, page);
    auto* makeButton = pageButton(u"生成报表"_s, u"ActionMakeReport"_s, page);
    auto* printButton = pageButton(u"打印报表"_s, u"ActionPrintReport"_s, page);
    reportOrderCombo = new QComboBox(page);
    reportOrderCombo->setObjectName(u"ComboBox3"_s);
    reportOrderCombo->addItems(ReportOrderChoices());
    for (QWidget* widget :
         std::initializer_list<QWidget*>{cakeButton, toExcelButton, dailyButton, makeButton, printButton})
        top->addWidget(widget);
    top->addStretch(1);
    top->addWidget(new QLabel(u"排序方式"_s, page));
    top->addWidget(reportOrderCombo);
    reportGrid = new MoneyGrid(u"报表中心"_s, page);
    reportGrid->setObjectName(u"DBGridEh2"_s);
    auto* column = new QVBoxLayout(page);
    column->addLayout(top);
    column->addWidget(reportGrid, 1);

    // The items were added before this connect, so filling the combo does not trigger a load;
    // later order changes reload the list with the current filter.
    connect(reportOrderCombo, &QComboBox::currentIndexChanged, this, &TFormFinance::LoadReportList);
    connect(reportGrid, &DataGrid::rowDoubleClicked, this, &TFormFinance::ReportDoubleClicked);
    connect(toExcelButton, &QPushButton::clicked, this, &TFormFinance::ActionToExcelExecute);
    // makeReport returns true only when the report window was accepted and the new filter was
    // taken, so only then does the list reload.
    connect(makeButton, &QPushButton::clicked, this, [this] {
        if (!makeReport)
            notYet(u"生成报表"_s);
        else if (makeReport())
            LoadReportList();
    });
    connect(cakeButton, &QPushButton::clicked, this, &TFormFinance::ActionCakeExecute);
    connect(dailyButton, &QPushButton::clicked, this, &TFormFinance::ActionResearchReportExecute);
    connect(printButton, &QPushButton::clicked, this, &TFormFinance::ActionPrintReportExecute);
    pages->addTab(page, u"报表中心"_s);
}

// A failure to load the totals still goes on to load the list; the account page's sum label is
// also set from these totals.
void TFormFinance::LoadJournal()
{
    const QDate day = financeDate();
    const SqlText& book = globals().AccountBookFilter;
    QString error;
    // The day's totals count both books unless a single book is chosen.
    const std::optional<JournalDay> totals =
        LoadJournalDay(day, book, readSetting(Setting::AccountType, QString::fromUtf16(BothBooks)), &error);
    if (totals) {
        openingLabel->setText(OpeningText(*totals));
        closingLabel->setText(ClosingText(*totals));
        accountSumLabel->setText(AccountSumText(*totals));
        incomeLabel->setText(DayIncomeText(*totals));
        expenseLabel->setText(DayExpenseText(*totals));
    } else {
        messages().information(openFailed);
    }

    journalGrid->applyColumnWidths();
    // When the list cannot be opened, the grid and its footers are emptied, so no stale rows from
    // an earlier day stay on view.
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(JournalListSql(day, book), &error);
    if (!source) {
        messages().information(openFailed);
        journalGrid->setRows({});
        journalGrid->clearFooters();
        return;
    }
    // One day's records: read them all, so the footer sums what is listed.
    journalGrid->setRowSource(std::move(source));
    journalGrid->model()->fetchAll();
    qint64 inFen = 0, outFen = 0, sumFen = 0;
    for (const QVariantMap& row : journalGrid->model()->rows()) {
        // Each value is rounded to whole fen before adding, so the sums are exact integers; 12.34
        // becomes 1234, not a drifting double total.
        inFen += std::llround(row.value(u"MoneyIn"_s).toDouble() * 100);
        outFen += std::llround(row.value(u"MoneyOut"_s).toDouble() * 100);
        sumFen += std::llround(row.value(u"MoneySum"_s).toDouble() * 100);
    }
    setMoneyFooters(journalGrid, journalGrid->model()->rowCount(), inFen, outFen, sumFen);
}

void TFormFinance::LoadReportList()
{
    const SqlText& book = globals().AccountBookFilter;
    QString error;
    reportGrid->applyColumnWidths();
    std::unique_ptr<QueryRowSource> source =
        QueryRowSource::open(ReportListSql(book, ReportFilter, reportOrderCombo->currentText()), &error);
    const std::optional<MoneyListTotals> totals =
        source ? LoadReportTotals(book, ReportFilter, &error) : std::nullopt;
    reportOpen = totals.has_value();
    if (!reportOpen) {
        messages().information(openFailed);
        reportGrid->setRows({});
        reportGrid->clearFooters();
        return;
    }
    // The whole book may hold a million records: rows are read as the grid
    // scrolls, the footer comes from the database's own count and sums.
    reportGrid->setRowSource(std::move(source));
    setMoneyFooters(reportGrid, totals->count, totals->inFen, totals->outFen, totals->sumFen);
}

// The month's filters are also given to the custom report window, so reopening it starts from the
// same month and account.
void TFormFinance::ShowMonthRecords(const QString& accountName)
{
    // The custom report takes the account's month, so the daily summary and
    // the charts work on what the list shows.
    const AccountMonthFilters month = AccountMonthRecords(accountName, financeDate());
    FormMakeReport->ReportFilter = month.reportFilter;
    FormMakeReport->AccountFilter = month.accountFilter;
    FormMakeReport->StartDate = month.startDate;
    ReportFilter = month.reportFilter;
    LoadReportList();
    // Switches to the fourth tab, the report page, given the order in which the pages are built.
    pages->setCurrentIndex(3);
}

void TFormFinance::editMoneyRecord(MoneyGrid* grid, const QString& noSelection, bool reloadReport)
{
    const QVariantMap* row = grid->currentRow();
    // The journal always counts as open, while the report grid counts only after a successful
    // load; a row whose MoneyIndex is null counts as no selection.
    const bool open = grid == journalGrid || reportOpen;
    if (!open || !row || row->value(u"MoneyIndex"_s).isNull()) {
        messages().information(noSelection);
        return;
    }
    const int moneyIndex = row->value(u"MoneyIndex"_s).toInt();
    const QString kind = row->value(u"MoneyKind"_s).toString();
    if (!openMoneyRecord) {
        notYet(u"修改记录"_s);
        return;
    }
    // Nothing is reloaded or selected unless the record window reports a save or delete.
    if (!openMoneyRecord(u"修改"_s, kind, moneyIndex))
        return;
    // The journal was already reloaded by the record window's RefreshFinance, while the report
    // grid is reloaded here; the record is then found again by its key, and a deleted one is not
    // found.
    if (reloadReport)
        LoadReportList();
    selectRecord(grid, moneyIndex);
}

void TFormFinance::ActionEditMoneyExecute()
{
    editMoneyRecord(journalGrid, u"请先选中要修改的记录"_s, false);
}

void TFormFinance::ReportDoubleClicked()
{
    editMoneyRecord(reportGrid, u"请先选中需要修改的记录"_s, true);
}

void TFormFinance::ActionCakeExecute()
{
    // The analysis groups the records of the custom report the list shows.
    FormCake->ReportFilter = ReportFilter;
    FormCake->exec();
}

void TFormFinance::ActionToExcelExecute()
{
    // reportOpen is passed along with the grid, so the export knows whether the list holds a
    // successful load.
    ExportGridToExcel(*reportGrid, u"报表中心"_s, reportOpen);
}

} // namespace gw
