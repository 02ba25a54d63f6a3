/*
 * Builds the summary range dialog. One check box enables a multi-select account list; another
 * enables two day pickers that start on the first and last day of the current month. Confirming
 * checks the days with SummaryPeriodError only when the date range is on. Each opening, as opposed
 * to a restore, reloads the account list from the current book filter, while the check boxes and
 * dates keep their values.
 */
#include "AccountChoseForm.h"

#include "Accounts.h"
#include "Clock.h"
#include "Globals.h"
#include "Messages.h"
#include "MonthSummary.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Pickers start disabled and afterwards follow the date range box through the toggled connections
// made in the constructor.
QDateEdit* dayPicker(QWidget* parent, const QString& objectName, const QDate& day)
{
    auto* picker = new QDateEdit(day, parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    picker->setEnabled(false);
    return picker;
}

} // namespace

TFormAccountChose::TFormAccountChose(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAccountChose"_s);
    setWindowTitle(u"统计范围选择"_s);
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    accountRangeBox = new QCheckBox(u"帐户范围"_s, this);
    accountRangeBox->setObjectName(u"CheckBox1"_s);
    accountList = new QListWidget(this);
    accountList->setObjectName(u"ListBox1"_s);
    accountList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    accountList->setEnabled(false);
    dateRangeBox = new QCheckBox(u"日期范围"_s, this);
    dateRangeBox->setObjectName(u"CheckBox2"_s);
    firstDayPicker = dayPicker(this, u"DateTimePicker1"_s, first);
    // The last day of the current month is the first of the next month less one day; for example,
    // the first of May less a day gives 30 April.
    lastDayPicker = dayPicker(this, u"DateTimePicker2"_s, first.addMonths(1).addDays(-1));
    confirmButton = new QPushButton(u"确定"_s, this);
    cancelButton = new QPushButton(u"取消"_s, this);

    auto* days = new QGridLayout;
    days->addWidget(dateRangeBox, 0, 0, 1, 2);
    days->addWidget(new QLabel(u"从"_s, this), 1, 0);
    days->addWidget(firstDayPicker, 1, 1);
    days->addWidget(new QLabel(u"至"_s, this), 2, 0);
    days->addWidget(lastDayPicker, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(accountRangeBox);
    layout->addWidget(accountList);
    layout->addLayout(days);
    layout->addLayout(buttons);

    // Connected to toggled rather than clicked, so checking a box from code also enables or
    // disables the controls it governs.
    connect(accountRangeBox, &QCheckBox::toggled, accountList, &QWidget::setEnabled);
    connect(dateRangeBox, &QCheckBox::toggled, firstDayPicker, &QWidget::setEnabled);
    connect(dateRangeBox, &QCheckBox::toggled, lastDayPicker, &QWidget::setEnabled);
    connect(confirmButton, &QPushButton::clicked, this, &TFormAccountChose::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAccountChose::ConfirmExecute()
{
    if (dateRangeBox->isChecked()) {
        // A non-empty text is the reason the period is refused; an empty one lets the dialog
        // accept.
        const QString refused = SummaryPeriodError(firstDayPicker->date(), lastDayPicker->date());
        if (!refused.isEmpty()) {
            messages().information(refused);
            // Focus goes back to the first picker and the dialog stays open so the operator can
            // correct the range.
            firstDayPicker->setFocus();
            return;
        }
    }
    accept();
}

void TFormAccountChose::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    // The list is cleared before reading, so after a read failure it stays empty instead of
    // showing the previous accounts.
    accountList->clear();
    QStringList names;
    QString error;
    if (!ListAccountNames(globals().AccountBookFilter, &names, &error)) {
        messages().information(WriteFailureText(error, u"帐户读入失败"_s));
        return;
    }
    accountList->addItems(names);
}

} // namespace gw
