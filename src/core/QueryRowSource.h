#pragma once

#include "RecordTableModel.h"
#include "SqlText.h"

#include <QSqlQuery>

#include <memory>

namespace gw {

// The rows of one query on the program's connection, read forward as a grid
// asks for them, so a list of a million bills never sits in memory at once.
class QueryRowSource final : public RowSource {
public:
    // Runs the query; nothing with `error` set when it fails.
    static std::unique_ptr<QueryRowSource> open(const SqlText& sql, QString* error);

    QList<QVariantMap> next(int count) override;

private:
    QueryRowSource();
    QSqlQuery query;
};

} // namespace gw
