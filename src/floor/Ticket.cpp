/*
 * Fills the ReportData for one bill's ticket. It reads the bill's row into the "Bill" record and
 * adds a one-row "BillingUnit" list only for a timed bill whose unit is not 60. It then reads the
 * bill's Cost lines in CostIndex order into the "Cost" list and sets LineCount and PrintTime. The
 * data is emptied first. A failed query or a missing bill returns false with the error set,
 * leaving whatever was already added.
 */
#include "Ticket.h"

#include "BillRecords.h"
#include "BillingRule.h"
#include "Clock.h"
#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "SqlDialect.h"
#include "RoomStates.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Keys each value by the name Dialect::resultFieldName gives for that column index, taken in
// record order. If two names are the same, the later column's value replaces the earlier one.
QVariantMap rowOf(const QSqlQuery& query)
{
    QVariantMap row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(Dialect::resultFieldName(query, i), query.value(i));
    return row;
}

} // namespace

bool LoadTicketData(int billIndex, ReportData* data, QString* error)
{
    *data = {};
    QSqlQuery query(Database::connection());
    // Forward-only is enough because each result is walked once, and the same query object is
    // reused for the Cost select below.
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select * From Bill Where BillIndex = ?"_s, {billIndex}), error))
        return false;
    if (!query.next()) {
        *error = u"找不到帐单"_s;
        return false;
    }
    data->records.insert(u"Bill"_s, rowOf(query));
    // A bill charged by a unit other than the hour says so; an hourly one, as
    // every bill was before, shows no extra line.
    const int unit = BillUnitOf(query.record());
    QList<QVariantMap> unitLines;
    if (unit != 60 && query.value(u"BillRoomType"_s).toString() == room::Timed)
        unitLines.append({{u"UnitText"_s, UnitText(unit)}});
    data->lists.insert(u"BillingUnit"_s, unitLines);
    if (!runQuery(query, SqlText(u"Select * From Cost Where CostBill = ? Order By CostIndex"_s, {billIndex}), error))
        return false;
    QList<QVariantMap> lines;
    while (query.next())
        lines.append(rowOf(query));
    // LineCount is the number of Cost rows read; it is 0 for a bill with no consumption lines.
    data->variables.insert(u"LineCount"_s, lines.size());
    data->variables.insert(u"PrintTime"_s, toDbText(Clock::now()));
    data->lists.insert(u"Cost"_s, lines);
    return true;
}

} // namespace gw
