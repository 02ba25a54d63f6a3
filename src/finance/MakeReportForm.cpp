/*
 * Collects the criteria for a custom money-record report and turns them into stored filters. The
 * constructor creates every control under a fixed object name and ties each range checkbox to the
 * enabled state of its fields. Each show that is not a restore resets the texts, sets the date
 * range to the current month, unticks and disables both ranges, and reloads the account, kind and
 * parameter lists. Confirm reads the controls through choice() and checks them. On success it
 * stores ReportFilter, AccountFilter and StartDate from BuildReportFilters and accepts; on a
 * refusal it points the user to the failing amount bound.
 */
#include "MakeReportForm.h"

#include "AccountBook.h"
#include "Accounts.h"
#include "Clock.h"
#include "ComboHelpers.h"
#include "Globals.h"
#include "Messages.h"
#include "Parameters.h"
#include "SavableText.h"
#include "SearchFilters.h"
#include "Settings.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

QComboBox* pickList(const QString& name, QWidget* parent, bool editable = false)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    return combo;
}

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QDateEdit* dayPicker(const QString& name, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    return picker;
}

// ExtendedSelection lets several accounts or kinds be picked with Shift or Ctrl.
QListWidget* multiList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// The current item and the selection are reported separately. current stays empty when no item is
// current.
ListChoice listChoice(const QListWidget* list)
{
    ListChoice choice;
    if (const QListWidgetItem* current = list->currentItem())
        choice.current = current->text();
    // Selected items in list order, not in the order they were clicked.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            choice.selected.append(list->item(row)->text());
    }
    return choice;
}

// The all choice is always row 0 and starts current, so a list whose load fails still has a
// current item.
void startWithAll(QListWidget* list)
{
    list->clear();
    list->addItem(QString::fromUtf16(AllChoice));
    list->setCurrentRow(0);
}

} // namespace

TFormMakeReport::TFormMakeReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormMakeReport"_s);
    setWindowTitle(u"FormMakeReport"_s);
    const QString all = QString::fromUtf16(AllChoice);
    directionCombo = pickList(u"ComboBox5"_s, this);
    directionCombo->addItems({all, u"财务收入单"_s, u"财务支出单"_s});
    transferCombo = pickList(u"ComboBox1"_s, this);
    transferCombo->addItems({all, u"除平调单据"_s, u"仅平调单据"_s});
    dateRangeBox = new QCheckBox(u"时间范围"_s, this);
    dateRangeBox->setObjectName(u"CheckBox1"_s);
    firstDayPicker = dayPicker(u"DateTimePicker1"_s, this);
    lastDayPicker = dayPicker(u"DateTimePicker2"_s, this);
    amountRangeBox = new QCheckBox(u"金额范围"_s, this);
    amountRangeBox->setObjectName(u"CheckBox2"_s);
    lowerEdit = lineEdit(u"Edit2"_s, this);
    upperEdit = lineEdit(u"Edit4"_s, this);
    serialEdit = lineEdit(u"Edit5"_s, this);
    serialEdit->setMaxLength(SearchTextMaxLength);
    accountList = multiList(u"ListBox1"_s, this);
    kindList = multiList(u"ListBox2"_s, this);
    // The customer box is editable so a name can be typed. The other pick lists take only their
    // loaded entries.
    customerCombo = pickList(u"ComboBox6"_s, this, true);
    customerCombo->lineEdit()->setMaxLength(SearchTextMaxLength);
    categoryCombo = pickList(u"ComboBox3"_s, this);
    voucherCombo = pickList(u"ComboBox4"_s, this);
    salesmanCombo = pickList(u"ComboBox7"_s, this);
    remarkEdit = lineEdit(u"Edit3"_s, this);
    remarkEdit->setMaxLength(SearchTextMaxLength);
    bookPicture = new QLabel(this);
    bookPicture->setObjectName(u"Image1"_s);
    bookPicture->setFixedSize(89, 89);
    bookPicture->setScaledContents(true);
    confirmButton = new QPushButton(u"确定"_s, this);
    confirmButton->setObjectName(u"BitBtn1"_s);
    cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);

    auto* picks = new QGridLayout;
    int row = 0;
    // Each call puts the label in column 0 and the field in column 1, then moves to the next row,
    // so rows appear in call order.
    const auto addRow = [&](const QString& label, QWidget* field) {
        picks->addWidget(new QLabel(label, this), row, 0);
        picks->addWidget(field, row++, 1);
    };
    addRow(u"单据类型"_s, directionCombo);
    addRow(u"平调单据"_s, transferCombo);
    addRow(u"单据编号"_s, serialEdit);
    addRow(u"客户名称"_s, customerCombo);
    addRow(u"类别"_s, categoryCombo);
    addRow(u"凭证"_s, voucherCombo);
    addRow(u"业务员"_s, salesmanCombo);
    addRow(u"备注"_s, remarkEdit);

    auto* ranges = new QGridLayout;
    ranges->addWidget(dateRangeBox, 0, 0);
    ranges->addWidget(firstDayPicker, 0, 1);
    ranges->addWidget(new QLabel(u"至"_s, this), 0, 2);
    ranges->addWidget(lastDayPicker, 0, 3);
    ranges->addWidget(amountRangeBox, 1, 0);
    ranges->addWidget(lowerEdit, 1, 1);
    ranges->addWidget(new QLabel(u"至"_s, this), 1, 2);
    ranges->addWidget(upperEdit, 1, 3);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(u"帐户名称"_s, this), 0, 0);
    lists->addWidget(new QLabel(u"收支种类"_s, this), 0, 1);
    lists->addWidget(accountList, 1, 0);
    lists->addWidget(kindList, 1, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(picks);
    left->addStretch(1);
    left->addWidget(bookPicture, 0, Qt::AlignHCenter);
    auto* right = new QVBoxLayout;
    right->addLayout(ranges);
    right->addLayout(lists, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    // Ticking a range box enables its two fields, and unticking disables them.
    connect(dateRangeBox, &QCheckBox::toggled, firstDayPicker, &QWidget::setEnabled);
    connect(dateRangeBox, &QCheckBox::toggled, lastDayPicker, &QWidget::setEnabled);
    connect(amountRangeBox, &QCheckBox::toggled, lowerEdit, &QWidget::setEnabled);
    connect(amountRangeBox, &QCheckBox::toggled, upperEdit, &QWidget::setEnabled);
    connect(confirmButton, &QPushButton::clicked, this, &TFormMakeReport::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormMakeReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restored show keeps everything the user had entered.
    if (IsRestoredShow(event))
        return;
    // The picture changes only when the configured book type, "1" when unset, is found. Otherwise
    // the previous picture stays.
    if (const std::optional<AccountBook> book = AccountBookFor(readSetting(Setting::AccountType, u"1"_s)))
        bookPicture->setPixmap(QPixmap(globals().AppDir + book->picture));
    lowerEdit->clear();
    upperEdit->clear();
    remarkEdit->clear();
    serialEdit->clear();
    const QDate today = Clock::today();
    // The range covers the whole current month: the first day, and the first day plus one month
    // minus one day, so a 30-day month ends on day 30.
    const QDate first(today.year(), today.month(), 1);
    firstDayPicker->setDate(first);
    lastDayPicker->setDate(first.addMonths(1).addDays(-1));
    dateRangeBox->setChecked(false);
    amountRangeBox->setChecked(false);
    // setChecked(false) emits no toggle when the box is already unticked, so the fields are
    // disabled directly here.
    for (QWidget* field :
         std::initializer_list<QWidget*>{firstDayPicker, lastDayPicker, lowerEdit, upperEdit})
        field->setEnabled(false);
    loadLists();
    // The direction and transfer choices stay as they were.
    directionCombo->setFocus();
}

void TFormMakeReport::loadLists()
{
    startWithAll(accountList);
    QStringList names;
    QString error;
    // Only accounts passing the global book filter are listed. On failure the list keeps just the
    // all choice.
    if (ListAccountNames(globals().AccountBookFilter, &names, &error))
        accountList->addItems(names);
    else
        messages().information(WriteFailureText(error, u"帐户读入失败"_s));

    // Expense kinds, then income kinds.
    startWithAll(kindList);
    QStringList kinds;
    QStringList incomeKinds;
    // Both loads must succeed for any kinds to be added. The expense list comes first and the
    // income list follows.
    if (LoadParameters(0, &kinds, &error) && LoadParameters(1, &incomeKinds, &error))
        kindList->addItems(kinds + incomeKinds);
    else
        messages().information(WriteFailureText(error, u"收支种类读入失败"_s));

    // Each combo is cleared and refilled from its parameter type: 2 category, 3 voucher, 4
    // customer, 5 salesman.
    const std::pair<QComboBox*, int> picks[] = {
        {categoryCombo, 2}, {voucherCombo, 3}, {customerCombo, 4}, {salesmanCombo, 5}};
    for (const auto& [combo, type] : picks) {
        combo->clear();
        LoadComboFromList(
            combo,
            [type](QStringList* values, QString* problem) { return LoadParameters(type, values, problem); },
            true);
    }
}

ReportChoice TFormMakeReport::choice() const
{
    ReportChoice result;
    result.direction = directionCombo->currentText();
    result.transfers = transferCombo->currentText();
    result.byDates = dateRangeBox->isChecked();
    result.firstDay = firstDayPicker->date();
    result.lastDay = lastDayPicker->date();
    result.byAmounts = amountRangeBox->isChecked();
    result.lowerText = lowerEdit->text();
    result.upperText = upperEdit->text();
    result.serial = serialEdit->text();
    result.accounts = listChoice(accountList);
    result.kinds = listChoice(kindList);
    result.category = categoryCombo->currentText();
    result.voucher = voucherCombo->currentText();
    result.customer = customerCombo->currentText();
    result.salesman = salesmanCombo->currentText();
    result.remark = remarkEdit->text();
    return result;
}

// Every refusal shows the same amount-format message. LowerBound points to the lower edit, and any
// other refusal points to the upper edit.
void TFormMakeReport::ConfirmExecute()
{
    const ReportChoice chosen = choice();
    if (const std::optional<ReportRefusal> refusal = CheckReportChoice(chosen)) {
        messages().information(QString::fromUtf16(AmountFormatMessage));
        QLineEdit* field = *refusal == ReportRefusal::LowerBound ? lowerEdit : upperEdit;
        // A field disabled with "金额范围" unticked could not take the focus.
        field->setEnabled(true);
        field->setFocus();
        return;
    }
    const ReportFilters filters = BuildReportFilters(chosen);
    ReportFilter = filters.reportFilter;
    AccountFilter = filters.accountFilter;
    StartDate = filters.startDate;
    accept();
}

} // namespace gw
