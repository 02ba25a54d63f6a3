/*
 * Shows the receivables or payables of one customer so the user can pick one for a money record to
 * pay. Customer and Kind are set before showing. Each fresh showing resets ChosenIndex, reads the
 * rows and fills the grid with footers holding the totals. Confirm or a double-click stores the
 * row's GetPayIndex and closes with result 1, so ChosenIndex stays 0 after a cancel.
 */
#include "GetPayForm4.h"

#include "DataGrid.h"
#include "Messages.h"
#include "Receivables.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormGetPay4::TFormGetPay4(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormGetPay4"_s);
    setWindowTitle(u"应收应付记录对应"_s);
    promptLabel = new QLabel(this);
    promptLabel->setObjectName(u"Label1"_s);
    // These columns are replaced by the ones for Kind on each showing.
    grid = new DataGrid(GetPayListColumns(QString::fromUtf16(ReceivableKind), GetPayDisplay::Records), this);
    grid->setObjectName(u"DBGridEh1"_s);
    confirmButton = new QPushButton(u"确定"_s, this);
    confirmButton->setObjectName(u"BitBtn1"_s);
    cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(640, 320);

    connect(confirmButton, &QPushButton::clicked, this, &TFormGetPay4::ConfirmExecute);
    connect(grid, &DataGrid::rowDoubleClicked, this, &TFormGetPay4::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGetPay4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return; // brought back from minimized: the row chosen stays chosen
    ChosenIndex = 0;
    const bool payable = Kind == QString::fromUtf16(PayableKind);
    promptLabel->setText(payable ? u"提示：是否更新该客户的应付记录，如果是，请先选择一条应付记录"_s
                                 : u"提示：是否更新该客户的应收记录，如果是，请先选择一条应收记录"_s);
    QString error;
    QList<QVariantMap> rows;
    // After a failed read the grid is still filled, showing whatever rows were read and their
    // totals.
    if (!ReadGetPayRows(GetPayChoicesSql(Customer, Kind), &rows, &error))
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
    const GetPayTotals totals = SumGetPayRows(rows);
    grid->setColumnsAndRows(GetPayListColumns(Kind, GetPayDisplay::Records), rows);
    grid->setFooter(0, u"合计"_s);
    // Totals are kept in fen and shown in yuan with two decimals; 12345 fen, for example, shows as
    // "123.45".
    grid->setFooter(2, QString::number(double(totals.sumFen) / 100, 'f', 2));
    grid->setFooter(3, QString::number(double(totals.paidFen) / 100, 'f', 2));
    grid->setFooter(4, QString::number(double(totals.owedFen) / 100, 'f', 2));
}

void TFormGetPay4::ConfirmExecute()
{
    const QVariantMap* row = grid->currentRow();
    // Rows without a GetPayIndex cannot be chosen, and the window stays open.
    if (!row || row->value(u"GetPayIndex"_s).isNull()) {
        messages().information(u"请先选中一条记录"_s);
        return;
    }
    ChosenIndex = row->value(u"GetPayIndex"_s).toInt();
    done(1);
}

} // namespace gw
