#pragma once

#include "MoneyTotals.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace gw {

// The finance window shows the accounts of the book as tiles, fifteen a page.
inline constexpr int TilesPerPage = 15;

// One account as its tile shows it.
struct AccountTile {
    int index = 0;
    QString name;
    int type = 0;
    Micros balance = 0;     // opening amount plus the records up to the finance date
    qint64 movementFen = 0; // those records alone
    qint64 monthFen = 0;    // the records of the finance date's whole month
};

struct AccountTilePage {
    int accountCount = 0; // every account that passes the filters, not only this page's
    QList<AccountTile> tiles;
};

// The two sort combos: "按编号" "按类型" "按名称", then "按升序" "按降序".
SqlText AccountTileOrder(int sortChoice, int directionChoice);

// The item index kept in the options file; a value that is not a whole number
// of the combo's range gives the default rather than stopping the window.
int SortChoiceFromText(const QString& text, int itemCount, int defaultChoice = 0);

// The accounts of page `page` (zero-based) with their balance and movements.
std::optional<AccountTilePage> LoadAccountTilePage(const SqlText& searchFilter, const SqlText& bookFilter,
                                                   int sortChoice, int directionChoice, int page,
                                                   const QDate& financeDate, QString* error);

// The icon for the balance, relative to the program folder: below zero the
// minus icon, zero the zero icon, above zero the type's colour with one "+",
// a second when the records exceed 30000 and a third beyond 100000.
QString BalanceIconFile(int type, Micros balance, qint64 movementFen);
// "银行帐" or "现金帐"; empty for a type the editor never saves.
QString AccountTypeText(int type);

bool NextTilePageEnabled(int page, int accountCount);
bool PriorTilePageEnabled(int page);

} // namespace gw
