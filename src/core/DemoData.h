#pragma once

#include <QSqlDatabase>
#include <QString>

namespace gw {

// Fills a new database with a believable rink around the clock's now: rooms of
// both charging types in every state, items, bookings, a bank account and a
// few months of bills and money records, and the last days' shift closes. Always the same data for the same day.
bool addDemoData(QSqlDatabase db, QString* error);

} // namespace gw
