/*
 * Runs the window that enters or edits one receivable or payable and lists the money records that
 * pay it. Each fresh showing sets captions, picture and lists by Kind and Mode, then either blanks
 * the fields and marks RecordIndex unsaved or loads the record, and ShowLinkedMoney reads its
 * totals and payments. Confirm saves through SaveGetPay and closes with result 1. Adding a first
 * payment saves a new record early, and done removes that record and its payments on any other
 * result. Changed tells the caller whether anything was written.
 */
#include "GetPayForm2.h"

#include "Amounts.h"
#include "ComboHelpers.h"
#include "DataGrid.h"
#include "Globals.h"
#include "Messages.h"
#include "MoneyRecords.h"
#include "Parameters.h"
#include "Receivables.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Parameter list types handed to LoadParameters; the reason list uses one or the other depending
// on whether Kind is the payable kind.
constexpr int ExpenseKinds = 0;
constexpr int IncomeKinds = 1;
constexpr int Customers = 4;
constexpr int Salesmen = 5;

// Clears first, so a reload on each showing or after saving a customer replaces the entries
// instead of adding to them.
void loadParameterCombo(QComboBox* combo, int type)
{
    combo->clear();
    LoadComboFromList(
        combo, [type](QStringList* values, QString* error) { return LoadParameters(type, values, error); },
        false);
}

// NoInsert keeps text typed into an editable list from being added to its entries when Enter is
// pressed.
QComboBox* list(QWidget* parent, const QString& name, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLabel* named(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(name);
    return result;
}

} // namespace

// Builds the form, the three-row totals box, the payments grid and the buttons, and wires them.
// The grid's double-click opens the same edit as the "修改" button.
TFormGetPay2::TFormGetPay2(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormGetPay2"_s);
    setWindowTitle(u"应收应付管理"_s);
    bannerLabel = named({}, u"Image1"_s, this);
    bannerLabel->setAlignment(Qt::AlignCenter);
    datePicker = new QDateEdit(this);
    datePicker->setObjectName(u"DateTimePicker1"_s);
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(u"yyyy-MM-dd"_s);
    customerCombo = list(this, u"ComboBox1"_s, true);
    saveCustomerButton = button(u"保存客户"_s, u"Button1"_s, this);
    amountLabel = named(u"应收金额"_s, u"Label6"_s, this);
    amountEdit = new QLineEdit(this);
    amountEdit->setObjectName(u"Edit2"_s);
    reasonCombo = list(this, u"ComboBox2"_s, false);
    manCombo = list(this, u"ComboBox3"_s, true);
    remarkEdit = new QLineEdit(this);
    remarkEdit->setObjectName(u"Edit3"_s);

    auto* statistics = new QGroupBox(u"统计信息"_s, this);
    dueCaption = named(u"应收："_s, u"Label1"_s, statistics);
    paidCaption = named(u"已收："_s, u"Label8"_s, statistics);
    owedCaption = named(u"未收："_s, u"Label10"_s, statistics);
    dueLabel = named({}, u"Label11"_s, statistics);
    paidLabel = named({}, u"Label12"_s, statistics);
    owedLabel = named({}, u"Label13"_s, statistics);
    auto* figures = new QGridLayout(statistics);
    const std::pair<QLabel*, QLabel*> rows[] = {
        {dueCaption, dueLabel}, {paidCaption, paidLabel}, {owedCaption, owedLabel}};
    // Caption in column 0 and figure in column 1; the stretch on column 1 keeps the figures lined
    // up after the captions.
    for (int row = 0; row < 3; ++row) {
        figures->addWidget(rows[row].first, row, 0);
        figures->addWidget(rows[row].second, row, 1);
    }
    figures->setColumnStretch(1, 1);

    auto* vouchers = new QGroupBox(u"财务单据"_s, this);
    addMoneyButton = button(u"新增"_s, u"Button2"_s, vouchers);
    editMoneyButton = button(u"修改"_s, u"Button3"_s, vouchers);
    deleteMoneyButton = button(u"删除"_s, u"Button4"_s, vouchers);
    moneyGrid = new DataGrid(LinkedMoneyColumns(), vouchers);
    moneyGrid->setObjectName(u"DBGridEh1"_s);
    auto* voucherButtons = new QHBoxLayout;
    voucherButtons->addWidget(addMoneyButton);
    voucherButtons->addWidget(editMoneyButton);
    voucherButtons->addWidget(deleteMoneyButton);
    voucherButtons->addStretch(1);
    auto* voucherColumn = new QVBoxLayout(vouchers);
    voucherColumn->addLayout(voucherButtons);
    voucherColumn->addWidget(moneyGrid, 1);

    confirmButton = button(u"确定"_s, u"ActionYes"_s, this);
    cancelButton = button(u"取消"_s, u"ActionCancel"_s, this);

    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(customerCombo, 1);
    customerRow->addWidget(saveCustomerButton);
    auto* form = new QFormLayout;
    form->addRow(u"录入时间"_s, datePicker);
    form->addRow(u"客户名称"_s, customerRow);
    form->addRow(amountLabel, amountEdit);
    form->addRow(u"收支种类"_s, reasonCombo);
    form->addRow(u"业 务 员"_s, manCombo);
    form->addRow(u"备注信息"_s, remarkEdit);
    auto* upper = new QHBoxLayout;
    upper->addLayout(form, 3);
    upper->addWidget(statistics, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bannerLabel);
    layout->addLayout(upper);
    layout->addWidget(vouchers, 1);
    layout->addLayout(buttons);
    resize(560, 520);

    connect(saveCustomerButton, &QPushButton::clicked, this, &TFormGetPay2::SaveCustomerExecute);
    connect(addMoneyButton, &QPushButton::clicked, this, &TFormGetPay2::AddMoneyExecute);
    connect(editMoneyButton, &QPushButton::clicked, this, &TFormGetPay2::EditMoneyExecute);
    connect(moneyGrid, &DataGrid::rowDoubleClicked, this, &TFormGetPay2::EditMoneyExecute);
    connect(deleteMoneyButton, &QPushButton::clicked, this, &TFormGetPay2::DeleteMoneyExecute);
    connect(confirmButton, &QPushButton::clicked, this, &TFormGetPay2::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // As in the money record window, Enter presses no button: not "保存客户",
    // and not "确定" half way through typing the record.
    SetEnterButton(this, nullptr);
}

// Maps the receivable kind to the money record kind its payments use: the payable kind gives
// ExpenseKind, and any other Kind gives IncomeKind.
QString TFormGetPay2::moneyKind() const
{
    return Kind == QString::fromUtf16(PayableKind) ? QString::fromUtf16(ExpenseKind)
                                                   : QString::fromUtf16(IncomeKind);
}

void TFormGetPay2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Brought back from minimized: the same showing goes on, with what was
    // typed and the record saved for its payments, which a cancel must find.
    if (IsRestoredShow(event))
        return;
    // Reset on every fresh showing, so Changed reports only what this showing wrote.
    Changed = false;
    const bool adding = Mode == u"新增"_s;
    const bool payable = Kind == QString::fromUtf16(PayableKind);
    // For example, adding a payable gives "NewPay2", loaded from AppDir + "Res/NewPay2.bmp";
    // editing a receivable gives "EditGet2".
    const QString picture = (adding ? u"New"_s : u"Edit"_s) + (payable ? u"Pay2"_s : u"Get2"_s);
    bannerLabel->setPixmap(QPixmap(globals().AppDir + u"Res/"_s + picture + u".bmp"_s));
    dueCaption->setText(payable ? u"应付："_s : u"应收："_s);
    paidCaption->setText(payable ? u"已付："_s : u"已收："_s);
    owedCaption->setText(payable ? u"未付："_s : u"未收："_s);
    amountLabel->setText(payable ? u"应付金额"_s : u"应收金额"_s);
    fillLists();
    if (adding) {
        datePicker->setDate(Finance.financeDate());
        customerCombo->setEditText({});
        amountEdit->setText(u"0"_s);
        remarkEdit->clear();
        manCombo->setEditText({});
        // Marks the record as not yet saved. AddMoneyExecute checks this mark to save before the
        // first payment, and done checks it to decide whether anything has to be discarded.
        RecordIndex = UnsavedGetPay;
    } else {
        showRecord();
    }
    // Runs for both modes. For a new record it fills the payments grid for the unsaved index.
    ShowLinkedMoney();
    datePicker->setFocus();
}

void TFormGetPay2::fillLists()
{
    loadParameterCombo(customerCombo, Customers);
    loadParameterCombo(reasonCombo, Kind == QString::fromUtf16(PayableKind) ? ExpenseKinds : IncomeKinds);
    loadParameterCombo(manCombo, Salesmen);
}

void TFormGetPay2::showRecord()
{
    // A failed read leaves the fields as they were. A read that succeeds but finds no record
    // closes the window.
    std::optional<GetPayRecord> record;
    QString error;
    if (!LoadGetPay(RecordIndex, &record, &error)) {
        messages().information(WriteFailureText(error, u"记录读入失败"_s));
        return;
    }
    if (!record) {
        messages().information(u"找不到要修改的记录"_s);
        // Queued: exec() has not entered its loop yet while the window is being shown.
        QMetaObject::invokeMethod(
            this, [this] { done(2); }, Qt::QueuedConnection);
        // Result 2 is not 1, but Mode is "修改" here, so done discards nothing.
        return;
    }
    datePicker->setDate(record->time.date());
    customerCombo->setEditText(record->user);
    amountEdit->setText(AmountToText(record->sum));
    SelectComboText(reasonCombo, record->reason);
    remarkEdit->setText(record->remark);
    manCombo->setEditText(record->man);
}

// Reloads the record each time, so the due, paid and owed figures show what payments added or
// deleted have recounted. The figures change only when the record is found. The grid is set from
// rows even after a failed read.
void TFormGetPay2::ShowLinkedMoney()
{
    std::optional<GetPayRecord> record;
    QString error;
    if (!LoadGetPay(RecordIndex, &record, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    if (record) {
        dueLabel->setText(AmountToText(record->sum));
        paidLabel->setText(AmountToText(record->sum2));
        owedLabel->setText(AmountToText(record->sum3));
    }
    QList<QVariantMap> rows;
    if (!ReadGetPayRows(LinkedMoneySql(RecordIndex), &rows, &error))
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
    moneyGrid->setRows(rows);
}

GetPayInput TFormGetPay2::entered() const
{
    // A non-editable reason list with no selection yields an empty reason rather than any text.
    const QString reason = reasonCombo->currentIndex() >= 0 ? reasonCombo->currentText() : QString();
    return {datePicker->date(), customerCombo->currentText(), amountEdit->text(), reason,
            remarkEdit->text(), manCombo->currentText()};
}

// Returns true when the save did not go through, after telling the user why. Amount problems also
// put the cursor back in the amount box. The final return covers a status outside the listed
// cases.
bool TFormGetPay2::refused(const GetPayResult& result)
{
    using Status = GetPayResult::Status;
    switch (result.status) {
    case Status::Saved:
        return false;
    case Status::Failed:
        messages().information(WriteFailureText(result.error, u"SQL命令执行出错"_s));
        return true;
    case Status::AmountNotNumeric:
    case Status::AmountTooPrecise:
    case Status::AmountNoNumber:
        messages().information(GetPayMessage(result));
        amountEdit->setFocus();
        return true;
    case Status::NotFound:
        messages().information(GetPayMessage(result));
        return true;
    }
    return true;
}

void TFormGetPay2::ConfirmExecute()
{
    // In "新增" mode RecordIndex is either the unsaved mark or the record already saved for a
    // payment. Saving with that index lets the saved record be updated instead of added twice.
    const GetPayResult result = SaveGetPay(RecordIndex, Kind, entered());
    if (refused(result))
        return;
    // Keeping the index before done(1) matters because done discards only on results other than 1,
    // so the confirmed record stays.
    RecordIndex = result.index;
    messages().information(Mode == u"新增"_s ? u"记录新增成功"_s : u"记录修改成功"_s);
    Changed = true;
    done(1);
}

void TFormGetPay2::AddMoneyExecute()
{
    if (RecordIndex == UnsavedGetPay) {
        // A payment needs a receivable to point to: the record is saved now,
        // and removed again should the window be cancelled.
        const GetPayResult result = SaveGetPay(UnsavedGetPay, Kind, entered());
        if (refused(result))
            return;
        RecordIndex = result.index;
        ShowLinkedMoney();
    }
    // Without the money window the record may already have been saved above; a later cancel still
    // removes it.
    if (!openMoneyRecord)
        return;
    const LinkedMoneyEntry entry{u"新增"_s,
                                 moneyKind(),
                                 0,
                                 RecordIndex,
                                 customerCombo->currentText(),
                                 reasonCombo->currentIndex() >= 0 ? reasonCombo->currentText() : QString(),
                                 manCombo->currentText()};
    // A snapshot of the grid, so records saved in batch entry count as a change even when the
    // money window reports false.
    const QList<QVariantMap> before = moneyGrid->model()->rows();
    const bool saved = openMoneyRecord(entry);
    // With batch entry the money window saves record after record and is
    // then closed with Cancel: what it paid shows in the list read again.
    ShowLinkedMoney();
    if (saved || moneyGrid->model()->rows() != before)
        Changed = true;
}

void TFormGetPay2::EditMoneyExecute()
{
    const QVariantMap* row = moneyGrid->currentRow();
    // Rows without a MoneyIndex cannot be opened. The edit entry carries only mode, kind and the
    // money record index.
    if (!row || row->value(u"MoneyIndex"_s).isNull() || !openMoneyRecord)
        return;
    LinkedMoneyEntry entry;
    entry.mode = u"修改"_s;
    entry.kind = row->value(u"MoneyKind"_s).toString();
    entry.recordIndex = row->value(u"MoneyIndex"_s).toInt();
    if (openMoneyRecord(entry)) {
        ShowLinkedMoney();
        Changed = true;
    }
}

void TFormGetPay2::DeleteMoneyExecute()
{
    const QVariantMap* row = moneyGrid->currentRow();
    if (!row || row->value(u"MoneyIndex"_s).isNull())
        return;
    const int moneyIndex = row->value(u"MoneyIndex"_s).toInt();
    QString error;
    // Checks first, so a record removed elsewhere is reported before the user is asked to confirm.
    // The delete below can still report NotFound if the record goes in between.
    const std::optional<bool> exists = MoneyRecordExists(moneyIndex, &error);
    if (!exists) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    if (!*exists) {
        messages().information(u"找不到要删除的记录"_s);
        return;
    }
    if (!messages().question(u"删除警告"_s, u"确实要删除该记录吗？"_s))
        return;
    // The delete recounts what the receivable it paid has been paid.
    switch (DeleteMoneyRecord(moneyIndex, &error)) {
    case DeleteMoneyOutcome::Deleted:
        break;
    case DeleteMoneyOutcome::NotFound:
        messages().information(u"找不到要删除的记录"_s);
        return;
    case DeleteMoneyOutcome::Failed:
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
    ShowLinkedMoney();
    // The deleted payment also changes figures that the finance window shows.
    Finance.refreshFinance();
    Changed = true;
}

void TFormGetPay2::SaveCustomerExecute()
{
    // The editable list's current text is the typed name.
    const QString customer = customerCombo->currentText();
    if (customer.isEmpty()) {
        messages().information(u"客户名称不能为空"_s);
        return;
    }
    QString error;
    switch (AddParameter(Customers, customer, &error)) {
    case ParameterOutcome::Done:
        // Reloading clears the edit text, so the typed name is put back afterwards.
        loadParameterCombo(customerCombo, Customers);
        customerCombo->setEditText(customer);
        break;
    // Both outcomes fall through to the success message, as the name is already there.
    case ParameterOutcome::Duplicate:
    case ParameterOutcome::Unchanged:
        break; // already listed: nothing to write
    case ParameterOutcome::Missing:
    case ParameterOutcome::Failed:
        messages().information(WriteFailureText(error, u"读入客户名称失败"_s));
        return;
    }
    messages().information(u"客户名称保存成功"_s);
}

// Any close other than result 1 goes through here, including a cancel or the queued done(2).
void TFormGetPay2::done(int result)
{
    // A new record saved for its first payment but never confirmed goes,
    // and its payments with it.
    if (Mode == u"新增"_s && result != 1 && RecordIndex != UnsavedGetPay) {
        bool moneyDeleted = false;
        QString error;
        if (!DiscardUnconfirmedGetPay(RecordIndex, &moneyDeleted, &error))
            messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        else if (moneyDeleted)
            Finance.refreshFinance();
        // Reset even if the discard failed, so a second done call does not try again.
        RecordIndex = UnsavedGetPay;
    }
    QDialog::done(result);
}

} // namespace gw
