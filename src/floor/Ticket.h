#pragma once

#include "ReportData.h"

namespace gw {

// The ticket's template in Frf/.
inline constexpr char16_t TicketTemplate[] = u"Ticket.html";

// The data of a bill's ticket: the bill as stored ("Bill", every column), its
// consumption lines ("Cost"), its billing unit ("BillingUnit": one row with
// UnitText when a timed bill was charged by other than the hour, else none), and the variables LineCount and PrintTime
// (RinkName comes with every printout).
bool LoadTicketData(int billIndex, ReportData* data, QString* error);

} // namespace gw
