#pragma once

#include "RecordTableModel.h"
#include "SqlText.h"

#include <QSqlQuery>
#include <QStringList>

#include <memory>
#include <optional>

namespace gw {

// The rows of one query on the program's connection, read forward as a grid
// asks for them, so a list of a million bills never sits in memory at once.
// Its statement stays open only while rows are left to read and the list is
// on screen: an open read holds SQLite's file lock, which keeps other
// programs from writing and a backup by VACUUM from running.
class QueryRowSource final : public RowSource {
public:
    // Runs the query; nothing with `error` set when it fails.
    static std::unique_ptr<QueryRowSource> open(const SqlText& sql, QString* error);

    QList<QVariantMap> next(int count) override;
    bool atEnd() const override { return ended; }
    // Closes the statement; the next call of next() runs the query again and
    // goes on after the rows already given, or starts over when the row last
    // given is no longer where it was.
    void release() override;
    bool startedOver() const override { return restarted; }
    QString failure() const override { return failed; }
    // Whether the statement is open on the connection.
    bool holdsStatement() const { return query.isActive(); }

private:
    explicit QueryRowSource(const SqlText& statement);
    bool run(QString* error);
    bool resume();
    void fail(const QString& error);
    std::optional<QVariantMap> readRow();

    SqlText sql;
    QSqlQuery query;
    QStringList names;
    // One row read ahead, so that the end is known with the last row given.
    std::optional<QVariantMap> ahead;
    qsizetype given = 0;
    // The row given last, to know the list again when it is read again.
    QVariantMap lastGiven;
    bool ended = false;
    bool restarted = false;
    QString failed;
};

} // namespace gw
