#pragma once

#include "SqlText.h"

#include <QSqlQuery>
#include <QString>

namespace gw {

// Prepares the statement, binds its values and runs it. On failure returns
// false with the engine's text in `error`; shows nothing.
bool runQuery(QSqlQuery& query, const SqlText& sql, QString* error);

// Runs a query on the program's connection. On failure shows the caller's
// message in a plain box and returns false; the query is then inactive.
bool OpenQuery(QSqlQuery& query, const SqlText& sql, const QString& failMessage);
// The same on a fresh query of the program's connection; check isActive().
QSqlQuery OpenTempQuery(const SqlText& sql, const QString& failMessage);

// Runs a statement and returns the number of rows it changed; on failure shows
// "SQL命令执行出错" and returns 0.
int ExecSql(const SqlText& sql);

} // namespace gw
