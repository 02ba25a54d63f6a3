#pragma once

#include "RoomGuard.h"

#include <QList>
#include <QStringList>

namespace gw {

struct CostRecord {
    int index = 0;
    int bill = 0; // 0 while open on its room
    QString room;
    QString reason;
    double money = 0;
    QString remark;
};

// The room's open entries (not yet on a bill), in key order.
bool LoadOpenCosts(const QString& roomName, QList<CostRecord>* costs, QString* error);
// The lines of a bill, in key order.
bool LoadBillCostLines(int billIndex, QList<CostRecord>* costs, QString* error);
bool LoadCost(int costIndex, std::optional<CostRecord>* cost, QString* error);
// The sum of the room's open entries.
std::optional<double> OpenCostTotal(const QString& roomName, QString* error);

// A new entry on a room (bill 0) or on a bill.
bool AddCost(const CostRecord& cost, QString* error);
// A new open entry on the room, written only while the room is as the desk
// saw it (OtherDesk otherwise): an entry for a customer another desk has just
// checked out must not wait on the room for the next one.
WriteOutcome AddRoomCost(int roomIndex, const SeenRoom& seen, const CostRecord& cost, QString* error);
// Writes room, item, amount and remark; the entry's bill stays. Only while
// the entry is still on `cost.bill` (0: open), as the window read it;
// OtherDesk when another desk's checkout has moved it onto a bill since.
WriteOutcome EditCost(int costIndex, const CostRecord& cost, QString* error);
WriteOutcome DeleteCost(int costIndex, QString* error);
// The same for a delete: only while the entry is on `onBill` (0: open).
WriteOutcome DeleteCost(int costIndex, std::optional<int> onBill, QString* error);

// The item catalogue.
struct CostItem {
    int index = 0;
    QString name;
    double price = 0;
};
bool LoadCostItems(QList<CostItem>* items, QString* error);
// The item of that name: the exact spelling first, else one that differs only in Latin letter case.
bool FindCostItem(const QString& name, std::optional<CostItem>* item, QString* error);
bool LoadCostItem(int itemIndex, std::optional<CostItem>* item, QString* error);

// The entry window's "保存": adds the item, or updates the price of the item of
// that name (found as FindCostItem finds it, so no second case of a name appears).
bool SaveCostItemPrice(const QString& name, double price, QString* error);

enum class SaveItemOutcome { Saved, DuplicateName, NotFound, Failed };
// Item names are unique without regard to Latin letter case; an item may be
// renamed to another case of its own name.
SaveItemOutcome AddCostItem(const QString& name, double price, QString* error);
SaveItemOutcome EditCostItem(int itemIndex, const QString& name, double price, QString* error);
// Removes an item from the catalogue; entries that name it keep their text.
bool DeleteCostItem(int itemIndex, QString* error);

} // namespace gw
