/*
 * Builds the bill search dialog and turns its choices into bill conditions plus the same
 * conditions in words. Each quick button and "确定" goes through closeWith, which stores BillFilter
 * and BillFilterWords and only then ends the dialog with 1. "取消" ends it with 2 and leaves both as
 * they were. A fresh showing clears the text fields, unticks the date box and resets the room
 * type, while the pickers keep their dates.
 */
#include "BillSearchForm.h"

#include "Globals.h"
#include "ReportLists.h"
#include "SearchFilters.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Gives each picker an object name, a calendar popup and a year-month-day display.
QDateEdit* datePicker(const QString& name, const QDate& day, QWidget* parent)
{
    auto* picker = new QDateEdit(day, parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    return picker;
}

} // namespace

TFormBillSearch::TFormBillSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormBillSearch"_s);
    setWindowTitle(u"帐单搜索"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* quick = new QGroupBox(u"快速搜索"_s, this);
    auto* quickRow = new QHBoxLayout(quick);
    // Each entry pairs a caption with the action it runs, and the loop below makes and connects
    // one button per entry.
    const std::pair<QString, void (TFormBillSearch::*)()> quickButtons[] = {
        {u"当天记录"_s, &TFormBillSearch::ActionTodayExecute},
        {u"当月记录"_s, &TFormBillSearch::ActionMonthExecute},
        {u"当年记录"_s, &TFormBillSearch::ActionYearExecute},
        {u"所有记录"_s, &TFormBillSearch::ActionAllExecute}};
    for (const auto& [caption, action] : quickButtons) {
        auto* button = new QPushButton(caption, quick);
        quickRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    }

    auto* combined = new QGroupBox(u"组合搜索"_s, this);
    Edit1 = new QLineEdit(combined);
    Edit1->setObjectName(u"Edit1"_s);
    CheckBox1 = new QCheckBox(u"选择帐单时间段"_s, combined);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    // The pickers keep what the operator last chose, from the start-up month on.
    DateTimePicker1 = datePicker(u"DateTimePicker1"_s, globals().MonthStart, combined);
    DateTimePicker2 = datePicker(u"DateTimePicker2"_s, globals().MonthEnd, combined);
    Edit2 = new QLineEdit(combined);
    Edit2->setObjectName(u"Edit2"_s);
    Edit3 = new QLineEdit(combined);
    Edit3->setObjectName(u"Edit3"_s);
    ComboBox1 = new QComboBox(combined);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({u"所有房间"_s, u"计时房间"_s, u"计次房间"_s});
    Edit4 = new QLineEdit(combined);
    Edit4->setObjectName(u"Edit4"_s);
    // All four text fields share the same length cap, so no search text is longer than
    // SearchTextMaxLength.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->setMaxLength(SearchTextMaxLength);
    auto* form = new QFormLayout(combined);
    form->addRow(u"帐单编号："_s, Edit1);
    form->addRow(CheckBox1);
    form->addRow(u"开始日期："_s, DateTimePicker1);
    form->addRow(u"结束日期："_s, DateTimePicker2);
    form->addRow(u"房间名称："_s, Edit2);
    form->addRow(u"房主名称："_s, Edit3);
    form->addRow(u"房间类型："_s, ComboBox1);
    form->addRow(u"帐单备注："_s, Edit4);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* yes = buttons->addButton(u"确定"_s, QDialogButtonBox::ActionRole);
    yes->setObjectName(u"ActionYes"_s);
    yes->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"ActionCancel"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quick);
    layout->addWidget(combined);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    // The pickers can be used only while the date box is ticked.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool ticked) {
        DateTimePicker1->setEnabled(ticked);
        DateTimePicker2->setEnabled(ticked);
    });
    connect(yes, &QPushButton::clicked, this, &TFormBillSearch::ActionYesExecute);
    // A result of 2 rather than 1 tells the caller that BillFilter was not replaced.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TFormBillSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restored show keeps what the operator had entered, and only other showings start over.
    if (IsRestoredShow(event))
        return;
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->clear();
    CheckBox1->setChecked(false);
    // setChecked(false) emits toggled only when the box was ticked, so the pickers are disabled
    // here directly.
    DateTimePicker1->setEnabled(false);
    DateTimePicker2->setEnabled(false);
    ComboBox1->setCurrentIndex(0);
    Edit1->setFocus();
}

// Both values are stored before done(1), so a caller reading them after the dialog returns 1 sees
// the new conditions.
void TFormBillSearch::closeWith(const SqlText& filter, const QString& words)
{
    BillFilter = filter;
    BillFilterWords = words;
    done(1);
}

void TFormBillSearch::ActionTodayExecute()
{
    closeWith(TodayFilter(), TodayWords());
}

void TFormBillSearch::ActionMonthExecute()
{
    closeWith(CurrentMonthFilter(), CurrentMonthWords());
}

void TFormBillSearch::ActionYearExecute()
{
    closeWith(CurrentYearFilter(), CurrentYearWords());
}

void TFormBillSearch::ActionAllExecute()
{
    // An empty SqlText adds no conditions, so every bill passes.
    closeWith({}, u"所有记录"_s);
}

void TFormBillSearch::ActionYesExecute()
{
    BillSearch search;
    search.serial = Edit1->text();
    search.byDates = CheckBox1->isChecked();
    search.firstDay = DateTimePicker1->date();
    search.lastDay = DateTimePicker2->date();
    search.roomName = Edit2->text();
    search.roomUser = Edit3->text();
    const QString kind = ComboBox1->currentText();
    // The kind is chosen by the caption, so these texts must match the items added to ComboBox1.
    // Any other text counts as all rooms.
    search.kind = kind == u"计时房间"_s   ? RoomKindChoice::Timed
                  : kind == u"计次房间"_s ? RoomKindChoice::PerUse
                                          : RoomKindChoice::All;
    search.remark = Edit4->text();
    // The filter and the words come from the same BillSearch, so a printout describes exactly the
    // query that ran.
    closeWith(BillSearchFilter(search), BillSearchWords(search));
}

} // namespace gw
