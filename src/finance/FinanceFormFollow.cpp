// The finance window following another desk's changes: account tiles, the
// journal, the report list and the receivable lists reload where the
// operator left them.
#include "FinanceForm.h"

#include "GetPayListHalf.h"
#include "GridPlace.h"
#include "Messages.h"
#include "MoneyGrid.h"

#include <QTableView>

using namespace Qt::StringLiterals;

namespace gw {

void TFormFinance::FollowOtherDesks()
{
    if (!TileShown || !isVisible())
        return;
    // Nobody asked for this reload: a failure waits for the next one rather
    // than stopping the operator with a box.
    QuietMessages quiet;
    const QString moneyKey = u"MoneyIndex"_s;
    const QString getPayKey = u"GetPayIndex"_s;
    const GridPlace journalPlace = GridPlace::of(*journalGrid, moneyKey);
    const GridPlace reportPlace = GridPlace::of(*reportGrid, moneyKey);
    const GridPlace receivablePlace = GridPlace::of(*receivableHalf->grid, getPayKey);
    const GridPlace payablePlace = GridPlace::of(*payableHalf->grid, getPayKey);

    // The tiles stay on the page the operator turned to.
    RefreshAccountTiles();
    LoadJournal();
    journalPlace.restore(*journalGrid);
    if (reportOpen) {
        LoadReportList();
        reportPlace.restore(*reportGrid);
    }
    LoadGetPayLists(2);
    receivablePlace.restore(*receivableHalf->grid);
    payablePlace.restore(*payableHalf->grid);
}

} // namespace gw
