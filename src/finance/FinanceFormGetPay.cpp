// The finance window's page "应收应付": the receivables above, the payables
// below, each with its own display, filter and record window.
#include "FinanceForm.h"

#include "GetPayForm2.h"
#include "GetPayForm3.h"
#include "GetPayListHalf.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

// The two record windows are created once and shared by both halves, so receivables and payables
// edit through the same dialogs.
void TFormFinance::buildGetPayPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet3"_s);
    FormGetPay2 = new TFormGetPay2(this);
    FormGetPay3 = new TFormGetPay3(this);
    FormGetPay2->Finance = hooks();
    FormGetPay3->Finance = hooks();
    // Each half gets its own list of widget object names, in the same order for both, with the
    // receivables using the lower numbers.
    receivableHalf =
        new GetPayListHalf(QString::fromUtf16(ReceivableKind),
                           {u"Image9"_s, u"ActionFindGet"_s, u"ActionPrintGet"_s, u"SpeedButton5"_s,
                            u"SpeedButton6"_s, u"SpeedButton7"_s, u"ActionGetToExcel"_s, u"RadioButton1"_s,
                            u"RadioButton2"_s, u"RadioButton3"_s, u"DBGridEh3"_s},
                           page);
    payableHalf =
        new GetPayListHalf(QString::fromUtf16(PayableKind),
                           {u"Image10"_s, u"ActionFindPay"_s, u"ActionPrintPay"_s, u"SpeedButton8"_s,
                            u"SpeedButton9"_s, u"SpeedButton10"_s, u"ActionPayToExcel"_s, u"RadioButton4"_s,
                            u"RadioButton5"_s, u"RadioButton6"_s, u"DBGridEh4"_s},
                           page);
    // Both halves get the same hooks, so an entry made from either one reads the hub's date and
    // refreshes the whole hub.
    for (GetPayListHalf* half : {receivableHalf, payableHalf}) {
        half->Finance = hooks();
        half->FormGetPay2 = FormGetPay2;
        half->FormGetPay3 = FormGetPay3;
    }
    // The vertical splitter puts the receivables above the payables and lets the operator trade
    // height between them.
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->addWidget(receivableHalf);
    splitter->addWidget(payableHalf);
    auto* column = new QVBoxLayout(page);
    column->addWidget(splitter);
    pages->addTab(page, u"应收应付"_s);
}

// Any value other than 0, 1 or 2 reloads nothing.
void TFormFinance::LoadGetPayLists(int which)
{
    if (which == 0 || which == 2)
        receivableHalf->Load();
    if (which == 1 || which == 2)
        payableHalf->Load();
}

} // namespace gw
