/*
 * Reads and writes consumption entries, which sit open on a room (bill 0) or as lines of a bill,
 * and the catalogue of cost items with their prices. Reads go through loadCosts and loadItem,
 * which clear their output before querying. Each write runs in its own transaction together with
 * its audit row. Edits and deletes re-read the entry inside that transaction and condition the
 * write on the CostBill value read, so a move onto a bill by another desk's checkout shows up as
 * OtherDesk instead of being overwritten. Item names are checked for uniqueness inside the same
 * transaction that writes them.
 */
#include "CostEntries.h"

#include "AuditLog.h"
#include "Database.h"
#include "NameMatch.h"
#include "Query.h"
#include "RoomGuard.h"
#include "Rows.h"
#include "StoredMatch.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Table, name column and key column of the item catalogue, as nameTaken uses them for its
// uniqueness checks.
const NameColumn itemNames{u"CostReason"_s, u"CostReasonName"_s, u"CostReasonIndex"_s, {}};

CostRecord costFrom(const QSqlQuery& query)
{
    CostRecord c;
    // QVariant::toInt gives 0 for NULL, so a NULL CostBill reads here as bill 0, the same as an
    // open entry.
    c.index = query.value(u"CostIndex"_s).toInt();
    c.bill = query.value(u"CostBill"_s).toInt();
    c.room = query.value(u"CostRoom"_s).toString();
    c.reason = query.value(u"CostReason"_s).toString();
    c.money = query.value(u"CostMoney"_s).toDouble();
    c.remark = query.value(u"CostRemark"_s).toString();
    return c;
}

// `storedBills`, when asked for, gets each entry's CostBill as read, NULL
// (bill 0) included, for a conditional write.
bool loadCosts(const SqlText& sql, QList<CostRecord>* costs, QString* error, QVariantList* storedBills = nullptr)
{
    // The list is cleared first, so a failed query leaves it empty and never partly stale.
    costs->clear();
    QSqlQuery query(Database::connection());
    // Rows are only walked once, so the query is forward-only.
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    while (query.next()) {
        costs->append(costFrom(query));
        // The raw CostBill value is kept beside each record, because the 0 in the record cannot
        // tell NULL apart from a stored 0.
        if (storedBills)
            storedBills->append(query.value(u"CostBill"_s));
    }
    return true;
}

bool loadStoredCost(int costIndex, std::optional<CostRecord>* cost, QVariant* storedBill, QString* error)
{
    QList<CostRecord> found;
    QVariantList bills;
    // The key gives at most one row. The first row and its raw bill are taken.
    if (!loadCosts(SqlText(u"Select * From Cost Where CostIndex = ?"_s, {costIndex}), &found, error, &bills))
        return false;
    if (found.isEmpty()) {
        // When the entry is not found, `storedBill` is left untouched and only the optional is
        // emptied.
        cost->reset();
    } else {
        *cost = found.first();
        if (storedBill)
            *storedBill = bills.first();
    }
    return true;
}

CostItem itemFrom(const QSqlQuery& query)
{
    return {query.value(u"CostReasonIndex"_s).toInt(), query.value(u"CostReasonName"_s).toString(),
            query.value(u"CostReasonPrice"_s).toDouble()};
}

bool loadItem(const SqlText& sql, std::optional<CostItem>* item, QString* error)
{
    // The item is reset first, so a failed query and no match both leave it empty. The return
    // value tells these two cases apart.
    item->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    // Only the first row is taken. FindCostItem's ordering makes that row the exact spelling when
    // there is one.
    if (query.next())
        *item = itemFrom(query);
    return true;
}

// What a log row names: the bill a line is on, or the room of an open entry.
std::optional<QString> costObject(const CostRecord& cost, QString* error)
{
    // An open entry is named by its room. No query is needed.
    if (cost.bill == 0)
        return u"房间 "_s + cost.room;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Select BillSerial From Bill Where BillIndex = ?"_s, {cost.bill}), error))
        return std::nullopt;
    // A bill row that cannot be found falls back to its index number, so the log still names
    // something.
    return u"帐单 "_s + (query.next() ? query.value(0).toString() : QString::number(cost.bill));
}

QString costFields(const CostRecord& cost)
{
    return AuditFields({{u"房间名称"_s, cost.room},
                        {u"消费项目"_s, cost.reason},
                        {u"消费金额"_s, AuditMoney(cost.money)},
                        {u"备注信息"_s, cost.remark}});
}

} // namespace

bool LoadOpenCosts(const QString& roomName, QList<CostRecord>* costs, QString* error)
{
    // In SQL, "CostBill = 0" never matches NULL, so only entries stored with 0 are listed as open.
    return loadCosts(SqlText(u"Select * From Cost Where (CostBill = 0) And (CostRoom = ?) Order By CostIndex"_s, {roomName}),
                     costs, error);
}

bool LoadBillCostLines(int billIndex, QList<CostRecord>* costs, QString* error)
{
    return loadCosts(SqlText(u"Select * From Cost Where CostBill = ? Order By CostIndex"_s, {billIndex}), costs, error);
}

bool LoadCost(int costIndex, std::optional<CostRecord>* cost, QString* error)
{
    return loadStoredCost(costIndex, cost, nullptr, error);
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

namespace {

// The entry with its log row, inside the caller's transaction.
bool insertCost(QSqlDatabase db, const CostRecord& cost, QString* error)
{
    // The new row's key is only checked for failure. The audit row names the entry by its content,
    // not by its key.
    if (insertRow(db, u"Cost"_s,
                  {{u"CostBill"_s, cost.bill},
                   {u"CostRoom"_s, cost.room},
                   {u"CostReason"_s, cost.reason},
                   {u"CostMoney"_s, cost.money},
                   {u"CostRemark"_s, cost.remark}},
                  error)
        < 0)
        return false;
    const std::optional<QString> object = costObject(cost, error);
    // The log kind depends on whether the entry is open on a room or a line of a bill.
    return object
           && WriteAuditLog(db, cost.bill == 0 ? u"新增消费"_s : u"新增帐单明细"_s, *object, QString(),
                            costFields(cost), error);
}

} // namespace

bool AddCost(const CostRecord& cost, QString* error)
{
    QSqlDatabase db = Database::connection();
    // No room guard applies here. The entry is written whatever the room's state.
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    // A failure returns before the commit, so neither the entry nor its log row is kept.
    if (!insertCost(db, cost, error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

WriteOutcome AddRoomCost(int roomIndex, const SeenRoom& seen, const CostRecord& cost, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    // Held while the entry is written: a checkout of another desk either
    // moves this entry onto its bill or finds the room changed.
    const WriteOutcome held = outcomeOf(UpdateSeenRoom(db, roomIndex, seen, {}, error));
    if (held != WriteOutcome::Done)
        return held;
    if (!insertCost(db, cost, error))
        return WriteOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

WriteOutcome EditCost(int costIndex, const CostRecord& cost, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<CostRecord> stored;
    QVariant storedBill;
    // The stored CostBill is read raw, NULL included, so the conditional update below can compare
    // against exactly what was read.
    if (!loadStoredCost(costIndex, &stored, &storedBill, error))
        return WriteOutcome::Failed;
    if (!stored)
        return WriteOutcome::NotFound;
    // Only where the window saw the entry: an open entry that another desk's
    // checkout has moved onto a bill is that bill's line now.
    if (stored->bill != cost.bill)
        return WriteOutcome::OtherDesk;
    QSqlQuery query(db);
    // The update is conditioned on the key and on CostBill still holding the value just read. The
    // entry's bill itself is never written.
    if (!runQuery(query,
                  SqlText(u"Update Cost Set CostRoom = ?, CostReason = ?, CostMoney = ?, CostRemark = ?"
                          u" Where (CostIndex = ?) And "_s,
                          {cost.room, cost.reason, cost.money, cost.remark, costIndex})
                      + EqualsStored(u"CostBill"_s, storedBill),
                  error))
        return WriteOutcome::Failed;
    // Any count other than one means the row changed its bill or vanished between the read and the
    // write.
    if (query.numRowsAffected() != 1)
        return WriteOutcome::OtherDesk;
    // Each field is compared with its stored value. For example, changing only the amount from 5
    // to 8 logs just that field, and an edit that changes nothing writes no log row.
    AuditChanges changes;
    changes.compare(u"房间名称"_s, stored->room, cost.room);
    changes.compare(u"消费项目"_s, stored->reason, cost.reason);
    changes.compare(u"消费金额"_s, stored->money, cost.money);
    changes.compare(u"备注信息"_s, stored->remark, cost.remark);
    if (!changes.isEmpty()) {
        // The log names the object the entry was on when read, whose bill this edit leaves
        // unchanged.
        const std::optional<QString> object = costObject(*stored, error);
        if (!object
            || !WriteAuditLog(db, stored->bill == 0 ? u"修改消费"_s : u"修改帐单明细"_s, *object, changes.before(),
                              changes.after(), error))
            return WriteOutcome::Failed;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

WriteOutcome DeleteCost(int costIndex, QString* error)
{
    return DeleteCost(costIndex, std::nullopt, error);
}

WriteOutcome DeleteCost(int costIndex, std::optional<int> onBill, QString* error)
{
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    std::optional<CostRecord> stored;
    QVariant storedBill;
    if (!loadStoredCost(costIndex, &stored, &storedBill, error))
        return WriteOutcome::Failed;
    if (!stored)
        return WriteOutcome::NotFound;
    // Only a caller that names a bill gets this check. The plain overload deletes whatever bill
    // the entry is on.
    if (onBill && stored->bill != *onBill)
        return WriteOutcome::OtherDesk;
    QSqlQuery query(db);
    SqlText sql(u"Delete From Cost Where (CostIndex = ?)"_s, {costIndex});
    // The extra condition on the stored CostBill applies only when a bill was named.
    if (onBill)
        sql += SqlText(u" And "_s) + EqualsStored(u"CostBill"_s, storedBill);
    if (!runQuery(query, sql, error))
        return WriteOutcome::Failed;
    if (query.numRowsAffected() == 0)
        return onBill ? WriteOutcome::OtherDesk : WriteOutcome::NotFound;
    const std::optional<QString> object = costObject(*stored, error);
    if (!object
        || !WriteAuditLog(db, stored->bill == 0 ? u"删除消费"_s : u"删除帐单明细"_s, *object, costFields(*stored),
                          QString(), error))
        return WriteOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

bool LoadCostItems(QList<CostItem>* items, QString* error)
{
    items->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // The catalogue is listed in key order, and each row is built the same way as by the
    // single-item loads.
    if (!runQuery(query, SqlText(u"Select * From CostReason Order By CostReasonIndex"_s), error))
        return false;
    while (query.next())
        items->append(itemFrom(query));
    return true;
}

bool FindCostItem(const QString& name, std::optional<CostItem>* item, QString* error)
{
    // sameName matches regardless of Latin letter case, and exactNameFirst orders the exact
    // spelling first, with ties broken by key. For example, with "Tea" and "tea" both stored, a
    // search for "tea" returns "tea".
    return loadItem(SqlText(u"Select * From CostReason Where "_s) + sameName(u"CostReasonName"_s, name)
                        + SqlText(u" Order By "_s) + exactNameFirst(u"CostReasonName"_s, name)
                        + SqlText(u", CostReasonIndex"_s),
                    item, error);
}

bool LoadCostItem(int itemIndex, std::optional<CostItem>* item, QString* error)
{
    return loadItem(SqlText(u"Select * From CostReason Where CostReasonIndex = ?"_s, {itemIndex}), item, error);
}

namespace {

QString itemFields(double price)
{
    return AuditFields({{u"项目价格"_s, AuditMoney(price)}});
}

// The item's log row for a price or name change; none when nothing changed.
bool logItemChange(const CostItem& stored, const QString& name, double price, QString* error)
{
    AuditChanges changes;
    changes.compare(u"项目名称"_s, stored.name, name);
    changes.compare(u"项目价格"_s, stored.price, price);
    return changes.isEmpty()
           || WriteAuditLog(Database::connection(), u"修改项目"_s, stored.name, changes.before(), changes.after(),
                            error);
}

} // namespace

bool SaveCostItemPrice(const QString& name, double price, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    std::optional<CostItem> item;
    if (!FindCostItem(name, &item, error))
        return false;
    // An existing item keeps its stored spelling and only its price changes. Saving "tea" over a
    // stored "Tea" updates Tea's price, and only the price is logged.
    if (item) {
        if (!updateRow(Database::connection(), u"CostReason"_s, u"CostReasonIndex"_s, item->index,
                       {{u"CostReasonPrice"_s, price}}, error)
            || !logItemChange(*item, item->name, price, error))
            return false;
    } else if (insertRow(Database::connection(), u"CostReason"_s,
                         {{u"CostReasonName"_s, name}, {u"CostReasonPrice"_s, price}}, error)
                   < 0
               || !WriteAuditLog(Database::connection(), u"新增项目"_s, name, QString(), itemFields(price), error)) {
        return false;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

SaveItemOutcome AddCostItem(const QString& name, double price, QString* error)
{
    // One transaction, so the name found free is still free when it is written.
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return SaveItemOutcome::Failed;
    }
    // This check and the insert below share one transaction. The third argument is the key to
    // leave out, which EditCostItem sets to the item's own key.
    const auto taken = nameTaken(itemNames, name, 0, error);
    if (!taken)
        return SaveItemOutcome::Failed;
    if (*taken)
        return SaveItemOutcome::DuplicateName;
    if (insertRow(Database::connection(), u"CostReason"_s,
                  {{u"CostReasonName"_s, name}, {u"CostReasonPrice"_s, price}}, error)
            < 0
        || !WriteAuditLog(Database::connection(), u"新增项目"_s, name, QString(), itemFields(price), error))
        return SaveItemOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveItemOutcome::Failed;
    }
    return SaveItemOutcome::Saved;
}

SaveItemOutcome EditCostItem(int itemIndex, const QString& name, double price, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return SaveItemOutcome::Failed;
    }
    std::optional<CostItem> stored;
    if (!LoadCostItem(itemIndex, &stored, error))
        return SaveItemOutcome::Failed;
    if (!stored)
        return SaveItemOutcome::NotFound;
    // The name is checked only when it changes. The item's own key is left out, so a rename to
    // another case of its own name passes.
    if (stored->name != name) {
        const auto taken = nameTaken(itemNames, name, itemIndex, error);
        if (!taken)
            return SaveItemOutcome::Failed;
        if (*taken)
            return SaveItemOutcome::DuplicateName;
    }
    // Name and price are both written even when unchanged, but logItemChange logs only the fields
    // that differ.
    if (!updateRow(Database::connection(), u"CostReason"_s, u"CostReasonIndex"_s, itemIndex,
                   {{u"CostReasonName"_s, name}, {u"CostReasonPrice"_s, price}}, error)
        || !logItemChange(*stored, name, price, error))
        return SaveItemOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveItemOutcome::Failed;
    }
    return SaveItemOutcome::Saved;
}

bool DeleteCostItem(int itemIndex, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    std::optional<CostItem> stored;
    if (!LoadCostItem(itemIndex, &stored, error))
        return false;
    // The delete runs even when the item was not found. In that case it removes nothing, and no
    // log row is written.
    QSqlQuery query(Database::connection());
    if (!runQuery(query, SqlText(u"Delete From CostReason Where CostReasonIndex = ?"_s, {itemIndex}), error))
        return false;
    // Only the catalogue row goes. Cost entries hold the item as text in CostReason, so they keep
    // their wording.
    if (stored && !WriteAuditLog(Database::connection(), u"删除项目"_s, stored->name, itemFields(stored->price),
                                 QString(), error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace gw
