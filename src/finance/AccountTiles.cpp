/*
 * Loads one page of account tiles. It counts the accounts that pass the fixed index condition, the
 * search filter and the book filter, then lists at most TilesPerPage of them in the chosen order.
 * Each account's money movement is added to its opening amount. The file also maps a balance to an
 * icon file, a type to its label, and a page number to the states of the paging buttons.
 */
#include "AccountTiles.h"

#include "Accounts.h"
#include "Database.h"
#include "MoneyTotals.h"
#include "Query.h"

using namespace Qt::StringLiterals;

namespace gw {

SqlText AccountTileOrder(int sortChoice, int directionChoice)
{
    QString order;
    // Choices outside 0 to 2 produce no Order By, so the direction is ignored and the database
    // decides the order.
    if (sortChoice == 0)
        order = u" Order By AccountIndex"_s;
    else if (sortChoice == 1)
        order = u" Order By AccountType"_s;
    else if (sortChoice == 2)
        order = u" Order By AccountName"_s;
    if (order.isEmpty())
        return {};
    order += directionChoice == 1 ? u" Desc"_s : u" Asc"_s;
    // Accounts of one type keep the order of their keys.
    if (sortChoice == 1)
        order += u", AccountIndex"_s;
    return SqlText(order);
}

int SortChoiceFromText(const QString& text, int itemCount, int defaultChoice)
{
    bool ok = false;
    // Text that is not a number, or falls outside 0 to itemCount − 1, gives defaultChoice; for
    // example, with three items " 2 " gives 2 and "3" gives the default.
    const int choice = text.trimmed().toInt(&ok);
    return ok && choice >= 0 && choice < itemCount ? choice : defaultChoice;
}

std::optional<AccountTilePage> LoadAccountTilePage(const SqlText& searchFilter, const SqlText& bookFilter,
                                                   int sortChoice, int directionChoice, int page,
                                                   const QDate& financeDate, QString* error)
{
    // The AccountIndex > 1 condition keeps keys 0 and 1 out of every count and every list.
    const SqlText where = SqlText(u" From Account Where (AccountIndex > 1)"_s) + searchFilter + bookFilter;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Select Count(*)"_s) + where, error) || !query.next())
        return std::nullopt;
    AccountTilePage result;
    result.accountCount = query.value(0).toInt();
    query.finish();
    // An empty result, or a page starting at or past the count, returns the count with no tiles
    // and skips the list query; with N tiles per page, page p starts at p × N.
    if (result.accountCount == 0 || page * TilesPerPage >= result.accountCount)
        return result;

    const SqlText list = SqlText(u"Select AccountIndex, AccountName, AccountType, AccountBase"_s) + where +
                         AccountTileOrder(sortChoice, directionChoice) +
                         SqlText(u" Limit ? Offset ?"_s, {TilesPerPage, page * TilesPerPage});
    if (!runQuery(query, list, error))
        return std::nullopt;
    while (query.next()) {
        AccountTile tile;
        tile.index = query.value(0).toInt();
        tile.name = query.value(1).toString();
        tile.type = query.value(2).toInt();
        // The balance starts as the opening amount in Micros; the movement added below is in fen
        // and is converted to Micros before it is added.
        tile.balance = ToMicros(query.value(3).toDouble());
        result.tiles.append(tile);
    }
    query.finish();

    const QDate monthStart(financeDate.year(), financeDate.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    for (AccountTile& tile : result.tiles) {
        // If either sum fails, the whole page fails, with error set by the call that failed.
        const std::optional<qint64> movement = AccountMoneyUpTo(tile.index, financeDate, error);
        const std::optional<qint64> month = AccountMoneyBetween(tile.index, monthStart, monthEnd, error);
        if (!movement || !month)
            return std::nullopt;
        tile.movementFen = *movement;
        tile.monthFen = *month;
        tile.balance += FenToMicros(*movement);
    }
    return result;
}

QString BalanceIconFile(int type, Micros balance, qint64 movementFen)
{
    // Negative and zero balances get their own icons whatever the type. Otherwise the stem is
    // Yellow for bank accounts, Purple for cash accounts and empty for other types, followed by
    // one to three plus signs.
    if (balance < 0)
        return u"Res/Money-.ico"_s;
    if (balance == 0)
        return u"Res/Money0.ico"_s;
    QString stem = type == account::Bank ? u"Yellow"_s : type == account::Cash ? u"Purple"_s : QString();
    stem += u'+';
    // The thresholds are compared with movementFen: above 3000000 adds a second plus and above
    // 10000000 a third, so a bank account with a movement of 5000000 gets "Res/Yellow++.ico".
    if (movementFen > 3000000)
        stem += u'+';
    if (movementFen > 10000000)
        stem += u'+';
    return u"Res/"_s + stem + u".ico"_s;
}

QString AccountTypeText(int type)
{
    if (type == account::Bank)
        return u"银行帐"_s;
    if (type == account::Cash)
        return u"现金帐"_s;
    return {};
}

bool NextTilePageEnabled(int page, int accountCount)
{
    // Next is enabled only while the following page would start before accountCount; on page 0
    // that needs more than TilesPerPage accounts.
    return (page + 1) * TilesPerPage < accountCount;
}

bool PriorTilePageEnabled(int page)
{
    return page > 0;
}

} // namespace gw
