#include "OperatingReport.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

bool loadRows(const SqlText& sql, QList<QVariantMap>* rows, QString* error)
{
    rows->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    QStringList columns;
    for (int i = 0; i < query.record().count(); ++i)
        columns << Dialect::resultFieldName(query, i);
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns.at(i), query.value(i));
        rows->append(std::move(row));
    }
    return true;
}

double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

} // namespace

SqlText OperatingBillsSql(const SqlText& billFilter)
{
    // Ordered by the bare key, SQLite walks the whole table in key order to find
    // a filtered range (a month at the end of ten years); the unary plus lets
    // the date index narrow first and the few rows found are sorted.
    return SqlText(u"Select * From Bill Where (BillIndex > 1)"_s) + billFilter +
           SqlText(billFilter.isEmpty() ? u" Order By BillIndex"_s : u" Order By +BillIndex"_s);
}

std::optional<OperatingTotals> LoadOperatingTotals(const SqlText& billFilter, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    const SqlText sql =
        SqlText(u"Select Count(*), Coalesce(Round(Cast(Sum(BillRoomCost) As Numeric), 2), 0),"
                " Coalesce(Round(Cast(Sum(BillOtherCost) As Numeric), 2), 0),"
                " Coalesce(Round(Cast(Sum(BillTotalCost) As Numeric), 2), 0)"
                " From Bill Where (BillIndex > 1)"_s) +
        billFilter;
    if (!runQuery(query, sql, error))
        return std::nullopt;
    if (!query.next()) {
        *error = u"no totals row"_s;
        return std::nullopt;
    }
    return OperatingTotals{query.value(0).toInt(), query.value(1).toDouble(), query.value(2).toDouble(),
                           query.value(3).toDouble()};
}

SqlText OperatingRoomsSql(const SqlText& billFilter)
{
    // The bills are added up per room name first and joined to the rooms
    // afterwards, so the engine reads each bill of the range once instead of
    // searching the whole bill table per room. A filter stands for conditions
    // on the room's bills: a room without a matching bill then has no line, so
    // the join is an inner one; without a filter every room keeps its line.
    const QString join = billFilter.isEmpty() ? u"Left Join"_s : u"Inner Join"_s;
    return SqlText(u"Select RoomIndex, RoomName, RoomType,"
                   " Coalesce(Sums.RoomCost, 0) As RoomCost, Coalesce(Sums.RoomCost2, 0) As RoomCost2,"
                   " Coalesce(Sums.RoomCost3, 0) As RoomCost3"
                   " From Room "_s +
                   join +
                   u" (Select BillRoomName, Round(Cast(Sum(BillRoomCost) As Numeric), 2) As RoomCost,"
                   " Round(Cast(Sum(BillOtherCost) As Numeric), 2) As RoomCost2,"
                   " Round(Cast(Sum(BillTotalCost) As Numeric), 2) As RoomCost3"
                   " From Bill Where (BillIndex > 1)"_s) +
           billFilter +
           SqlText(u" Group By BillRoomName) Sums On Sums.BillRoomName = Room.RoomName"
                   " Where (RoomIndex > 1) Order By RoomIndex"_s);
}

bool LoadOperatingRooms(const SqlText& billFilter, QList<QVariantMap>* rows, QString* error)
{
    return loadRows(OperatingRoomsSql(billFilter), rows, error);
}

OperatingTotals RoomLineTotals(const QList<QVariantMap>& rows)
{
    OperatingTotals totals;
    totals.count = int(rows.size());
    for (const QVariantMap& row : rows) {
        totals.roomCost += row.value(u"RoomCost"_s).toDouble();
        totals.otherCost += row.value(u"RoomCost2"_s).toDouble();
        totals.totalCost += row.value(u"RoomCost3"_s).toDouble();
    }
    totals.roomCost = cents(totals.roomCost);
    totals.otherCost = cents(totals.otherCost);
    totals.totalCost = cents(totals.totalCost);
    return totals;
}

bool LoadOperatingBills(const SqlText& billFilter, QList<QVariantMap>* rows, QString* error)
{
    return loadRows(OperatingBillsSql(billFilter), rows, error);
}

} // namespace gw
