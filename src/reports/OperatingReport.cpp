#include "OperatingReport.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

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

// The fen sum of a column as a 64-bit integer: PostgreSQL sums bigints as
// numeric, which the driver would hand over as a double.
QString fenSum(const QString& column)
{
    return u"Cast(Coalesce(Sum(%1), 0) As BigInt)"_s.arg(BillFenOf(column));
}

} // namespace

QString BillFenOf(const QString& column)
{
    // Rounded to two places as a decimal first, so a stored 10.105 counts as
    // 10.11 on both engines, as the rounded sums always did.
    return Dialect::fenOf(Database::connection(), u"Round(Cast(%1 As Numeric), 2)"_s.arg(column));
}

QString FenTotalText(FenTotal fen)
{
    const bool negative = fen < 0;
    unsigned __int128 rest = negative ? -static_cast<unsigned __int128>(fen) : static_cast<unsigned __int128>(fen);
    const int cents = int(rest % 100);
    rest /= 100;
    QString whole;
    do {
        whole.prepend(QChar(u'0' + int(rest % 10)));
        rest /= 10;
    } while (rest > 0);
    const QString text = whole + u'.' + QChar(u'0' + cents / 10) + QChar(u'0' + cents % 10);
    return negative ? u"-"_s + text : text;
}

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
        SqlText(u"Select Count(*), "_s + fenSum(u"BillRoomCost"_s) + u", "_s + fenSum(u"BillOtherCost"_s) +
                u", "_s + fenSum(u"BillTotalCost"_s) + u" From Bill Where (BillIndex > 1)"_s) +
        billFilter;
    if (!runQuery(query, sql, error))
        return std::nullopt;
    if (!query.next()) {
        *error = u"no totals row"_s;
        return std::nullopt;
    }
    return OperatingTotals{query.value(0).toInt(), query.value(1).toLongLong(), query.value(2).toLongLong(),
                           query.value(3).toLongLong()};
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
                   " Coalesce(Sums.RoomCost3, 0) As RoomCost3,"
                   " Coalesce(Sums.RoomCostFen, 0) As RoomCostFen, Coalesce(Sums.RoomCost2Fen, 0) As RoomCost2Fen,"
                   " Coalesce(Sums.RoomCost3Fen, 0) As RoomCost3Fen"
                   " From Room "_s +
                   join +
                   u" (Select BillRoomName, Round(Cast(Sum(BillRoomCost) As Numeric), 2) As RoomCost,"
                   " Round(Cast(Sum(BillOtherCost) As Numeric), 2) As RoomCost2,"
                   " Round(Cast(Sum(BillTotalCost) As Numeric), 2) As RoomCost3, "_s +
                   fenSum(u"BillRoomCost"_s) + u" As RoomCostFen, "_s + fenSum(u"BillOtherCost"_s) +
                   u" As RoomCost2Fen, "_s + fenSum(u"BillTotalCost"_s) +
                   u" As RoomCost3Fen"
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
        totals.roomFen += row.value(u"RoomCostFen"_s).toLongLong();
        totals.otherFen += row.value(u"RoomCost2Fen"_s).toLongLong();
        totals.totalFen += row.value(u"RoomCost3Fen"_s).toLongLong();
    }
    return totals;
}

bool LoadOperatingBills(const SqlText& billFilter, QList<QVariantMap>* rows, QString* error)
{
    return loadRows(OperatingBillsSql(billFilter), rows, error);
}

} // namespace gw
