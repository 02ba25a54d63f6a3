#pragma once

#include "RoomGuard.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace gw {

// The three amounts of the room window as shown at checkout.
struct CheckoutAmounts {
    double roomCost = 0;
    double otherCost = 0;
    double totalCost = 0;
    // The billing unit in minutes the room charge was worked out by; per use, 60.
    int unitMinutes = 60;
    // The room charge the program worked out, when the window knows it: the
    // log names it beside the charge typed over it.
    std::optional<double> computedRoomCost;
};

struct CheckoutResult {
    // OtherDesk: the room no longer runs the task the desk saw (another desk
    // checked it out or changed it); nothing was written. AmountNotCountable:
    // the room, other or total cost is past what any amount may be (`error`
    // holds the refusal naming it); nothing was written.
    enum class Status { Done, RoomNotFound, AccountMissing, OtherDesk, AmountNotCountable, Failed };
    Status status = Status::Failed;
    int billIndex = 0;
    QString billSerial;
    QString error;
};

// The account that receives checkout income (AccountForBill), when it names an
// existing account.
std::optional<int> CheckoutAccount(QString* error);

// Checks the room out in one transaction: the bill with its serial, the income
// record with its serial on the checkout account, the room's open consumption
// moved onto the bill, the room back to "空闲" ("预订" with bookings) and its
// consumption snapshot to 0. All of it lands, or none of it.
// The room is claimed first: only while it still runs the task `seen` (the
// task running now, without it) does anything else get written, so that of
// two desks checking one room out only one writes a bill.
CheckoutResult RunCheckout(int roomIndex, const CheckoutAmounts& amounts, const QDateTime& now,
                           const std::optional<SeenRoom>& seen);
CheckoutResult RunCheckout(int roomIndex, const CheckoutAmounts& amounts, const QDateTime& now);

} // namespace gw
