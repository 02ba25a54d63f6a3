/*
 * Builds the report dialog: a tab widget with a room page and a bill page, each a row of range and
 * action groups over a grid, plus a button that rejects the dialog. Each page's two combos and its
 * grid's double-click are wired to the load and open methods, so changing a combo re-queries that
 * list. The search dialogs and bill window are made once as children; the room window is borrowed
 * when the caller passes one. Both lists load on each fresh show, not while the dialog is built.
 */
#include "ReportForm.h"

#include "BillForm.h"
#include "BillSearchForm.h"
#include "DataGrid.h"
#include "RecordTableModel.h"
#include "ReportLists.h"
#include "RoomForm.h"
#include "RoomSearchForm.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

using Format = GridColumn::Format;

// The items double as query choices: RoomListSql and BillListSql compare currentText against these
// exact strings, so an item changed here alone falls back to no state condition or to the default
// order.
QComboBox* choiceCombo(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

// A list page: the range group and the action group side by side over the grid.
QWidget* listPage(QGroupBox* range, QGroupBox* actions, DataGrid* grid, QWidget* page)
{
    // Both groups get stretch 1 and split the width evenly; the grid's stretch 1 gives it all
    // spare height.
    auto* top = new QHBoxLayout;
    top->addWidget(range, 1);
    top->addWidget(actions, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    return page;
}

} // namespace

// BillFilter starts as the start-up month, so the first bill load shows that month's bills;
// RoomFilter stays default-constructed until a room search sets it.
TFormReport::TFormReport(TFormRoom* roomWindow, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormReport"_s);
    setWindowTitle(u"经营报表"_s);
    // Created at start-up, after the month was fixed.
    BillFilter = CurrentMonthFilter();
    BillFilterWords = CurrentMonthWords();
    RoomFilterWords = u"所有房间"_s;

    roomSearch = new TFormRoomSearch(this);
    billSearch = new TFormBillSearch(this);
    // A room window passed in is not parented here, so the dialog keeps only a raw pointer to it;
    // without one a private window is made as a child.
    roomForm = roomWindow ? roomWindow : new TFormRoom(this);
    billForm = new TFormBill(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(buildRoomPage(), u"实时监控"_s);
    PageControl1->addTab(buildBillPage(), u"帐单管理"_s);

    auto* cancel = new QPushButton(u"退出窗口"_s, this);
    cancel->setObjectName(u"ActionCancel"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(780, 560);
}

// The member pointer lets each button call its Execute method with no arguments; the button is
// parented to its group, which owns it.
QPushButton* TFormReport::actionButton(const QString& caption, const QString& name,
                                       void (TFormReport::*action)(), QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QWidget* TFormReport::buildRoomPage()
{
    auto* page = new QWidget(this);
    auto* range = new QGroupBox(u"数据范围"_s, page);
    // addItems makes the first item current, so a new window lists all rooms by number: that text
    // matches no state in RoomListSql and no order name, giving no state condition and Order By
    // RoomIndex.
    ComboBox1 = choiceCombo(
        u"ComboBox1"_s,
        {u"显示所有房间"_s, u"显示空闲房间"_s, u"显示预订房间"_s, u"显示占用房间"_s, u"显示超时房间"_s},
        range);
    ComboBox2 = choiceCombo(
        u"ComboBox2"_s, {u"按照编号排序"_s, u"按照名称排序"_s, u"按照状态排序"_s, u"按照类型排序"_s}, range);
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->addWidget(
        actionButton(u"房间查询"_s, u"ActionFindRoom"_s, &TFormReport::ActionFindRoomExecute, range));
    rangeRow->addWidget(ComboBox1);
    rangeRow->addWidget(ComboBox2);

    auto* actions = new QGroupBox(u"报表处理"_s, page);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->addWidget(
        actionButton(u"预订状况"_s, u"ActionRoomBook"_s, &TFormReport::ActionRoomBookExecute, actions));
    actionRow->addWidget(actionButton(u"报表分析"_s, u"ActionRoomAnalysis"_s,
                                      &TFormReport::ActionRoomAnalysisExecute, actions));
    actionRow->addWidget(actionButton(u"导出Excel"_s, u"ActionRoomToExcel"_s,
                                      &TFormReport::ActionRoomToExcelExecute, actions));
    actionRow->addWidget(
        actionButton(u"报表打印"_s, u"ActionRoomPrint"_s, &TFormReport::ActionRoomPrintExecute, actions));

    // The grid keys are the query's column names: RoomBeginTimeStr and RoomEndTimeStr are the
    // aliases of RoomListSql's Case expressions, and RoomIndex is the key RoomDoubleClicked reads.
    DBGridEh1 = new DataGrid({{u"RoomIndex"_s, u"房间编号"_s, 70, Format::Integer},
                              {u"RoomName"_s, u"房间名称"_s, 90},
                              {u"RoomBeginTimeStr"_s, u"开始时间"_s, 125, Format::DateTime},
                              {u"RoomEndTimeStr"_s, u"结束时间"_s, 125, Format::DateTime},
                              {u"RoomType"_s, u"房间类型"_s, 70},
                              {u"RoomState"_s, u"状态"_s, 50}},
                             page);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    // The connections are made after the items were added, so the index change from filling the
    // combos loads nothing.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormReport::LoadRoomList);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TFormReport::LoadRoomList);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, &TFormReport::RoomDoubleClicked);
    return listPage(range, actions, DBGridEh1, page);
}

QWidget* TFormReport::buildBillPage()
{
    auto* page = new QWidget(this);
    auto* range = new QGroupBox(u"数据范围"_s, page);
    // The first items give the default bill order: that text matches no column in BillListSql and
    // the ascending text is not the descending one, so the list is ordered by BillIndex ascending.
    ComboBox3 = choiceCombo(
        u"ComboBox3"_s, {u"按记录排序"_s, u"按编号排序"_s, u"按房名排序"_s, u"按时间排序"_s, u"按金额排序"_s},
        range);
    ComboBox4 = choiceCombo(u"ComboBox4"_s, {u"按升序排列"_s, u"按降序排列"_s}, range);
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->addWidget(
        actionButton(u"帐单查询"_s, u"ActionFindBill"_s, &TFormReport::ActionFindBillExecute, range));
    rangeRow->addWidget(ComboBox3);
    rangeRow->addWidget(ComboBox4);

    auto* actions = new QGroupBox(u"报表处理"_s, page);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->addWidget(
        actionButton(u"经营状况"_s, u"ActionRun"_s, &TFormReport::ActionRunExecute, actions));
    actionRow->addWidget(actionButton(u"报表分析"_s, u"ActionBillAnalysis"_s,
                                      &TFormReport::ActionBillAnalysisExecute, actions));
    actionRow->addWidget(actionButton(u"导出Excel"_s, u"ActionBillToExcel"_s,
                                      &TFormReport::ActionBillToExcelExecute, actions));
    actionRow->addWidget(
        actionButton(u"报表打印"_s, u"ActionBillPrint"_s, &TFormReport::ActionBillPrintExecute, actions));

    // BillTotalCost is column 5 counting from 0, which is why LoadBillList writes the money total
    // into footer 5 and the count into footer 0; reordering these columns moves the footers.
    DBGridEh2 = new DataGrid({{u"BillIndex"_s, u"记录号"_s, 60, Format::Integer},
                              {u"BillSerial"_s, u"帐单编号"_s, 70},
                              {u"BillRoomName"_s, u"房间名称"_s, 90},
                              {u"BillBeginTime"_s, u"开始时间"_s, 125, Format::DateTime},
                              {u"BillEndTime"_s, u"结束时间"_s, 125, Format::DateTime},
                              {u"BillTotalCost"_s, u"总金额"_s, 60, Format::Money}},
                             page);
    DBGridEh2->setObjectName(u"DBGridEh2"_s);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TFormReport::LoadBillList);
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TFormReport::LoadBillList);
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, &TFormReport::BillDoubleClicked);
    return listPage(range, actions, DBGridEh2, page);
}

void TFormReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show that IsRestoredShow reports as a restore returns early, keeping Changed and the
    // loaded lists; every other show clears Changed and reloads both lists with the current
    // filters and combo choices.
    if (IsRestoredShow(event))
        return;
    Changed = false;
    LoadRoomList();
    LoadBillList();
}

} // namespace gw
