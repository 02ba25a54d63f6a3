/*
 * Shows the bills under BillFilter either per record in billGrid or added up per room in roomGrid.
 * Only the grid of the chosen mode is visible and loaded. The month and search buttons replace
 * BillFilter and BillFilterWords and reload. The radio buttons reload on the newly checked mode.
 * Export and print act on the mode on screen, and double-clicking a bill opens it for editing and
 * reloads if it changed. billOpen and roomOpen record whether each grid's last load succeeded;
 * they gate export, print and editing.
 */
#include "BillReportForm.h"

#include "BillForm.h"
#include "BillSearchForm.h"
#include "Clock.h"
#include "DataGrid.h"
#include "GridExport.h"
#include "Messages.h"
#include "OperatingReport.h"
#include "PrintPreview.h"
#include "QueryRowSource.h"
#include "ReportLists.h"
#include "WindowRules.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const QString openFailed = u"数据库打开失败"_s;
const QString reportTitle = u"经营状况报表"_s;

// Sums are formatted as text from whole fen, so large totals keep their exact value.
QString money(FenTotal fen)
{
    return FenTotalText(fen);
}

// Creates a button with the given caption and object name and places it in the layout.
QPushButton* addButton(QLayout* layout, const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

} // namespace

TFormBillReport::TFormBillReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormBillReport"_s);
    setWindowTitle(reportTitle);
    // Until a range is chosen, the filter words say that all records are shown.
    BillFilterWords = u"所有记录"_s;
    // The search and bill dialogs are created once as children and reused for every search and
    // edit.
    billSearch = new TFormBillSearch(this);
    billForm = new TFormBill(this);

    auto* range = new QGroupBox(u"数据范围"_s, this);
    auto* rangeLayout = new QHBoxLayout(range);
    QPushButton* month = addButton(rangeLayout, u"当月记录"_s, u"ActionMonth"_s, this);
    QPushButton* search = addButton(rangeLayout, u"自定查询"_s, u"ActionSearch"_s, this);

    auto* mode = new QGroupBox(u"显示方式"_s, this);
    auto* modeLayout = new QHBoxLayout(mode);
    byRecordButton = new QRadioButton(u"按记录显示"_s, mode);
    byRecordButton->setObjectName(u"RadioButton1"_s);
    // Record mode is checked before the toggled signals are connected, so construction does not
    // trigger a load.
    byRecordButton->setChecked(true);
    byRoomButton = new QRadioButton(u"按房间显示"_s, mode);
    byRoomButton->setObjectName(u"RadioButton2"_s);
    modeLayout->addWidget(byRecordButton);
    modeLayout->addWidget(byRoomButton);

    auto* output = new QGroupBox(u"报表操作"_s, this);
    auto* outputLayout = new QHBoxLayout(output);
    QPushButton* toExcel = addButton(outputLayout, u"导出Excel"_s, u"ActionToExcel"_s, this);
    QPushButton* print = addButton(outputLayout, u"打印报表"_s, u"ActionPrint"_s, this);

    auto* close = new QPushButton(u"退出"_s, this);
    close->setObjectName(u"ActionCancel"_s);
    auto* top = new QHBoxLayout;
    top->addWidget(range);
    top->addWidget(mode);
    top->addWidget(output);
    top->addStretch();
    top->addWidget(close, 0, Qt::AlignBottom);

    using F = GridColumn::Format;
    billGrid = new DataGrid({{u"BillIndex"_s, u"记录号"_s, 60},
                             {u"BillSerial"_s, u"帐单编号"_s, 70},
                             {u"BillRoomName"_s, u"房间名称"_s, 110},
                             {u"BillBeginTime"_s, u"开始时间"_s, 135, F::DateTime},
                             {u"BillEndTime"_s, u"结束时间"_s, 135, F::DateTime},
                             {u"BillRoomCost"_s, u"房租费用"_s, 70, F::Money},
                             {u"BillOtherCost"_s, u"其他消费"_s, 70, F::Money},
                             {u"BillTotalCost"_s, u"总金额"_s, 80, F::Money}},
                            this);
    billGrid->setObjectName(u"DBGridEh1"_s);
    roomGrid = new DataGrid({{u"RoomIndex"_s, u"房间编号"_s, 120},
                             {u"RoomName"_s, u"房间名称"_s, 200},
                             {u"RoomType"_s, u"房间类型"_s, 100},
                             {u"RoomCost"_s, u"房租费用"_s, 100, F::Money},
                             {u"RoomCost2"_s, u"其他消费"_s, 100, F::Money},
                             {u"RoomCost3"_s, u"总金额"_s, 110, F::Money}},
                            this);
    roomGrid->setObjectName(u"DBGridEh2"_s);
    // The room grid starts hidden, matching the default record mode.
    roomGrid->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(billGrid, 1);
    layout->addWidget(roomGrid, 1);
    resize(820, 560);

    connect(month, &QPushButton::clicked, this, &TFormBillReport::ActionMonthExecute);
    connect(search, &QPushButton::clicked, this, &TFormBillReport::ActionSearchExecute);
    connect(toExcel, &QPushButton::clicked, this, &TFormBillReport::ActionToExcelExecute);
    connect(print, &QPushButton::clicked, this, &TFormBillReport::ActionPrintExecute);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Only the button being checked reloads, not the one being unchecked too.
    connect(byRecordButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            LoadOperatingReport();
    });
    connect(byRoomButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            LoadOperatingReport();
    });
    connect(billGrid, &DataGrid::rowDoubleClicked, this, &TFormBillReport::BillDoubleClicked);
}

void TFormBillReport::showEvent(QShowEvent* event)
{
    // A restored show keeps the report as it was; any other show clears Changed and reloads under
    // the current filter.
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    Changed = false;
    LoadOperatingReport();
}

bool TFormBillReport::byRecord() const
{
    // Record mode is the default meaning whenever the room button is not checked.
    return !byRoomButton->isChecked();
}

void TFormBillReport::LoadOperatingReport()
{
    billGrid->setVisible(byRecord());
    roomGrid->setVisible(!byRecord());
    // Only the list on screen is read: the other one waits until its mode is
    // chosen, so the first showing over all bills does not add them up per
    // room as well.
    if (byRecord())
        loadBills();
    else
        loadRooms();
}

void TFormBillReport::loadBills()
{
    QString error;
    // The totals query runs only if the row source opened. A failure in either empties the grid
    // and marks billOpen false.
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(OperatingBillsSql(BillFilter), &error);
    const std::optional<OperatingTotals> totals =
        source ? LoadOperatingTotals(BillFilter, &error) : std::nullopt;
    billOpen = totals.has_value();
    if (!billOpen) {
        billGrid->setRows({});
        messages().information(openFailed);
        return;
    }
    // The rows come as the grid scrolls; the footers from the totals query.
    billGrid->setRowSource(std::move(source));
    // An empty result leaves the count as it was; the sums follow the data.
    if (totals->count > 0)
        billGrid->setFooter(3, QString::number(totals->count) + u" 记录"_s);
    // Footer indices follow the column list: 3 is under the begin time, and 5, 6 and 7 are under
    // the room, other and total costs.
    billGrid->setFooter(5, money(totals->roomFen));
    billGrid->setFooter(6, money(totals->otherFen));
    billGrid->setFooter(7, money(totals->totalFen));
}

void TFormBillReport::loadRooms()
{
    QList<QVariantMap> rows;
    QString error;
    // roomOpen records whether the per-room rows loaded; on failure the room grid is emptied.
    roomOpen = LoadOperatingRooms(BillFilter, &rows, &error);
    if (!roomOpen) {
        roomGrid->setRows({});
        messages().information(openFailed);
        return;
    }
    // The totals are taken before the rows are moved into the grid, while the list is still
    // intact.
    const OperatingTotals totals = RoomLineTotals(rows);
    roomGrid->setRows(std::move(rows));
    // In the room grid the record count goes under column 0 and the sums under columns 3 to 5.
    if (totals.count > 0)
        roomGrid->setFooter(0, QString::number(totals.count) + u" 记录"_s);
    roomGrid->setFooter(3, money(totals.roomFen));
    roomGrid->setFooter(4, money(totals.otherFen));
    roomGrid->setFooter(5, money(totals.totalFen));
}

void TFormBillReport::ActionMonthExecute()
{
    BillFilter = CurrentMonthFilter();
    BillFilterWords = CurrentMonthWords();
    LoadOperatingReport();
}

void TFormBillReport::ActionSearchExecute()
{
    // Only an accepted search, result 1, replaces the filter; a cancelled one leaves the current
    // report unchanged.
    if (billSearch->exec() != 1)
        return;
    BillFilter = billSearch->BillFilter;
    BillFilterWords = billSearch->BillFilterWords;
    LoadOperatingReport();
}

void TFormBillReport::ActionToExcelExecute()
{
    // The open flag of the grid on screen is passed along with it.
    if (byRecord())
        ExportGridToExcel(*billGrid, reportTitle, billOpen);
    else
        ExportGridToExcel(*roomGrid, reportTitle, roomOpen);
}

void TFormBillReport::ActionPrintExecute()
{
    ReportData printData;
    printData.variables.insert(u"Filter"_s, BillFilterWords);
    printData.variables.insert(u"PrintTime"_s, Clock::now());
    QString error;
    OperatingTotals totals;
    if (byRecord()) {
        // In record mode the printout reads all of the filter's bills and its totals again, rather
        // than using the rows held by the grid.
        if (!billOpen)
            return;
        QList<QVariantMap> rows;
        const std::optional<OperatingTotals> billTotals = LoadOperatingTotals(BillFilter, &error);
        if (!billTotals || !LoadOperatingBills(BillFilter, &rows, &error)) {
            messages().information(openFailed);
            return;
        }
        totals = *billTotals;
        printData.lists.insert(u"Bill"_s, rows);
    } else {
        if (!roomOpen)
            return;
        // In room mode the printout uses the rows already in the grid model and recomputes their
        // totals.
        const QList<QVariantMap>& rows = roomGrid->model()->rows();
        totals = RoomLineTotals(rows);
        printData.lists.insert(u"Room"_s, rows);
    }
    printData.variables.insert(u"Count"_s, totals.count);
    // As text: a double would lose the fen of a large sum.
    printData.variables.insert(u"RoomCostSum"_s, money(totals.roomFen));
    printData.variables.insert(u"OtherCostSum"_s, money(totals.otherFen));
    printData.variables.insert(u"TotalCostSum"_s, money(totals.totalFen));
    // Each mode has its own template; the paper size is left at its default.
    PreviewTemplate(byRecord() ? u"RunReport.html"_s : u"RunReport2.html"_s, printData, PaperSize{}, reportTitle);
}

void TFormBillReport::BillDoubleClicked()
{
    if (!billOpen)
        return;
    const QVariantMap* row = billGrid->currentRow();
    // Nothing opens when there is no current row or when that row has no BillIndex.
    if (!row || row->value(u"BillIndex"_s).isNull())
        return;
    billForm->Mode = u"修改"_s;
    billForm->RecordIndex = row->value(u"BillIndex"_s).toInt();
    billForm->exec();
    // Only an edit that reports a change marks this report Changed and reloads it.
    if (billForm->Changed) {
        Changed = true;
        LoadOperatingReport();
    }
}

} // namespace gw
