#pragma once

#include "SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace gw {

// What the operator typed into the room search. Empty texts add nothing.
struct RoomSearch {
    QString name;
    QString remark;
    QString user;
    QString note;
};

// The room type choice of the bill search.
enum class RoomKindChoice { All, Timed, PerUse };

// What the operator chose in the bill search's combined search.
struct BillSearch {
    QString serial;
    bool byDates = false;
    QDate firstDay;
    QDate lastDay;
    QString roomName;
    QString roomUser;
    RoomKindChoice kind = RoomKindChoice::All;
    QString remark;
};

// " And (...)" conditions, each with its values bound, in the order the
// search dialogs list their fields. A text condition means "the column
// contains exactly this text", ignoring case as far as the database's Lower()
// folds it (A-Z on every engine; PostgreSQL folds "É" and other letters too,
// SQLite does not), with the typed text folded by the same Lower(); quotes,
// percent signs and underscores are plain characters.
SqlText RoomSearchFilter(const RoomSearch& search);
SqlText BillSearchFilter(const BillSearch& search);

// The bills begun on any of the days from `firstDay` to `lastDay`, both whole.
SqlText BillDaysFilter(const QDate& firstDay, const QDate& lastDay);

// The same searches in words, for a printout's heading: "所有房间" or
// "所有记录" when nothing restricts the list.
QString RoomSearchWords(const RoomSearch& search);
QString BillSearchWords(const BillSearch& search);
QString BillDaysWords(const QDate& firstDay, const QDate& lastDay);

// The longest text a search field takes: far beyond any name or remark one
// searches for, and well inside the pattern length the engines accept
// (SQLite refuses patterns over 50,000 bytes, and the list would not open).
inline constexpr int SearchTextMaxLength = 1000;

// The condition that a text column contains `text` (see above).
SqlText ContainsText(const QString& column, const QString& text);
// The condition that at least one of the columns contains `text`; nothing for an empty text.
SqlText ContainsTextInAny(const QStringList& columns, const QString& text);

} // namespace gw
