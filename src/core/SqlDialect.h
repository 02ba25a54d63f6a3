#pragma once

#include "DatabaseTarget.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace gw {

// The PostgreSQL channel every committed write to rooms, bills, consumption,
// bookings, money records, receivables and accounts is announced on; the
// payload is the table's name.
inline constexpr char16_t ChangeChannel[] = u"glidewarden_changes";

} // namespace gw

// The one small place where the two engines differ; everything else speaks
// one SQL text to both.
namespace gw::Dialect {

bool isPostgres(const QSqlDatabase& db);

// An amount in yuan (an SQL expression of double precision) as whole fen,
// half a fen away from zero, as the program rounds amounts itself
// (std::llround) and as SQLite's Round does; NULL stays NULL. PostgreSQL's
// Round, and its cast to an integer, take half a fen to the even fen, so a
// month's total there would differ from the same records in a file.
QString fenOf(Engine engine, const QString& amount);
QString fenOf(const QSqlDatabase& db, const QString& amount);

// A lock the current transaction holds until it ends, named by `name`, so that
// two desks doing the same thing take turns (PostgreSQL: an advisory lock).
// SQLite has one writer at a time already: nothing to do.
bool lockUntilCommit(QSqlDatabase db, const QString& name, QString* error);

// A lock the connection holds until unlockSession; `acquired` false when
// another connection holds it. SQLite: always acquired.
bool tryLockSession(QSqlDatabase db, const QString& name, bool* acquired, QString* error);
void unlockSession(QSqlDatabase db, const QString& name);

// The name of a result column in the case the SQL wrote it: PostgreSQL folds
// unquoted names to lower case ("moneyin") while rows are read by "MoneyIn".
// Looks the name up among the schema's columns, then in the query's own text.
QString resultFieldName(const QSqlQuery& query, int column);

// The tables the connection sees by their plain names. On PostgreSQL these are
// the tables of the search path (a desk user's own schema as much as
// "public"), where Qt's own list would name any table outside "public" as
// "schema.table".
QStringList tableNames(const QSqlDatabase& db);

// The columns of a table as the engine has them (Qt's PostgreSQL driver finds
// a table only by its folded, lower-case name).
QSqlRecord tableRecord(const QSqlDatabase& db, const QString& table);

// The key a table hands out next (SQLite: sqlite_sequence; PostgreSQL: the
// identity sequence of the key column), and setting it, so that a copy never
// hands out a key the source had already used.
std::optional<qint64> keyCounter(QSqlDatabase db, const QString& table, const QString& keyColumn, QString* error);
bool setKeyCounter(QSqlDatabase db, const QString& table, const QString& keyColumn, qint64 value, QString* error);

} // namespace gw::Dialect
