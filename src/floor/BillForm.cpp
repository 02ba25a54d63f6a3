/*
 * Edits one stored bill, chosen by RecordIndex, together with its consumption lines. Each fresh
 * show loads the bill's fields and then its lines. The line buttons open the shared cost dialog or
 * delete a line. After any line change the grid is reloaded, other consumption and the total are
 * recomputed, and those two amounts are written back to the bill. The confirm button checks the
 * four amount boxes and saves every edited field in one write. Changed is cleared on each load and
 * set after any write, so the caller can tell whether to refresh.
 */
#include "BillForm.h"

#include "AmountLimit.h"
#include "Amounts.h"
#include "BillRecords.h"
#include "BillingRule.h"
#include "CostEntries.h"
#include "CostForm.h"
#include "DataGrid.h"
#include "DateTimePickers.h"
#include "GridSelection.h"
#include "Messages.h"
#include "PrintPreview.h"
#include "RoomStates.h"
#include "SavableText.h"
#include "Ticket.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Turns a box's text into a number for arithmetic. Text that TextToAmount rejects counts as 0, so
// a half-typed charge does not stop the totals from being recomputed.
double shownAmount(const QLineEdit* box)
{
    try {
        return TextToAmount(box->text());
    } catch (const AmountConversionError&) {
        return 0;
    }
}

} // namespace

TFormBill::TFormBill(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormBill"_s);
    setWindowTitle(u"FormBill"_s);
    // With the close button and system menu removed from the title bar, the window's own buttons
    // are the visible way to end the dialog.
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint & ~Qt::WindowCloseButtonHint);
    // One cost dialog is made here and reused for every add and edit; its Mode and indexes are set
    // before each exec.
    costForm = new TFormCost(this);

    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    ComboBox1 = new QComboBox(this);
    // The item order matters: FormShow selects index 0 for a timed bill and index 1 for any other
    // type.
    ComboBox1->addItems({QString::fromUtf16(room::Timed), QString::fromUtf16(room::PerUse)});
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    BeginPickers = new DateTimePickers(this);
    EndPickers = new DateTimePickers(this);
    Edit5 = new QLineEdit(this);
    Edit6 = new QLineEdit(this);
    // Other consumption is the sum of the bill's lines. LoadBillCosts writes it, so the operator
    // cannot type it.
    Edit6->setReadOnly(true);
    Edit7 = new QLineEdit(this);
    Edit8 = new QLineEdit(this);
    for (QLineEdit* amount : {Edit4, Edit5, Edit6, Edit7})
        amount->setAlignment(Qt::AlignRight);

    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(Edit4, 1);
    priceRow->addWidget(new QLabel(u"元/小时"_s, this));
    auto* left = new QFormLayout;
    left->addRow(u"帐单编号："_s, Edit1);
    left->addRow(u"房间名称："_s, Edit2);
    left->addRow(u"房间类型："_s, ComboBox1);
    left->addRow(u"房主名称："_s, Edit3);
    left->addRow(u"房租单价："_s, priceRow);
    auto* right = new QFormLayout;
    right->addRow(u"开始时间："_s, BeginPickers);
    right->addRow(u"结束时间："_s, EndPickers);
    // Stays hidden until FormShow loads a timed bill whose unit is not an hour.
    billingUnitLabel = new QLabel(this);
    billingUnitLabel->setObjectName(u"LabelBillUnit"_s);
    billingUnitLabel->hide();
    auto* chargeRow = new QHBoxLayout;
    chargeRow->addWidget(Edit5, 1);
    chargeRow->addWidget(billingUnitLabel);
    right->addRow(u"房租金额："_s, chargeRow);
    right->addRow(u"其他消费："_s, Edit6);
    right->addRow(u"金额合计："_s, Edit7);
    auto* header = new QHBoxLayout;
    header->addLayout(left);
    header->addSpacing(16);
    header->addLayout(right);
    auto* remarkRow = new QFormLayout;
    remarkRow->addRow(u"备注信息："_s, Edit8);

    // The column keys must match the map keys LoadBillCosts builds, and CostIndex is the key the
    // edit and delete actions read from the selected row.
    DBGridEh2 = new DataGrid({{u"CostIndex"_s, u"记录编号"_s, 90},
                              {u"CostReason"_s, u"消费项目"_s, 100},
                              {u"CostMoney"_s, u"消费金额"_s, 100, GridColumn::Format::Amount},
                              {u"CostRemark"_s, u"备注信息"_s, 210}},
                             this);
    auto* lineButtons = new QVBoxLayout;
    // The table's order is the order of the buttons, which puts 新增 first.
    const std::pair<const char16_t*, void (TFormBill::*)()> lineActions[] = {
        {u"新增", &TFormBill::NewLineExecute},
        {u"修改", &TFormBill::EditLineExecute},
        {u"删除", &TFormBill::DeleteLineExecute},
        {u"小票打印", &TFormBill::ReprintExecute},
    };
    for (const auto& [caption, action] : lineActions) {
        auto* button = new QPushButton(QString::fromUtf16(caption), this);
        connect(button, &QPushButton::clicked, this, action);
        lineButtons->addWidget(button);
    }
    lineButtons->addStretch();
    auto* lines = new QHBoxLayout;
    lines->addWidget(DBGridEh2, 1);
    lines->addLayout(lineButtons);

    auto* yes = new QPushButton(u"确定"_s, this);
    auto* cancel = new QPushButton(u"取消"_s, this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(yes);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(remarkRow);
    layout->addWidget(new QLabel(u"消费项目："_s, this));
    layout->addLayout(lines, 1);
    layout->addLayout(bottom);
    resize(720, 520);

    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, &TFormBill::EditLineExecute);
    connect(yes, &QPushButton::clicked, this, &TFormBill::ActionYesExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field must not reach "新增", the first line button made.
    SetEnterButton(this, nullptr);
}

void TFormBill::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show that IsRestoredShow reports leaves the fields alone, so text the operator already
    // typed is not overwritten by a reload.
    if (IsRestoredShow(event))
        return;
    FormShow();
}

void TFormBill::FormShow()
{
    Changed = false;
    std::optional<BillRecord> bill;
    QString error;
    // If the load fails, the fields keep their earlier contents and the lines are not loaded. If
    // the bill is not found, the fields are left as they are but the lines still load.
    if (!LoadBill(RecordIndex, &bill, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    if (bill) {
        Edit1->setText(bill->serial);
        Edit2->setText(bill->roomName);
        ComboBox1->setCurrentIndex(bill->roomType == room::Timed ? 0 : 1);
        Edit3->setText(bill->roomUser);
        Edit4->setText(AmountToText(bill->roomPrice));
        BeginPickers->setValue(bill->begin);
        EndPickers->setValue(bill->end);
        Edit5->setText(AmountToText(bill->roomCost));
        Edit6->setText(AmountToText(bill->otherCost));
        Edit7->setText(AmountToText(bill->totalCost));
        Edit8->setText(bill->remark);
        // The unit comes from the bill, not from the options: a bill charged by
        // the half hour stays one when the rink goes back to hours.
        const bool byUnit = bill->roomType == room::Timed && bill->unitMinutes != 60;
        billingUnitLabel->setText(byUnit ? u"计费单位："_s + UnitText(bill->unitMinutes) : QString());
        billingUnitLabel->setVisible(byUnit);
    }
    LoadBillCosts();
}

void TFormBill::LoadBillCosts()
{
    QList<CostRecord> lines;
    QString error;
    if (!LoadBillCostLines(RecordIndex, &lines, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    QList<QVariantMap> rows;
    for (const CostRecord& c : lines)
        rows.append({{u"CostIndex"_s, c.index},
                     {u"CostReason"_s, c.reason},
                     {u"CostMoney"_s, c.money},
                     {u"CostRemark"_s, c.remark}});
    DBGridEh2->setRows(rows);
    // The sum comes from the database, not from the grid rows. If it fails, the grid is already
    // refreshed but the two amount boxes keep their old values.
    const std::optional<double> total = BillLinesTotal(RecordIndex, &error);
    if (!total) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    Edit6->setText(AmountToText(*total));
    // The total is the room charge as currently shown plus the new sum, even if that charge is
    // unsaved. For example, 120 plus 35.5 shows 155.5.
    Edit7->setText(AmountToText(shownAmount(Edit5) + shownAmount(Edit6)));
}

void TFormBill::storeAmounts()
{
    QString error;
    // Writes the box values, not values recomputed from the database. Only Failed is reported, so
    // NotFound passes silently.
    if (StoreBillAmounts(RecordIndex, shownAmount(Edit6), shownAmount(Edit7), &error) == WriteOutcome::Failed)
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
}

void TFormBill::ActionYesExecute()
{
    // Every box is checked as numeric before any is read, so the first malformed box takes the
    // focus. ReadEnteredAmount can still refuse a numeric text with its own message.
    for (QLineEdit* box : {Edit4, Edit5, Edit6, Edit7}) {
        if (!IsNumericText(box->text())) {
            messages().information(u"金额格式有误，请重新输入"_s);
            box->setFocus();
            return;
        }
    }
    BillRecord bill;
    // The order must match the box loop below: price, room charge, other consumption, total.
    double* const amounts[] = {&bill.roomPrice, &bill.roomCost, &bill.otherCost, &bill.totalCost};
    int next = 0;
    for (QLineEdit* box : {Edit4, Edit5, Edit6, Edit7}) {
        const EnteredAmount entered = ReadEnteredAmount(box->text());
        if (!entered.accepted()) {
            messages().information(entered.refusal);
            box->setFocus();
            return;
        }
        *amounts[next++] = entered.amount;
    }
    bill.serial = Edit1->text();
    bill.roomName = Edit2->text();
    // The room type is stored as the combo's text, which FormShow compares against room::Timed.
    bill.roomType = ComboBox1->currentText();
    bill.roomUser = Edit3->text();
    bill.begin = BeginPickers->value();
    bill.end = EndPickers->value();
    bill.remark = Edit8->text();
    QString error;
    const WriteOutcome outcome = SaveBill(RecordIndex, bill, &error);
    if (outcome == WriteOutcome::Failed) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // When the bill is no longer stored, no message is shown, yet the dialog still closes as
    // accepted with Changed set.
    if (outcome == WriteOutcome::Done)
        messages().information(u"帐单修改成功"_s);
    Changed = true;
    accept();
}

void TFormBill::NewLineExecute()
{
    costForm->Mode = u"新增"_s;
    costForm->PresetRoom = Edit2->text();
    costForm->PresetBill = RecordIndex;
    if (costForm->exec() != QDialog::Accepted)
        return;
    // The lines are reloaded first so that Edit6 and Edit7 hold the new sums that storeAmounts
    // then writes.
    LoadBillCosts();
    Changed = true;
    storeAmounts();
}

void TFormBill::EditLineExecute()
{
    const std::optional<int> key = keyToEdit(*DBGridEh2, u"CostIndex"_s);
    // With no key from the grid, nothing opens.
    if (!key)
        return;
    costForm->Mode = u"修改"_s;
    costForm->RecordIndex = *key;
    if (costForm->exec() != QDialog::Accepted)
        return;
    Changed = true;
    LoadBillCosts();
    storeAmounts();
}

void TFormBill::DeleteLineExecute()
{
    const std::optional<int> costIndex = keyToDelete(*DBGridEh2, u"CostIndex"_s);
    if (!costIndex)
        return;
    if (!messages().question(u"删除警告"_s, u"确实要删除该记录吗？"_s))
        return;
    QString error;
    if (DeleteCost(*costIndex, &error) == WriteOutcome::Failed) {
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
    Changed = true;
    LoadBillCosts();
    storeAmounts();
}

void TFormBill::ReprintExecute()
{
    ReportData ticket;
    QString error;
    if (!LoadTicketData(RecordIndex, &ticket, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    // Reprints the bill's ticket from its stored data; nothing in this dialog is saved first.
    PreviewTemplate(QString::fromUtf16(TicketTemplate), ticket, TicketPaper, u"小票打印"_s);
}

} // namespace gw
