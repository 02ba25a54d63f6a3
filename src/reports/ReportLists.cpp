/*
 * Builds the SQL for the report window's room and bill lists and for the bill totals from a
 * caller's filter plus the texts of the window's combos, and runs the totals query on the shared
 * connection. Each base query ends with a Where condition on its key, after which the filter is
 * appended, then any state condition and finally the Order By. The remaining functions turn the
 * start-up month and year held in globals, or Clock's today, into bill filters and matching words.
 */
#include "ReportLists.h"

#include "Clock.h"
#include "Database.h"
#include "Globals.h"
#include "Query.h"
#include "SearchFilters.h"

using namespace Qt::StringLiterals;

namespace gw {

SqlText RoomListSql(const SqlText& roomFilter, const QString& stateChoice, const QString& orderChoice)
{
    // The four bound values fill the two In lists in order, so each Case shows the stored time
    // only for those two states and the placeholder text otherwise; rooms with RoomIndex of 1 or
    // less are never listed.
    SqlText sql(u"Select RoomIndex, RoomName, RoomType, RoomState, "
                "Case When RoomState In (?, ?) Then RoomBeginTime Else '-- -- --' End As RoomBeginTimeStr, "
                "Case When RoomState In (?, ?) Then RoomEndTime Else '-- -- --' End As RoomEndTimeStr "
                "From Room Where (RoomIndex > 1)"_s,
                {u"占用"_s, u"超时"_s, u"占用"_s, u"超时"_s});
    sql += roomFilter;
    const std::pair<QString, QString> states[] = {{u"显示空闲房间"_s, u"空闲"_s},
                                                  {u"显示预订房间"_s, u"预订"_s},
                                                  {u"显示占用房间"_s, u"占用"_s},
                                                  {u"显示超时房间"_s, u"超时"_s}};
    // At most one entry matches; an unmatched choice, such as the combo's first item, adds no
    // state condition.
    for (const auto& [choice, state] : states) {
        if (stateChoice == choice)
            sql += SqlText(u" And (RoomState = ?)"_s, {state});
    }
    // RoomIndex as the last key gives rooms with equal names, states or types a fixed order.
    if (orderChoice == u"按照名称排序"_s)
        sql.text += u" Order By RoomName, RoomIndex"_s;
    else if (orderChoice == u"按照状态排序"_s)
        sql.text += u" Order By RoomState, RoomIndex"_s;
    else if (orderChoice == u"按照类型排序"_s)
        sql.text += u" Order By RoomType, RoomIndex"_s;
    else
        sql.text += u" Order By RoomIndex"_s;
    return sql;
}

SqlText BillListSql(const SqlText& billFilter, const QString& orderChoice, const QString& directionChoice)
{
    SqlText sql(
        u"Select BillIndex, BillSerial, BillRoomName, BillRoomUser, BillRoomType, BillBeginTime, "
        "BillEndTime, BillRoomCost, BillOtherCost, BillTotalCost, BillRemark From Bill Where (BillIndex > 1)"_s);
    sql += billFilter;
    const QString direction = directionChoice == u"按降序排列"_s ? u" Desc"_s : u" Asc"_s;
    QString column;
    if (orderChoice == u"按编号排序"_s)
        column = u"BillSerial"_s;
    else if (orderChoice == u"按房名排序"_s)
        column = u"BillRoomName"_s;
    else if (orderChoice == u"按时间排序"_s)
        column = u"BillBeginTime"_s;
    else if (orderChoice == u"按金额排序"_s)
        column = u"BillTotalCost"_s;
    // Example: the amount order with the descending choice gives "Order By BillTotalCost Desc,
    // BillIndex", the key then ascending; the record order with an empty filter gives "Order By
    // BillIndex Asc".
    if (column.isEmpty() && billFilter.isEmpty())
        sql.text += u" Order By BillIndex"_s + direction;
    else if (column.isEmpty())
        // Ordered by the bare key, SQLite walks the whole table in key order to
        // find a month's bills; the unary plus lets the date index narrow first
        // and the few rows found are sorted.
        sql.text += u" Order By +BillIndex"_s + direction;
    else
        sql.text += u" Order By "_s + column + direction + u", BillIndex"_s;
    return sql;
}

SqlText BillTotalsSql(const SqlText& billFilter)
{
    // PostgreSQL sums bigints as numeric, which the driver would hand over as
    // a double: the sum is cast back to a 64-bit integer.
    SqlText sql(u"Select Count(*), Cast(Coalesce(Sum("_s + BillFenOf(u"BillTotalCost"_s) +
                u"), 0) As BigInt) From Bill Where (BillIndex > 1)"_s);
    return sql + billFilter;
}

std::optional<BillTotals> LoadBillTotals(const SqlText& billFilter, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query, BillTotalsSql(billFilter), error))
        return std::nullopt;
    // A query that yields no row counts as zero bills and a zero total rather than as a failure.
    if (!query.next())
        return BillTotals{};
    return BillTotals{query.value(0).toInt(), query.value(1).toLongLong()};
}

SqlText CurrentMonthFilter()
{
    return BillDaysFilter(globals().MonthStart, globals().MonthEnd);
}

SqlText CurrentYearFilter()
{
    return BillDaysFilter(globals().YearStart, globals().YearEnd);
}

SqlText TodayFilter()
{
    // Today is both ends, so the filter covers a single day.
    const QDate today = Clock::today();
    return BillDaysFilter(today, today);
}

QString CurrentMonthWords()
{
    // The words use the same globals bounds as CurrentMonthFilter, so the printed range matches
    // the filtered one.
    return u"当月记录："_s + BillDaysWords(globals().MonthStart, globals().MonthEnd);
}

QString CurrentYearWords()
{
    return u"当年记录："_s + BillDaysWords(globals().YearStart, globals().YearEnd);
}

QString TodayWords()
{
    return u"当天记录："_s + BillDaysWords(Clock::today(), Clock::today());
}

} // namespace gw
