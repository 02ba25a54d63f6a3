/*
 * Lists the audit log for a day range, optionally narrowed to one action and a search text, in a
 * grid with a row count in its footer. Every filter change, Enter in the search field and the 查询
 * button reload the list through LoadLog. The exception is while showEvent resets the filters
 * under the filling flag. Double-clicking a row shows its details in a message, and 导出Excel
 * exports the grid along with whether the last load succeeded.
 */
#include "AuditForm.h"

#include "AuditSearch.h"
#include "Clock.h"
#include "DataGrid.h"
#include "GridExport.h"
#include "Messages.h"
#include "QueryRowSource.h"
#include "SavableText.h"
#include "SearchFilters.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Always the first combo item, so index 0 means no action filter.
constexpr char16_t AllActions[] = u"全部操作";

QDateEdit* dayPicker(const QString& objectName, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    return picker;
}

} // namespace

TFormAudit::TFormAudit(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAudit"_s);
    setWindowTitle(u"操作日志"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    firstDayPicker = dayPicker(u"DateTimePicker1"_s, this);
    lastDayPicker = dayPicker(u"DateTimePicker2"_s, this);
    actionCombo = new QComboBox(this);
    actionCombo->setObjectName(u"ComboBox1"_s);
    actionCombo->setMinimumContentsLength(8);
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(u"Edit1"_s);
    searchEdit->setMaxLength(SearchTextMaxLength);
    searchEdit->setPlaceholderText(u"用户、对象或内容"_s);
    auto* search = new QPushButton(u"查询"_s, this);
    search->setObjectName(u"SpeedButton1"_s);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"日期："_s, this));
    filters->addWidget(firstDayPicker);
    filters->addWidget(new QLabel(u"至"_s, this));
    filters->addWidget(lastDayPicker);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"操作："_s, this));
    filters->addWidget(actionCombo);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"查找："_s, this));
    filters->addWidget(searchEdit, 1);
    filters->addWidget(search);

    using F = GridColumn::Format;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    logGrid = new DataGrid({{u"AuditTime"_s, u"时间"_s, 140, F::Text},
                            {u"AuditUser"_s, u"用户"_s, 80, F::Text},
                            {u"AuditAction"_s, u"操作"_s, 90, F::Text},
                            {u"AuditObject"_s, u"对象"_s, 170, F::Text, left},
                            {u"AuditBefore"_s, u"修改前"_s, 230, F::Text, left},
                            {u"AuditAfter"_s, u"修改后"_s, 230, F::Text, left}},
                           this);
    logGrid->setObjectName(u"DBGridEh1"_s);
    // The last column takes any spare width.
    logGrid->view()->horizontalHeader()->setStretchLastSection(true);

    auto* toExcel = new QPushButton(u"导出Excel"_s, this);
    toExcel->setObjectName(u"ActionToExcel"_s);
    auto* close = new QPushButton(u"退出"_s, this);
    close->setObjectName(u"ActionCancel"_s);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(toExcel);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(logGrid, 1);
    layout->addLayout(bottom);
    resize(1010, 560);

    // The filling guard stops the pickers, the clearing and the combo refill from each starting a
    // reload while showEvent sets them up.
    const auto reload = [this] {
        if (!filling)
            LoadLog();
    };
    connect(firstDayPicker, &QDateEdit::dateChanged, this, reload);
    connect(lastDayPicker, &QDateEdit::dateChanged, this, reload);
    connect(actionCombo, &QComboBox::currentIndexChanged, this, reload);
    // Typing alone does not reload; Enter or the 查询 button does.
    connect(searchEdit, &QLineEdit::returnPressed, this, reload);
    connect(search, &QPushButton::clicked, this, reload);
    connect(logGrid, &DataGrid::rowDoubleClicked, this, &TFormAudit::ShowRowExecute);
    connect(toExcel, &QPushButton::clicked, this, &TFormAudit::ActionToExcelExecute);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAudit::showEvent(QShowEvent* event)
{
    // A restored show keeps the filters and rows as they were.
    if (IsRestoredShow(event)) {
        QDialog::showEvent(event);
        return;
    }
    // Both pickers start at today. With filling set, the resets and the combo refill trigger no
    // reloads, and the single LoadLog below reads them all.
    filling = true;
    const QDate today = Clock::today();
    firstDayPicker->setDate(today);
    lastDayPicker->setDate(today);
    searchEdit->clear();
    fillActions();
    filling = false;
    LoadLog();
    QDialog::showEvent(event);
}

void TFormAudit::fillActions()
{
    // Clearing fires currentIndexChanged, and showEvent's filling flag keeps that from reloading.
    actionCombo->clear();
    actionCombo->addItem(QString::fromUtf16(AllActions));
    QStringList actions;
    QString error;
    // On failure the combo keeps only the all-actions item, so the log can still be listed without
    // an action filter.
    if (!LoadAuditActions(&actions, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    actionCombo->addItems(actions);
}

bool TFormAudit::LoadLog()
{
    AuditSearch search;
    search.firstDay = firstDayPicker->date();
    search.lastDay = lastDayPicker->date();
    // Index 0 is the all-actions item and leaves search.action unset.
    if (actionCombo->currentIndex() > 0)
        search.action = actionCombo->currentText();
    search.text = searchEdit->text();
    QString error;
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(AuditListQuery(search), &error);
    // logOpen remembers whether this load succeeded and is handed to the export.
    logOpen = source != nullptr;
    // Footers are cleared before either branch, so no old count survives a failed load.
    logGrid->clearFooters();
    if (!logOpen) {
        // A failed open empties the grid instead of keeping the previous rows.
        logGrid->setRows({});
        messages().information(u"数据库打开失败"_s);
        return false;
    }
    // The footer counts the rows, so all of them are read; a day's log is short.
    logGrid->setRowSource(std::move(source));
    logGrid->model()->fetchAll();
    // For 37 rows, the footer in column 0 reads 共37条.
    logGrid->setFooter(0, u"共%1条"_s.arg(logGrid->model()->rowCount()));
    return true;
}

void TFormAudit::ShowRowExecute()
{
    // Nothing happens when no row is current.
    if (const QVariantMap* row = logGrid->currentRow())
        messages().information(AuditRowDetails(row->value(u"AuditTime"_s).toString(), row->value(u"AuditUser"_s).toString(),
                                               row->value(u"AuditAction"_s).toString(),
                                               row->value(u"AuditObject"_s).toString(),
                                               row->value(u"AuditBefore"_s).toString(),
                                               row->value(u"AuditAfter"_s).toString()));
}

void TFormAudit::ActionToExcelExecute()
{
    ExportGridToExcel(*logGrid, u"操作日志"_s, logOpen);
}

} // namespace gw
