#include "CostEntries.h"

#include "Database.h"
#include "NameMatch.h"
#include "Query.h"
#include "Rows.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const NameColumn itemNames{u"CostReason"_s, u"CostReasonName"_s, u"CostReasonIndex"_s, {}};

CostRecord costFrom(const QSqlQuery& query)
{
    CostRecord c;
    c.index = query.value(u"CostIndex"_s).toInt();
    c.bill = query.value(u"CostBill"_s).toInt();
    c.room = query.value(u"CostRoom"_s).toString();
    c.reason = query.value(u"CostReason"_s).toString();
    c.money = query.value(u"CostMoney"_s).toDouble();
    c.remark = query.value(u"CostRemark"_s).toString();
    return c;
}

bool loadCosts(const SqlText& sql, QList<CostRecord>* costs, QString* error)
{
    costs->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    while (query.next())
        costs->append(costFrom(query));
    return true;
}

CostItem itemFrom(const QSqlQuery& query)
{
    return {query.value(u"CostReasonIndex"_s).toInt(), query.value(u"CostReasonName"_s).toString(),
            query.value(u"CostReasonPrice"_s).toDouble()};
}

bool loadItem(const SqlText& sql, std::optional<CostItem>* item, QString* error)
{
    item->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    if (query.next())
        *item = itemFrom(query);
    return true;
}

} // namespace

bool LoadOpenCosts(const QString& roomName, QList<CostRecord>* costs, QString* error)
{
    return loadCosts(SqlText(u"Select * From Cost Where (CostBill = 0) And (CostRoom = ?) Order By CostIndex"_s, {roomName}),
                     costs, error);
}

bool LoadBillCostLines(int billIndex, QList<CostRecord>* costs, QString* error)
{
    return loadCosts(SqlText(u"Select * From Cost Where CostBill = ? Order By CostIndex"_s, {billIndex}), costs, error);
}

bool LoadCost(int costIndex, std::optional<CostRecord>* cost, QString* error)
{
    QList<CostRecord> found;
    if (!loadCosts(SqlText(u"Select * From Cost Where CostIndex = ?"_s, {costIndex}), &found, error))
        return false;
    if (found.isEmpty())
        cost->reset();
    else
        *cost = found.first();
    return true;
}

std::optional<double> OpenCostTotal(const QString& roomName, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Select Sum(CostMoney) From Cost Where (CostBill = 0) And (CostRoom = ?)"_s, {roomName}),
                  error)
        || !query.next())
        return std::nullopt;
    return query.value(0).toDouble();
}

bool AddCost(const CostRecord& cost, QString* error)
{
    return insertRow(Database::connection(), u"Cost"_s,
                     {{u"CostBill"_s, cost.bill},
                      {u"CostRoom"_s, cost.room},
                      {u"CostReason"_s, cost.reason},
                      {u"CostMoney"_s, cost.money},
                      {u"CostRemark"_s, cost.remark}},
                     error)
           >= 0;
}

WriteOutcome EditCost(int costIndex, const CostRecord& cost, QString* error)
{
    std::optional<CostRecord> stored;
    if (!LoadCost(costIndex, &stored, error))
        return WriteOutcome::Failed;
    if (!stored)
        return WriteOutcome::NotFound;
    return updateRow(Database::connection(), u"Cost"_s, u"CostIndex"_s, costIndex,
                     {{u"CostRoom"_s, cost.room},
                      {u"CostReason"_s, cost.reason},
                      {u"CostMoney"_s, cost.money},
                      {u"CostRemark"_s, cost.remark}},
                     error)
               ? WriteOutcome::Done
               : WriteOutcome::Failed;
}

WriteOutcome DeleteCost(int costIndex, QString* error)
{
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Delete From Cost Where CostIndex = ?"_s, {costIndex}), error))
        return WriteOutcome::Failed;
    return query.numRowsAffected() > 0 ? WriteOutcome::Done : WriteOutcome::NotFound;
}

bool LoadCostItems(QList<CostItem>* items, QString* error)
{
    items->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select * From CostReason Order By CostReasonIndex"_s), error))
        return false;
    while (query.next())
        items->append(itemFrom(query));
    return true;
}

bool FindCostItem(const QString& name, std::optional<CostItem>* item, QString* error)
{
    return loadItem(SqlText(u"Select * From CostReason Where "_s) + sameName(u"CostReasonName"_s, name)
                        + SqlText(u" Order By "_s) + exactNameFirst(u"CostReasonName"_s, name)
                        + SqlText(u", CostReasonIndex"_s),
                    item, error);
}

bool LoadCostItem(int itemIndex, std::optional<CostItem>* item, QString* error)
{
    return loadItem(SqlText(u"Select * From CostReason Where CostReasonIndex = ?"_s, {itemIndex}), item, error);
}

bool SaveCostItemPrice(const QString& name, double price, QString* error)
{
    std::optional<CostItem> item;
    if (!FindCostItem(name, &item, error))
        return false;
    if (item)
        return updateRow(Database::connection(), u"CostReason"_s, u"CostReasonIndex"_s, item->index,
                         {{u"CostReasonPrice"_s, price}}, error);
    return insertRow(Database::connection(), u"CostReason"_s,
                     {{u"CostReasonName"_s, name}, {u"CostReasonPrice"_s, price}}, error)
           >= 0;
}

SaveItemOutcome AddCostItem(const QString& name, double price, QString* error)
{
    const auto taken = nameTaken(itemNames, name, 0, error);
    if (!taken)
        return SaveItemOutcome::Failed;
    if (*taken)
        return SaveItemOutcome::DuplicateName;
    return insertRow(Database::connection(), u"CostReason"_s,
                     {{u"CostReasonName"_s, name}, {u"CostReasonPrice"_s, price}}, error)
                   >= 0
               ? SaveItemOutcome::Saved
               : SaveItemOutcome::Failed;
}

SaveItemOutcome EditCostItem(int itemIndex, const QString& name, double price, QString* error)
{
    std::optional<CostItem> stored;
    if (!LoadCostItem(itemIndex, &stored, error))
        return SaveItemOutcome::Failed;
    if (!stored)
        return SaveItemOutcome::NotFound;
    if (stored->name != name) {
        const auto taken = nameTaken(itemNames, name, itemIndex, error);
        if (!taken)
            return SaveItemOutcome::Failed;
        if (*taken)
            return SaveItemOutcome::DuplicateName;
    }
    return updateRow(Database::connection(), u"CostReason"_s, u"CostReasonIndex"_s, itemIndex,
                     {{u"CostReasonName"_s, name}, {u"CostReasonPrice"_s, price}}, error)
               ? SaveItemOutcome::Saved
               : SaveItemOutcome::Failed;
}

bool DeleteCostItem(int itemIndex, QString* error)
{
    QSqlQuery query(Database::connection());
    return runQuery(query, SqlText(u"Delete From CostReason Where CostReasonIndex = ?"_s, {itemIndex}), error);
}

} // namespace gw
