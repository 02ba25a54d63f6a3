/*
 * Shows one kind of receivable or payable record in a grid whose rows and footer totals depend on
 * the chosen display. Load builds the query from the kind, the display and the search form's
 * filter, fills the grid, and records in listOpen whether the read worked. Print, edit, delete and
 * export all consult listOpen. The forms and finance hooks must be assigned before the actions are
 * used; the actions return early while a form pointer is null. New and edit run FormGetPay2 and
 * reload when it reports Changed. Find runs FormGetPay3 and reloads when it is accepted.
 */
#include "GetPayListHalf.h"

#include "Clock.h"
#include "DataGrid.h"
#include "GetPayForm2.h"
#include "GetPayForm3.h"
#include "GridExport.h"
#include "Messages.h"
#include "PrintPreview.h"
#include "SavableText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Formats integer fen as two decimals, for example 12345 gives "123.45" and -5 gives "-0.05".
QString fenText(qint64 fen)
{
    return QString::number(double(fen) / 100, 'f', 2);
}

// Any kind other than the payable text is treated as a receivable.
bool isPayable(const QString& kind)
{
    return kind == QString::fromUtf16(PayableKind);
}

} // namespace

// Object names are taken by position from `names`: 0 is the title, 1–6 are the buttons, 7–9 are
// the display radios and 10 is the grid. A short list gives empty names.
GetPayListHalf::GetPayListHalf(const QString& kind, const QStringList& names, QWidget* parent)
    : QWidget(parent), Kind(kind)
{
    const bool payable = isPayable(kind);
    titlePicture = new QLabel(this);
    titlePicture->setObjectName(names.value(0));
    // The half's title, in the colour of its money: green coming in, red going out.
    titlePicture->setText(payable ? u"应付记录"_s : u"应收记录"_s);
    titlePicture->setStyleSheet(payable ? u"font-weight: bold; color: #be4632;"_s
                                        : u"font-weight: bold; color: #278c50;"_s);
    // Pointers to the member slots, so the loop below can create each button in the same order as
    // its caption and name.
    QPushButton** buttons[] = {&findButton, &printButton,  &newButton,
                               &editButton, &deleteButton, &toExcelButton};
    const QString captions[] = {u"查找记录"_s, u"打印记录"_s, u"新增记录"_s,
                                u"修改记录"_s, u"删除记录"_s, u"导出"_s};
    auto* top = new QHBoxLayout;
    top->addWidget(titlePicture);
    top->addStretch(1);
    for (int i = 0; i < 6; ++i) {
        *buttons[i] = new QPushButton(captions[i], this);
        (*buttons[i])->setObjectName(names.value(1 + i));
        top->addWidget(*buttons[i]);
    }
    auto* displayBox = new QGroupBox(u"记录显示方式"_s, this);
    auto* displayRow = new QHBoxLayout(displayBox);
    displayRow->setContentsMargins(6, 0, 6, 0);
    auto* group = new QButtonGroup(this);
    const QString displayCaptions[] = {u"按记录显示"_s, u"按客户显示"_s, u"按日期显示"_s};
    // The group ids 0–2 follow the same order that display() tests.
    for (int i = 0; i < 3; ++i) {
        displayButtons[i] = new QRadioButton(displayCaptions[i], displayBox);
        displayButtons[i]->setObjectName(names.value(7 + i));
        group->addButton(displayButtons[i], i);
        displayRow->addWidget(displayButtons[i]);
    }
    // Checked before the toggle signal is connected, so construction does not load anything; the
    // grid stays empty until Load is called.
    displayButtons[0]->setChecked(true);
    top->addWidget(displayBox);
    grid = new DataGrid(GetPayListColumns(kind, GetPayDisplay::Records), this);
    grid->setObjectName(names.value(10));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addWidget(grid, 1);

    // idToggled fires for the button being unchecked as well as the one being checked, so only the
    // checked side reloads, giving one load per switch.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            Load();
    });
    connect(findButton, &QPushButton::clicked, this, &GetPayListHalf::ActionFindExecute);
    connect(printButton, &QPushButton::clicked, this, &GetPayListHalf::ActionPrintExecute);
    connect(newButton, &QPushButton::clicked, this, &GetPayListHalf::ActionNewExecute);
    connect(editButton, &QPushButton::clicked, this, &GetPayListHalf::ActionEditExecute);
    // A double-click behaves like the edit button, and ActionEditExecute ignores it outside the
    // record display.
    connect(grid, &DataGrid::rowDoubleClicked, this, &GetPayListHalf::ActionEditExecute);
    connect(deleteButton, &QPushButton::clicked, this, &GetPayListHalf::ActionDeleteExecute);
    connect(toExcelButton, &QPushButton::clicked, this, &GetPayListHalf::ActionToExcelExecute);
}

GetPayDisplay GetPayListHalf::display() const
{
    if (displayButtons[1]->isChecked())
        return GetPayDisplay::Customers;
    if (displayButtons[2]->isChecked())
        return GetPayDisplay::Days;
    return GetPayDisplay::Records;
}

// Without a search form there is no extra condition. Otherwise the kind's filter is taken from the
// search form, so a search stays in force across reloads.
const SqlText& GetPayListHalf::filter() const
{
    static const SqlText none;
    if (!FormGetPay3)
        return none;
    return isPayable(Kind) ? FormGetPay3->PayFilter : FormGetPay3->GetFilter;
}

// On a failed read the grid is still rebuilt, with whatever rows were read, and listOpen stays
// false.
void GetPayListHalf::Load()
{
    const GetPayDisplay shown = display();
    QList<QVariantMap> rows;
    QString error;
    listOpen = ReadGetPayRows(GetPayListSql(Kind, shown, filter()), &rows, &error);
    if (!listOpen)
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
    const GetPayTotals totals = SumGetPayRows(rows);
    grid->setColumnsAndRows(GetPayListColumns(Kind, shown), rows);
    const bool records = shown == GetPayDisplay::Records;
    // The column positions differ by display. By record, 0 holds "合计", 1 the count, and 2–4 the
    // sum, paid (blue) and owed (red). By customer, 0 holds the count and 1–3 the sums. By date, 0
    // holds "合计" and 1–3 the sums.
    const int first = records ? 1 : 0;
    const int sums = records ? 2 : 1;
    // By record the count stands under the customers, by customer it counts
    // them; by date there is no count.
    if (shown != GetPayDisplay::Days)
        grid->setFooter(first, QString::number(totals.count) + u" 条记录"_s);
    if (shown != GetPayDisplay::Customers)
        grid->setFooter(0, u"合计"_s);
    grid->setFooter(sums, fenText(totals.sumFen));
    grid->setFooter(sums + 1, fenText(totals.paidFen), Qt::blue);
    grid->setFooter(sums + 2, fenText(totals.owedFen), Qt::red);
    // New, edit and delete apply to single records, so they are shown only in the record display.
    newButton->setVisible(records);
    editButton->setVisible(records);
    deleteButton->setVisible(records);
}

void GetPayListHalf::ActionFindExecute()
{
    if (!FormGetPay3)
        return;
    // The kind is passed first, so the search form edits this half's filter; the list reloads only
    // when the form returns 1.
    FormGetPay3->Kind = Kind;
    if (FormGetPay3->exec() == 1)
        Load();
}

void GetPayListHalf::ActionPrintExecute()
{
    if (!listOpen)
        return;
    const GetPayDisplay shown = display();
    // The printout uses the rows the grid shows now, not a fresh read.
    const QList<QVariantMap>& rows = grid->model()->rows();
    const GetPayTotals totals = SumGetPayRows(rows);
    ReportData printed;
    printed.lists.insert(u"GetPay"_s, rows);
    // By date a row is a day: the count printed is of the records it sums.
    int records = totals.count;
    if (shown == GetPayDisplay::Days) {
        records = 0;
        for (const QVariantMap& row : rows)
            records += row.value(u"GetPayNum"_s).toInt();
    }
    printed.variables.insert(u"RecordCount"_s, records);
    printed.variables.insert(u"SumTotal"_s, double(totals.sumFen) / 100);
    printed.variables.insert(u"PaidTotal"_s, double(totals.paidFen) / 100);
    printed.variables.insert(u"OwedTotal"_s, double(totals.owedFen) / 100);
    printed.variables.insert(u"PrintTime"_s, Clock::now());
    const QString title = isPayable(Kind) ? u"应付记录"_s : u"应收记录"_s;
    PreviewTemplate(GetPayListTemplate(Kind, shown), printed, PaperSize{}, title);
}

void GetPayListHalf::ActionNewExecute()
{
    if (!FormGetPay2)
        return;
    FormGetPay2->Mode = u"新增"_s;
    FormGetPay2->Kind = Kind;
    FormGetPay2->exec();
    if (FormGetPay2->Changed)
        Load();
}

// Outside the record display, or without an edit form, this does nothing. A row without a
// GetPayIndex cannot be edited.
void GetPayListHalf::ActionEditExecute()
{
    if (display() != GetPayDisplay::Records || !FormGetPay2)
        return;
    const QVariantMap* row = grid->currentRow();
    if (!listOpen || !row || row->value(u"GetPayIndex"_s).isNull()) {
        messages().information(u"请先选中要修改的记录"_s);
        return;
    }
    // The position is taken before the dialog runs, so the same row position is selected again
    // after the reload if it still exists. For example, row 7 of a list that reloads to 5 rows
    // leaves nothing selected.
    const int position = grid->view()->currentIndex().row();
    FormGetPay2->Mode = u"修改"_s;
    FormGetPay2->RecordIndex = row->value(u"GetPayIndex"_s).toInt();
    // The kind comes from the row itself rather than from this half's Kind.
    FormGetPay2->Kind = row->value(u"GetPayKind"_s).toString();
    FormGetPay2->exec();
    if (FormGetPay2->Changed) {
        Load();
        if (position >= 0 && position < grid->model()->rowCount())
            grid->selectRow(position);
    }
}

// The delete is confirmed first. If the record has linked money records, a second question decides
// whether those go too.
void GetPayListHalf::ActionDeleteExecute()
{
    const QVariantMap* row = grid->currentRow();
    if (display() != GetPayDisplay::Records || !listOpen || !row || row->value(u"GetPayIndex"_s).isNull()) {
        messages().information(u"请先选中要删除的记录"_s);
        return;
    }
    const int index = row->value(u"GetPayIndex"_s).toInt();
    if (!messages().question(u"删除警告"_s, u"确实要删除该记录吗？"_s))
        return;
    QString error;
    const std::optional<bool> linked = HasLinkedMoney(index, &error);
    if (!linked) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    bool withMoney = false;
    if (*linked)
        withMoney = messages().question(
            u"删除选择"_s, isPayable(Kind) ? u"该应付记录有对应的财务付款记录，是否一并删除？"_s
                                           : u"该应收记录有对应的财务收款记录，是否一并删除？"_s);
    bool moneyDeleted = false;
    // moneyDeleted tells whether linked money records were actually removed, which decides the
    // refresh below.
    switch (DeleteGetPay(index, Kind, withMoney, &moneyDeleted, &error)) {
    case DeleteGetPayOutcome::Deleted:
        break;
    case DeleteGetPayOutcome::NotFound:
        messages().information(u"找不到要删除的记录"_s);
        // The record is already gone, so the list is reloaded to drop the stale row.
        Load();
        return;
    case DeleteGetPayOutcome::Failed:
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
    // Deleted money records change balances on every finance page.
    if (moneyDeleted)
        Finance.refreshFinance();
    else
        Load();
}

void GetPayListHalf::ActionToExcelExecute()
{
    // listOpen is passed along with the grid and the title for this kind.
    ExportGridToExcel(*grid, isPayable(Kind) ? u"应付记录"_s : u"应收记录"_s, listOpen);
}

} // namespace gw
