// The report window's lists and actions.
#include "ReportForm.h"

#include "BillForm.h"
#include "BillSearchForm.h"
#include "Clock.h"
#include "DataGrid.h"
#include "DateText.h"
#include "GridExport.h"
#include "Messages.h"
#include "PrintPreview.h"
#include "QueryRowSource.h"
#include "ReportLists.h"
#include "RoomForm.h"
#include "RoomSearchForm.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The one message shown whenever a list or the totals cannot be opened; the error text filled by
// the query is not shown.
const QString openFailed = u"数据库打开失败"_s;

// The key of the grid's current row, when it has one.
std::optional<int> currentKey(const DataGrid& grid, const QString& keyColumn)
{
    // No current row and a null key both give nothing, so a double-click on an empty grid or on a
    // row without a key opens no window.
    const QVariantMap* row = grid.currentRow();
    if (!row || row->value(keyColumn).isNull())
        return std::nullopt;
    return row->value(keyColumn).toInt();
}

} // namespace

void TFormReport::LoadRoomList()
{
    QString error;
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(
        RoomListSql(RoomFilter, ComboBox1->currentText(), ComboBox2->currentText()), &error);
    // roomOpen gates double-click, export and print; a failed open also empties the grid so no
    // stale rows stay on screen.
    roomOpen = source != nullptr;
    if (!source) {
        DBGridEh1->setRows({});
        messages().information(openFailed);
        return;
    }
    DBGridEh1->setRowSource(std::move(source));
    // A rink has a few hundred rooms at most: the list is read whole for its count.
    DBGridEh1->model()->fetchAll();
    const int count = DBGridEh1->model()->rowCount();
    // An empty list leaves the footer as it was.
    if (count > 0)
        DBGridEh1->setFooter(0, QString::number(count) + u" 记录"_s);
}

void TFormReport::LoadBillList()
{
    QString error;
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(
        BillListSql(BillFilter, ComboBox3->currentText(), ComboBox4->currentText()), &error);
    // The totals query runs only when the rows opened; if either fails, billOpen stays false and
    // the grid is emptied, so rows are shown only together with their totals.
    const std::optional<BillTotals> totals = source ? LoadBillTotals(BillFilter, &error) : std::nullopt;
    billOpen = totals.has_value();
    if (!billOpen) {
        DBGridEh2->setRows({});
        messages().information(openFailed);
        return;
    }
    // The rows come as the grid scrolls; the footers from the totals query.
    DBGridEh2->setRowSource(std::move(source));
    // The count footer is written only when positive, but footer 5 is always rewritten, so an
    // empty result shows FenTotalText of zero while footer 0 keeps its old text.
    if (totals->count > 0)
        DBGridEh2->setFooter(0, QString::number(totals->count) + u" 记录"_s);
    DBGridEh2->setFooter(5, FenTotalText(totals->totalFen));
}

void TFormReport::ActionFindRoomExecute()
{
    // A result of 1 is QDialog::Accepted; any other result keeps the old filter, words and list.
    if (roomSearch->exec() != 1)
        return;
    RoomFilter = roomSearch->RoomFilter;
    RoomFilterWords = roomSearch->RoomFilterWords;
    LoadRoomList();
}

void TFormReport::ActionFindBillExecute()
{
    if (billSearch->exec() != 1)
        return;
    BillFilter = billSearch->BillFilter;
    BillFilterWords = billSearch->BillFilterWords;
    LoadBillList();
}

void TFormReport::RoomDoubleClicked()
{
    if (!roomOpen)
        return;
    const std::optional<int> room = currentKey(*DBGridEh1, u"RoomIndex"_s);
    if (!room)
        return;
    roomForm->RecordIndex = *room;
    // The list reloads when the room window is accepted or reports a change even when cancelled;
    // Changed marks the report window for whoever opened it.
    if (roomForm->exec() == QDialog::Accepted || roomForm->Changed) {
        Changed = true;
        LoadRoomList();
    }
}

void TFormReport::BillDoubleClicked()
{
    if (!billOpen)
        return;
    const std::optional<int> bill = currentKey(*DBGridEh2, u"BillIndex"_s);
    if (!bill)
        return;
    // Mode and RecordIndex are set before exec runs, and RecordIndex is the BillIndex of the
    // double-clicked row.
    billForm->Mode = u"修改"_s;
    billForm->RecordIndex = *bill;
    billForm->exec();
    // Bills do not show on the dashboard: the report window's own Changed stays.
    if (billForm->Changed)
        LoadBillList();
}

void TFormReport::ActionRoomBookExecute()
{
    if (showBookState)
        showBookState();
}

void TFormReport::ActionRoomAnalysisExecute()
{
    if (showRoomCake)
        showRoomCake();
}

void TFormReport::ActionRunExecute()
{
    // Short-circuit: an unset callback does nothing, and the list reloads only when the callback
    // returns true.
    if (showBillReport && showBillReport())
        LoadBillList();
}

void TFormReport::ActionBillAnalysisExecute()
{
    // The current filter goes along, so the analysis covers the same bills as the list.
    if (showBillCake)
        showBillCake(BillFilter);
}

void TFormReport::ActionRoomToExcelExecute()
{
    ExportGridToExcel(*DBGridEh1, u"房间列表"_s, roomOpen);
}

void TFormReport::ActionBillToExcelExecute()
{
    ExportGridToExcel(*DBGridEh2, u"帐单列表"_s, billOpen);
}

void TFormReport::ActionRoomPrintExecute()
{
    if (!roomOpen)
        return;
    // LoadRoomList already fetched every row, so model rows are the whole list; the filter line
    // joins the search words and the state combo's text.
    RecordTableModel* model = DBGridEh1->model();
    ReportData printed;
    printed.lists.insert(u"Room"_s, model->rows());
    printed.variables.insert(u"Filter"_s, RoomFilterWords + u"；"_s + ComboBox1->currentText());
    printed.variables.insert(u"RoomCount"_s, model->rowCount());
    printed.variables.insert(u"PrintTime"_s, Clock::now());
    PreviewTemplate(u"RoomList.html"_s, printed, PaperSize{}, u"房间列表"_s);
}

void TFormReport::ActionBillPrintExecute()
{
    if (!billOpen)
        return;
    RecordTableModel* model = DBGridEh2->model();
    // Bill rows arrive as the grid scrolls, so every row is fetched before printing; the totals
    // are queried again, so the printed count and total come from the database now rather than
    // from the footers.
    model->fetchAll();
    QString error;
    const std::optional<BillTotals> totals = LoadBillTotals(BillFilter, &error);
    if (!totals) {
        messages().information(openFailed);
        return;
    }
    ReportData printed;
    printed.lists.insert(u"Bill"_s, model->rows());
    printed.variables.insert(u"Filter"_s, BillFilterWords);
    printed.variables.insert(u"BillCount"_s, totals->count);
    printed.variables.insert(u"BillTotal"_s, FenTotalText(totals->totalFen));
    printed.variables.insert(u"PrintTime"_s, Clock::now());
    // The default PaperSize is used; a missing or broken template is reported by PreviewTemplate,
    // and this method ignores its result.
    PreviewTemplate(u"BillReport.html"_s, printed, PaperSize{}, u"帐单列表"_s);
}

} // namespace gw
