#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace gw {

// A few shift closes of this desk at the end of the days before `now`, over
// the demo bills already in `db`: counted drawers that match and one that is
// short. Yesterday stays open, so the shift window has bills to show.
bool addDemoShiftCloses(QSqlDatabase db, const QDateTime& now, QString* error);

} // namespace gw
