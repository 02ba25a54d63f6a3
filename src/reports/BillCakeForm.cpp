/*
 * Adds a content combo to the chart window's choices row, and a change of choice triggers Redraw.
 * loadPoints maps the combo's text to an IncomeKind and fills the points from LoadIncomePoints
 * under BillFilter. On failure it shows a message for that kind and returns false.
 */
#include "BillCakeForm.h"

#include "Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormBillCake::TFormBillCake(QWidget* parent) : ChartWindow(u"BillCake.bmp"_s, parent)
{
    setObjectName(u"FormBillCake"_s);
    setWindowTitle(u"FormBillCake"_s);
    contentChoice = new QComboBox(this);
    contentChoice->setObjectName(u"ComboBox2"_s);
    contentChoice->addItems({u"房租收入"_s, u"物品消费"_s, u"经营收入"_s});
    choices()->addWidget(new QLabel(u"分析内容："_s, this));
    choices()->addWidget(contentChoice);
    choices()->addSpacing(12);
    // Every change of content redraws at once; BillFilter is read only when the points are loaded.
    connect(contentChoice, &QComboBox::currentIndexChanged, this, &TFormBillCake::Redraw);
}

bool TFormBillCake::loadPoints(QList<ChartPoint>* points)
{
    // The kind is derived from the visible text, so these item texts must match what
    // IncomeKindFromText accepts.
    const IncomeKind kind = IncomeKindFromText(contentChoice->currentText());
    QString error;
    // The detailed error text is not shown; only the kind's own failure message is.
    if (LoadIncomePoints(kind, BillFilter, points, &error))
        return true;
    messages().information(IncomeFailureMessage(kind));
    return false;
}

} // namespace gw
