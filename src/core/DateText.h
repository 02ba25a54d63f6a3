#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace gw {

// The program's short date, as shown to the operator: 2026-12-11.
QString ShortDateText(const QDate& date);
inline QString ShortDateText(const QDateTime& moment) { return ShortDateText(moment.date()); }
// The same date without separators, for file names: 20261211.
QString ShortDateFileText(const QDate& date);

// Date-times are stored in one canonical text form, "yyyy-MM-dd HH:mm:ss", which
// sorts and compares as text in every engine. A date alone is stored at 00:00:00.
QString toDbText(const QDateTime& moment);
QString toDbText(const QDate& day);
// The stored value back as a date-time; invalid for NULL or unreadable text.
QDateTime fromDbValue(const QVariant& value);

} // namespace gw
