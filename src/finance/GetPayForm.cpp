/*
 * Entry dialog for one income or expense money record, in new or edit mode. Before showing it, the
 * caller sets Mode and Kind, and either RecordIndex or the one-shot FixedAccount and Preset
 * values. showEvent then picks the banner, fills every pick list, and either proposes a new serial
 * with the presets or loads the stored record. Each one-shot value is cleared once used, so the
 * next showing starts without it. The default date comes from Finance.financeDate(), and done
 * clears LinkedGetPay on every close.
 */
#include "GetPayForm.h"

#include "Accounts.h"
#include "Amounts.h"
#include "Clock.h"
#include "ComboHelpers.h"
#include "Globals.h"
#include "Messages.h"
#include "MoneyRecords.h"
#include "Parameters.h"
#include "SavableText.h"
#include "Serials.h"
#include "Settings.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The parameter lists the window offers.
constexpr int ExpenseKinds = 0;
constexpr int IncomeKinds = 1;
constexpr int Categories = 2;
constexpr int Tokens = 3;
constexpr int Customers = 4;
constexpr int Salesmen = 5;

// One parameter list, read by the rules, into a combo.
void loadParameterCombo(QComboBox* combo, int type)
{
    // Fills the combo with the values LoadParameters returns for that type number.
    LoadComboFromList(combo, [type](QStringList* values, QString* error) { return LoadParameters(type, values, error); },
                      false);
}

// NoInsert keeps text typed into an editable combo out of its item list. Only the customer and
// salesman lists are made editable, so only they accept free text.
QComboBox* pickList(QWidget* parent, const QString& name, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// A pick list has a choice when the chosen item's text is not empty.
QString chosen(const QComboBox* combo)
{
    // An index of -1 yields an empty string, whatever text the combo may show.
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

} // namespace

// Builds the widgets and layout and wires the buttons. No list is filled and no field is set until
// showEvent.
TFormGetPay::TFormGetPay(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormGetPay"_s);
    setWindowTitle(u"FormGetPay"_s);
    bannerLabel = new QLabel(this);
    bannerLabel->setObjectName(u"Image1"_s);
    bannerLabel->setAlignment(Qt::AlignCenter);
    serialEdit = new QLineEdit(this);
    serialEdit->setObjectName(u"Edit4"_s);
    datePicker = new QDateEdit(this);
    datePicker->setObjectName(u"DateTimePicker1"_s);
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(u"yyyy-MM-dd"_s);
    accountCombo = pickList(this, u"ComboBox1"_s, false);
    customerCombo = pickList(this, u"ComboBox5"_s, true);
    saveCustomerButton = new QPushButton(u"保存客户"_s, this);
    saveCustomerButton->setObjectName(u"Button1"_s);
    reasonCombo = pickList(this, u"ComboBox2"_s, false);
    amountEdit = new QLineEdit(this);
    amountEdit->setObjectName(u"Edit2"_s);
    categoryCombo = pickList(this, u"ComboBox3"_s, false);
    tokenCombo = pickList(this, u"ComboBox4"_s, false);
    manCombo = pickList(this, u"ComboBox6"_s, true);
    remarkEdit = new QLineEdit(this);
    remarkEdit->setObjectName(u"Edit3"_s);
    confirmButton = new QPushButton(u"确定"_s, this);
    confirmButton->setObjectName(u"BitBtn1"_s);
    cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);
    deleteButton = new QPushButton(u"删除"_s, this);
    deleteButton->setObjectName(u"BitBtn3"_s);
    continueButton = new QPushButton(u"保存单据\n继续新增"_s, this);
    continueButton->setObjectName(u"BitBtn4"_s);
    printButton = new QPushButton(u"打印"_s, this);
    printButton->setObjectName(u"PrintButton"_s);

    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(customerCombo, 1);
    customerRow->addWidget(saveCustomerButton);
    auto* form = new QFormLayout;
    form->addRow(u"单据编号"_s, serialEdit);
    form->addRow(u"录入时间"_s, datePicker);
    form->addRow(u"帐户名称"_s, accountCombo);
    form->addRow(u"客户名称"_s, customerRow);
    form->addRow(u"收支种类"_s, reasonCombo);
    form->addRow(u"金额"_s, amountEdit);
    form->addRow(u"款项类别"_s, categoryCombo);
    form->addRow(u"凭证"_s, tokenCombo);
    form->addRow(u"业务员"_s, manCombo);
    form->addRow(u"备注"_s, remarkEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addStretch();
    // The delete and the save-and-continue buttons share one place: only one is
    // ever shown.
    buttons->addWidget(deleteButton);
    buttons->addWidget(continueButton);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bannerLabel);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(confirmButton, &QPushButton::clicked, this, &TFormGetPay::ConfirmExecute);
    connect(continueButton, &QPushButton::clicked, this, &TFormGetPay::ContinueExecute);
    connect(deleteButton, &QPushButton::clicked, this, &TFormGetPay::DeleteExecute);
    connect(saveCustomerButton, &QPushButton::clicked, this, &TFormGetPay::SaveCustomerExecute);
    connect(printButton, &QPushButton::clicked, this, &TFormGetPay::ActionPrintExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field presses nothing: "保存客户" came first and took it.
    SetEnterButton(this, nullptr);
}

// LinkedGetPay is cleared after every close, whether accepted, rejected or queued, so the next
// record opened does not inherit it.
void TFormGetPay::done(int result)
{
    QDialog::done(result);
    LinkedGetPay = 0;
}

// Closes with result 2, so exec() returns a value distinct from QDialog::Accepted and
// QDialog::Rejected.
void TFormGetPay::closeQueued()
{
    // Queued: exec() has not entered its loop yet while the window is being shown.
    QMetaObject::invokeMethod(
        this, [this] { done(2); }, Qt::QueuedConnection);
}

void TFormGetPay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show that only restores the window keeps the entries as they are.
    if (IsRestoredShow(event))
        return;
    // A new entry is a new attempt, even with the input of one that failed.
    failedInput.reset();
    failedAttempt.clear();
    const bool adding = Mode == u"新增"_s;
    const bool income = Kind == QString::fromUtf16(IncomeKind);
    // A new income shows NewGet.bmp and an edited expense shows EditPay.bmp. Any Kind other than
    // the income kind counts as a payment here.
    const QString picture =
        adding ? (income ? u"NewGet"_s : u"NewPay"_s) : (income ? u"EditGet"_s : u"EditPay"_s);
    bannerLabel->setPixmap(QPixmap(globals().AppDir + u"Res/"_s + picture + u".bmp"_s));
    fillLists();
    if (adding)
        showNew();
    else
        showRecord();
    serialEdit->setFocus();
}

void TFormGetPay::fillLists()
{
    accountCombo->clear();
    // A fixed account is offered alone in a disabled combo and then cleared, so the next showing
    // lists all the book's accounts again.
    if (!FixedAccount.isEmpty()) {
        accountCombo->setEnabled(false);
        accountCombo->addItem(FixedAccount);
        accountCombo->setCurrentIndex(0);
        FixedAccount.clear();
    } else {
        accountCombo->setEnabled(true);
        LoadComboFromList(
            accountCombo,
            [](QStringList* names, QString* error) { return ListAccountNames(globals().AccountBookFilter, names, error); },
            false);
    }
    // Only the expense Kind gets the expense kinds; any other Kind gets the income kinds.
    const std::pair<QComboBox*, int> lists[] = {
        {reasonCombo, Kind == QString::fromUtf16(ExpenseKind) ? ExpenseKinds : IncomeKinds},
        {categoryCombo, Categories},
        {tokenCombo, Tokens},
        {manCombo, Salesmen}};
    for (const auto& [combo, type] : lists) {
        combo->clear();
        loadParameterCombo(combo, type);
    }
    reloadCustomers();
}

void TFormGetPay::reloadCustomers()
{
    customerCombo->clear();
    loadParameterCombo(customerCombo, Customers);
}

// Account, reason, category and token pass through chosen, so a list with nothing selected gives
// an empty text. Customer and salesman give whatever was typed.
MoneyRecordInput TFormGetPay::entered() const
{
    return {serialEdit->text(),      chosen(accountCombo), customerCombo->currentText(), datePicker->date(),
            chosen(reasonCombo),     amountEdit->text(),   chosen(categoryCombo),        chosen(tokenCombo),
            manCombo->currentText(), remarkEdit->text()};
}

void TFormGetPay::showNew()
{
    // Proposes the next serial for this Kind on the finance date; a failure leaves the field empty
    // and shows a message.
    proposeSerial();
    customerCombo->setEditText(PresetUser);
    datePicker->setDate(Finance.financeDate());
    amountEdit->setText(PresetAmount);
    SelectComboText(reasonCombo, PresetReason);
    SelectComboText(manCombo, PresetMan);
    remarkEdit->setText(PresetRemark);
    confirmButton->show();
    deleteButton->hide();
    printButton->hide();
    // Save-and-continue shows only when the BatchEntry setting equals the on option; delete and
    // print stay hidden for a new record.
    continueButton->setVisible(readSetting(Setting::BatchEntry) == QString::fromUtf16(option::BatchEntryOn));
    // Presets are one-shot: cleared here so the next new entry starts blank.
    PresetUser.clear();
    PresetAmount.clear();
    PresetReason.clear();
    PresetMan.clear();
    PresetRemark.clear();
}

// Loads the record at RecordIndex. A failed read and a missing record show different messages, and
// both close the window once exec() runs.
void TFormGetPay::showRecord()
{
    std::optional<MoneyRecordView> record;
    QString error;
    if (!LoadMoneyRecord(RecordIndex, &record, &error)) {
        messages().information(WriteFailureText(error, u"帐款读入失败"_s));
        closeQueued();
        return;
    }
    if (!record) {
        messages().information(u"找不到要修改的记录"_s);
        closeQueued();
        return;
    }
    // Held for this edit until done clears it.
    LinkedGetPay = record->linkedGetPay;
    serialEdit->setText(record->input.serial);
    // A record of an account outside the chosen book keeps its own account
    // instead of moving to the first one listed.
    if (accountCombo->findText(record->accountName) < 0)
        accountCombo->addItem(record->accountName);
    SelectComboText(accountCombo, record->accountName);
    customerCombo->setEditText(record->input.user);
    datePicker->setDate(record->input.day);
    amountEdit->setText(record->amountText);
    SelectComboText(reasonCombo, record->reason);
    manCombo->setEditText(record->input.man);
    SelectComboText(categoryCombo, record->input.category);
    SelectComboText(tokenCombo, record->input.token);
    remarkEdit->setText(record->input.remark);
    // A transfer leg can be viewed, deleted or printed here, but it cannot be saved.
    confirmButton->setVisible(!record->isTransferLeg);
    deleteButton->show();
    printButton->show();
    continueButton->hide();
}

// Asks for the next serial of this Kind on the finance date, and remembers both in proposedDay and
// proposedSerial. On failure, the serial field is emptied, a message is shown and false is
// returned.
bool TFormGetPay::proposeSerial()
{
    QString error;
    proposedDay = Finance.financeDate();
    const std::optional<QString> serial = MakeMoneySerial(Kind, proposedDay, &error);
    proposedSerial = serial.value_or(QString());
    serialEdit->setText(proposedSerial);
    if (!serial)
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
    return serial.has_value();
}

} // namespace gw
