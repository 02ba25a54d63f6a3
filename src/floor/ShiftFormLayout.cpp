// The shift window's widgets and their places; its actions are in ShiftForm.cpp.
#include "ShiftForm.h"

#include "DataGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Every value label is created right-aligned unless told otherwise, vertically centred, and
// selectable with the mouse so its figures can be copied.
QLabel* valueLabel(QWidget* parent, const QString& objectName, Qt::Alignment alignment = Qt::AlignRight)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    // The caller's horizontal alignment is combined with vertical centring, so left-aligned names
    // still sit level with their captions.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // User and desk names are typed texts: "<b>" in one is shown, not obeyed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The money boxes only limit length and alignment; whether their text is a valid amount is decided
// later, when the cash is computed.
QLineEdit* moneyEdit(QWidget* parent, const QString& objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignRight);
    // Input is capped at 14 characters.
    edit->setMaxLength(14);
    return edit;
}

// Returns the same label so it can wrap a valueLabel call in place.
QLabel* bold(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The build functions assign the member widget pointers, so the pages must be built before the
// connects below; connecting earlier would use pointers that are not yet set.
TFormShift::TFormShift(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormShift"_s);
    setWindowTitle(u"交班结算"_s);
    pages = new QTabWidget(this);
    pages->setObjectName(u"PageControl1"_s);
    // The shift page is tab 0, which is the tab Reload selects on each fresh show.
    pages->addTab(buildShiftPage(), u"本班结算"_s);
    pages->addTab(buildListPage(), u"交班记录"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(820, 520);

    connect(confirmButton, &QPushButton::clicked, this, &TFormShift::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(reprintButton, &QPushButton::clicked, this, &TFormShift::ReprintExecute);
    connect(closeGrid, &DataGrid::rowDoubleClicked, this, &TFormShift::ReprintExecute);
    // Only the three money boxes recompute the cash; the remark boxes do not affect it and are not
    // connected.
    for (QLineEdit* edit : {floatEdit, paidInEdit, paidOutEdit})
        connect(edit, &QLineEdit::textChanged, this, &TFormShift::UpdateCash);
    // Each spin box change recomputes as well, so the amount beside every denomination and the
    // difference follow the count.
    for (QSpinBox* box : countBoxes)
        connect(box, &QSpinBox::valueChanged, this, &TFormShift::UpdateCash);
}

// Builds the left column: the shift figures group, then the drawer cash group, with the
// denomination count box beside them and the remark and buttons underneath.
QWidget* TFormShift::buildShiftPage()
{
    auto* page = new QWidget;
    auto* shift = new QGroupBox(u"本班营业"_s, page);
    userLabel = valueLabel(shift, u"UserLabel"_s, Qt::AlignLeft);
    deskLabel = valueLabel(shift, u"DeskLabel"_s, Qt::AlignLeft);
    periodLabel = valueLabel(shift, u"PeriodLabel"_s, Qt::AlignLeft);
    periodLabel->setWordWrap(true);
    billCountLabel = valueLabel(shift, u"BillCountLabel"_s);
    roomIncomeLabel = valueLabel(shift, u"RoomIncomeLabel"_s);
    otherIncomeLabel = valueLabel(shift, u"OtherIncomeLabel"_s);
    // The income total is set in bold so it stands out from the two income parts above it.
    totalIncomeLabel = bold(valueLabel(shift, u"TotalIncomeLabel"_s));
    auto* shiftGrid = new QGridLayout(shift);
    // Caption and widget pairs are laid out in array order, one pair per grid row; reordering this
    // array reorders the rows on screen.
    const std::pair<const char16_t*, QWidget*> shiftRows[] = {
        {u"操作员：", userLabel},          {u"收银台：", deskLabel},
        {u"班次时间：", periodLabel},      {u"结帐单数：", billCountLabel},
        {u"房租收入：", roomIncomeLabel},  {u"其他收入：", otherIncomeLabel},
        {u"收入合计：", totalIncomeLabel},
    };
    // The row counter lives in the loop's init-statement and advances after each widget is placed,
    // so rows run 0, 1, 2 and so on.
    for (int row = 0; const auto& [caption, widget] : shiftRows) {
        shiftGrid->addWidget(new QLabel(QString::fromUtf16(caption), shift), row, 0);
        shiftGrid->addWidget(widget, row++, 1);
    }
    // Only the value column stretches, so captions keep their natural width.
    shiftGrid->setColumnStretch(1, 1);

    auto* cash = new QGroupBox(u"钱箱现金"_s, page);
    floatEdit = moneyEdit(cash, u"FloatEdit"_s);
    floatEdit->setToolTip(u"上班留下的备用金，默认为上次交班时的备用金"_s);
    paidInEdit = moneyEdit(cash, u"PaidInEdit"_s);
    paidOutEdit = moneyEdit(cash, u"PaidOutEdit"_s);
    paidRemarkEdit = new QLineEdit(cash);
    paidRemarkEdit->setObjectName(u"PaidRemarkEdit"_s);
    paidRemarkEdit->setMaxLength(100);
    paidRemarkEdit->setPlaceholderText(u"存取现金的原因"_s);
    // The expected cash is bold, matching the counted and difference labels in the count box.
    expectedLabel = bold(valueLabel(cash, u"ExpectedLabel"_s));
    auto* cashGrid = new QGridLayout(cash);
    const std::pair<const char16_t*, QWidget*> cashRows[] = {
        {u"备用金：", floatEdit},        {u"存入现金：", paidInEdit},    {u"取出现金：", paidOutEdit},
        {u"存取说明：", paidRemarkEdit}, {u"应有现金：", expectedLabel},
    };
    for (int row = 0; const auto& [caption, widget] : cashRows) {
        cashGrid->addWidget(new QLabel(QString::fromUtf16(caption), cash), row, 0);
        cashGrid->addWidget(widget, row++, 1);
    }
    cashGrid->setColumnStretch(1, 1);

    remarkEdit = new QLineEdit(page);
    remarkEdit->setObjectName(u"RemarkEdit"_s);
    remarkEdit->setMaxLength(200);
    confirmButton = new QPushButton(u"确认交班"_s, page);
    confirmButton->setObjectName(u"ConfirmButton"_s);
    cancelButton = new QPushButton(u"退出"_s, page);
    cancelButton->setObjectName(u"CancelButton"_s);

    auto* left = new QVBoxLayout;
    left->addWidget(shift);
    left->addWidget(cash);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    // The count box and the left column get equal stretch, so they share the page width evenly.
    columns->addWidget(buildCountBox(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"备注："_s, page));
    bottom->addWidget(remarkEdit, 1);
    bottom->addWidget(confirmButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    return page;
}

// Row 0 holds the headers. Denomination i is placed on row i + 1, and the two total rows follow
// the last denomination.
QWidget* TFormShift::buildCountBox()
{
    auto* box = new QGroupBox(u"现金清点"_s);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(u"面额"_s, box), 0, 0);
    grid->addWidget(new QLabel(u"张/枚"_s, box), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(u"金额"_s, box), 0, 2, Qt::AlignRight);
    for (int i = 0; i < DenominationCount; ++i) {
        const Denomination& denomination = Denominations[i];
        auto* spin = new QSpinBox(box);
        // The spin box name is "Count" followed by the denomination's column text with its first
        // ten characters dropped.
        spin->setObjectName(u"Count"_s + QString::fromUtf16(denomination.column).mid(10));
        // A count is never negative, and it stops at 99999 pieces.
        spin->setRange(0, 99999);
        spin->setAlignment(Qt::AlignRight);
        countBoxes[size_t(i)] = spin;
        // The amount labels are named by index rather than by column, and each has a minimum width
        // so amounts do not make the grid jump.
        countAmountLabels[size_t(i)] = valueLabel(box, u"CountAmount%1"_s.arg(i));
        countAmountLabels[size_t(i)]->setMinimumWidth(80);
        grid->addWidget(new QLabel(QString::fromUtf16(denomination.caption), box), i + 1, 0);
        grid->addWidget(spin, i + 1, 1);
        grid->addWidget(countAmountLabels[size_t(i)], i + 1, 2);
    }
    countedLabel = bold(valueLabel(box, u"CountedLabel"_s));
    differenceLabel = bold(valueLabel(box, u"DifferenceLabel"_s));
    // last is the first row after the denominations. With 10 denominations they fill rows 1 to 10,
    // so counted sits on row 11, the difference on row 12, and the stretch on row 13.
    const int last = DenominationCount + 1;
    // The caption spans the denomination and count columns, so the total lines up under the amount
    // column.
    grid->addWidget(new QLabel(u"实点现金："_s, box), last, 0, 1, 2);
    grid->addWidget(countedLabel, last, 2);
    grid->addWidget(new QLabel(u"差额："_s, box), last + 1, 0, 1, 2);
    grid->addWidget(differenceLabel, last + 1, 2);
    // The stretch row below the totals keeps the rows packed at the top of the box.
    grid->setRowStretch(last + 2, 1);
    return box;
}

// Each grid column pairs a column of the close list with a caption and a width, plus an optional
// format and alignment. closeGrid is assigned here, before the constructor connects its
// double-click.
QWidget* TFormShift::buildListPage()
{
    auto* page = new QWidget;
    using F = GridColumn::Format;
    closeGrid =
        new DataGrid({{u"ShiftSerial"_s, u"交班编号"_s, 90},
                      {u"ShiftUser"_s, u"操作员"_s, 60},
                      {u"ShiftDesk"_s, u"收银台"_s, 55},
                      {u"ShiftBeginTime"_s, u"班次开始"_s, 110, F::DateTime},
                      {u"ShiftEndTime"_s, u"班次结束"_s, 110, F::DateTime},
                      {u"ShiftBillCount"_s, u"单数"_s, 40, F::Integer},
                      {u"ShiftTotalCost"_s, u"收入合计"_s, 70, F::Money, Qt::AlignRight | Qt::AlignVCenter},
                      // What was typed beside the count, so a shortage made up
                      // by a typed amount shows in the close that typed it.
                      {u"ShiftFloat"_s, u"备用金"_s, 65, F::Money, Qt::AlignRight | Qt::AlignVCenter},
                      {u"ShiftPaidIn"_s, u"存入现金"_s, 65, F::Money, Qt::AlignRight | Qt::AlignVCenter},
                      {u"ShiftPaidOut"_s, u"取出现金"_s, 65, F::Money, Qt::AlignRight | Qt::AlignVCenter},
                      {u"ShiftExpected"_s, u"应有现金"_s, 70, F::Money, Qt::AlignRight | Qt::AlignVCenter},
                      {u"ShiftCounted"_s, u"实点现金"_s, 70, F::Money, Qt::AlignRight | Qt::AlignVCenter},
                      {u"ShiftDifference"_s, u"差额"_s, 65, F::Money, Qt::AlignRight | Qt::AlignVCenter}},
                     page);
    closeGrid->setObjectName(u"DBGridEh1"_s);
    reprintButton = new QPushButton(u"重印交班单"_s, page);
    reprintButton->setObjectName(u"ReprintButton"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reprintButton);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(closeGrid);
    layout->addLayout(buttons);
    return page;
}

} // namespace gw
