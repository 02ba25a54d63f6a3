/*
 * Builds the filter for the receivable list or the payable list from customer, optional day range,
 * reason, salesman and remark. Each fresh showing reloads the three lists empty and sets the range
 * to the finance date's month. Confirm turns the entered values into SQL text through GetPayFilter
 * and stores it in GetFilter or PayFilter, by Kind, before closing with result 1.
 */
#include "GetPayForm3.h"

#include "ComboHelpers.h"
#include "Parameters.h"
#include "Receivables.h"
#include "SearchFilters.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

constexpr int ExpenseKinds = 0;
constexpr int IncomeKinds = 1;
constexpr int Customers = 4;
constexpr int Salesmen = 5;

// Every text box, including the remark box below, is capped at SearchTextMaxLength before its text
// reaches the filter.
QComboBox* textList(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(SearchTextMaxLength);
    return combo;
}

// Starts disabled. The range check box enables both pickers together.
QDateEdit* dayPicker(QWidget* parent, const QString& name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    picker->setEnabled(false);
    return picker;
}

// A list the operator may pick from or type into; it starts empty.
void fillEmpty(QComboBox* combo, int type)
{
    combo->clear();
    LoadComboFromList(
        combo, [type](QStringList* values, QString* error) { return LoadParameters(type, values, error); },
        false);
    // Without these lines the first loaded entry would be selected and would filter by default;
    // index -1 and empty text leave the field unset.
    combo->setCurrentIndex(-1);
    combo->setEditText({});
}

} // namespace

TFormGetPay3::TFormGetPay3(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormGetPay3"_s);
    setWindowTitle(u"应收应付记录筛选"_s);
    customerCombo = textList(this, u"ComboBox1"_s);
    dateRangeCheck = new QCheckBox(u"时间范围"_s, this);
    dateRangeCheck->setObjectName(u"CheckBox1"_s);
    firstDayPicker = dayPicker(this, u"DateTimePicker1"_s);
    lastDayPicker = dayPicker(this, u"DateTimePicker2"_s);
    reasonCombo = textList(this, u"ComboBox2"_s);
    manCombo = textList(this, u"ComboBox3"_s);
    remarkEdit = new QLineEdit(this);
    remarkEdit->setObjectName(u"Edit1"_s);
    remarkEdit->setMaxLength(SearchTextMaxLength);
    confirmButton = new QPushButton(u"确定"_s, this);
    confirmButton->setObjectName(u"BitBtn1"_s);
    cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);

    auto* days = new QHBoxLayout;
    days->addWidget(firstDayPicker);
    days->addWidget(lastDayPicker);
    auto* form = new QFormLayout;
    form->addRow(u"客户名称"_s, customerCombo);
    form->addRow(dateRangeCheck, days);
    form->addRow(u"收支种类"_s, reasonCombo);
    form->addRow(u"业 务 员"_s, manCombo);
    form->addRow(u"备注信息"_s, remarkEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(dateRangeCheck, &QCheckBox::toggled, this, [this](bool on) {
        firstDayPicker->setEnabled(on);
        lastDayPicker->setEnabled(on);
    });
    connect(confirmButton, &QPushButton::clicked, this, &TFormGetPay3::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGetPay3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return; // brought back from minimized: the texts typed stay
    fillEmpty(customerCombo, Customers);
    fillEmpty(reasonCombo, Kind == QString::fromUtf16(PayableKind) ? ExpenseKinds : IncomeKinds);
    fillEmpty(manCombo, Salesmen);
    // The finance date's month; the range box and the remark keep what they had.
    const QDate day = Finance.financeDate();
    // Day 1 up to the month's last day. In a 30-day month, for example, the range runs from day 1
    // to day 30.
    firstDayPicker->setDate(QDate(day.year(), day.month(), 1));
    lastDayPicker->setDate(QDate(day.year(), day.month(), day.daysInMonth()));
    customerCombo->setFocus();
}

// Here the lists are editable, so currentText gives whatever was typed or picked, even if it is
// not in the list.
GetPayFilterInput TFormGetPay3::entered() const
{
    return {customerCombo->currentText(),
            dateRangeCheck->isChecked(),
            firstDayPicker->date(),
            lastDayPicker->date(),
            reasonCombo->currentText(),
            manCombo->currentText(),
            remarkEdit->text()};
}

void TFormGetPay3::ConfirmExecute()
{
    const SqlText filter = GetPayFilter(entered());
    // Only the receivable kind writes GetFilter; any other Kind writes PayFilter. The other kind's
    // filter keeps its value.
    if (Kind == QString::fromUtf16(ReceivableKind))
        GetFilter = filter;
    else
        PayFilter = filter;
    done(1);
}

} // namespace gw
