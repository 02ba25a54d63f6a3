#pragma once

#include "Schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace gw::test {

// Every row of `table` in key order (all columns in order for a table without
// a key), each value as its column's type reads it, so that rows read from two
// engines compare.
QList<QVariantList> rowsOf(QSqlDatabase db, const Schema::Table& table);

// Fails the running test unless every table of `actual` holds the rows of
// `expected`, value for value, but the tables named in `skipped`; check
// QTest::currentTestFailed() after it.
void compareDatabases(QSqlDatabase expected, QSqlDatabase actual, const QStringList& skipped = {});

// A connection of its own to a database file, for looking at a copy.
class FileLook {
public:
    explicit FileLook(const QString& path);
    ~FileLook();
    FileLook(const FileLook&) = delete;
    FileLook& operator=(const FileLook&) = delete;
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

private:
    const QString name;
};

} // namespace gw::test
