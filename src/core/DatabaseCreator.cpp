/*
 * Builds a new database, either a SQLite file or an empty PostgreSQL database, and checks a
 * database for tables of ours before anything is written. The create statements run first, then
 * the fixed rows the rest of the program expects by key, then PostgreSQL key counters are moved
 * past those rows, then optional demo rows, all inside one transaction that is committed only at
 * the end. A SQLite file is built under a partial name and renamed onto the target path only after
 * that commit. createEmptySchema runs the same statements without rows, for a copy to fill.
 */
#include "DatabaseCreator.h"

#include "FileConnection.h"

#include "DemoData.h"
#include "PartialFile.h"
#include "Query.h"
#include "Rows.h"
#include "Database.h"
#include "Schema.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Enough scratch rows for a monthly summary of 60 accounts and a month of days.
constexpr int printTableRows = 61;
constexpr int printDayRows = 33;

// Writes the fixed rows: key 1 in five tables, a supervisor, cash with key 2, the checkout texts
// and the blank print rows. A negative result from insertRow counts as failure and stops at that
// insert, before any later row is written.
bool insertAll(QSqlDatabase db, QString* error)
{
    const QString empty;
    const Columns reserved[] = {
        {{u"RoomIndex"_s, 1}, {u"RoomName"_s, empty}, {u"RoomPrice"_s, 0}, {u"RoomOtherCost"_s, 0}},
        {{u"BillIndex"_s, 1}, {u"BillRoomCost"_s, 0}, {u"BillOtherCost"_s, 0}, {u"BillTotalCost"_s, 0}},
        {{u"BookIndex"_s, 1}, {u"BookRoom"_s, empty}},
        {{u"AccountIndex"_s, 1}, {u"AccountName"_s, empty}, {u"AccountType"_s, 0}, {u"AccountBase"_s, 0}},
        {{u"GetPayIndex"_s, 1}, {u"GetPaySum"_s, 0}, {u"GetPaySum2"_s, 0}, {u"GetPaySum3"_s, 0}},
    };
    // Paired by position with `reserved`: reservedTables[i] gets reserved[i], so both arrays must
    // keep the same order and match the loop's count of 5.
    const char16_t* const reservedTables[] = {u"Room", u"Bill", u"Book", u"Account", u"GetPay"};
    for (int i = 0; i < 5; ++i) {
        if (insertRow(db, QString::fromUtf16(reservedTables[i]), reserved[i], error) < 0)
            return false;
    }

    if (insertRow(db, u"Power"_s,
                  {{u"PowerName"_s, u"经营主管"_s},
                   {u"PowerKey"_s, empty},
                   {u"PowerRange"_s, u"经营报表，财务管理，参数设置"_s}},
                  error) < 0)
        return false;
    // The account that checkout posts to by default.
    if (insertRow(db, u"Account"_s,
                  {{u"AccountIndex"_s, 2},
                   {u"AccountName"_s, u"现金"_s},
                   {u"AccountType"_s, 2},
                   {u"AccountBase"_s, 0},
                   {u"AccountRemark"_s, empty},
                   {u"AccountPower"_s, empty}},
                  error) < 0)
        return false;
    // The texts checkout writes into its income record.
    const std::pair<int, const char16_t*> parameters[] = {{1, u"销售收入"}, {2, u"现金"}, {3, u"收据"}};
    for (const auto& [type, value] : parameters) {
        if (insertRow(db, u"Parameter"_s, {{u"ParameterType"_s, type}, {u"ParameterValue"_s, QString::fromUtf16(value)}},
                      error) < 0)
            return false;
    }
    // PrintIndex runs 1 to 61, and each row also gets ten blank columns, PrintValue1 to
    // PrintValue10.
    for (int i = 1; i <= printTableRows; ++i) {
        Columns row = {{u"PrintIndex"_s, i}, {u"PrintEnable"_s, 0}, {u"AccountName"_s, empty}};
        for (int v = 1; v <= 10; ++v)
            row.append({u"PrintValue%1"_s.arg(v), empty});
        if (insertRow(db, u"PrintTable"_s, row, error) < 0)
            return false;
    }
    // PrintDay rows get no index here, only the cleared flag and a blank name.
    for (int i = 1; i <= printDayRows; ++i) {
        if (insertRow(db, u"PrintDay"_s, {{u"DayEnable"_s, 0}, {u"DayName"_s, empty}}, error) < 0)
            return false;
    }
    return true;
}

// Runs each statement for the engine the connection reports, in the order Schema lists them, and
// stops at the first failure with that statement's error text. Statements already run stay inside
// the caller's transaction.
bool runCreateStatements(QSqlDatabase db, QString* error)
{
    QSqlQuery query(db);
    const Engine engine = Dialect::isPostgres(db) ? Engine::PostgreSQL : Engine::SQLite;
    for (const QString& statement : Schema::createStatements(engine)) {
        if (!query.exec(statement)) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// Rows written with their key (the reserved rows, the cash account) leave a
// PostgreSQL sequence where it was, and its next key would collide with them;
// SQLite moves its counter by itself.
bool moveKeyCountersPastRows(QSqlDatabase db, QString* error)
{
    if (!Dialect::isPostgres(db))
        return true;
    QSqlQuery query(db);
    for (const Schema::Table& table : Schema::tables()) {
        for (const Schema::Column& column : table.columns) {
            if (column.type != Schema::ColumnType::Key)
                continue;
            const QString name = QString::fromUtf16(table.name);
            const QString key = QString::fromUtf16(column.name);
            // For Account with keys 1 and 2 this gives 3; an empty table gives 1.
            if (!query.exec(u"SELECT Coalesce(Max(%1), 0) + 1 FROM %2"_s.arg(key, name)) || !query.next()) {
                *error = query.lastError().text();
                return false;
            }
            const qint64 next = query.value(0).toLongLong();
            // Releases the Max result before the counter is read and set on the same connection.
            query.finish();
            const auto current = Dialect::keyCounter(db, name, key, error);
            if (!current)
                return false;
            // Only raised, never lowered: a counter already at or past Max+1 is left alone.
            if (*current < next && !Dialect::setKeyCounter(db, name, key, next, error))
                return false;
        }
    }
    return true;
}

bool build(QSqlDatabase db, bool demo, QString* error)
{
    // Tables and rows land together: a file with tables but without its rows
    // would open and then list and sum wrongly.
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    if (!runCreateStatements(db, error))
        return false;
    // The counters move after every row written with its key and before the demo rows, which take
    // their keys from those counters.
    if (!insertAll(db, error) || !moveKeyCountersPastRows(db, error))
        return false;
    if (demo && !addDemoData(db, error))
        return false;
    // Every early return above skips this commit, so no created table or row is committed on
    // failure.
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}


} // namespace

// The same transaction as build but only the create statements: no fixed rows and no counter move,
// since a copy writes the source's rows with their keys and its counters.
bool createEmptySchema(QSqlDatabase db, QString* error)
{
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    if (!runCreateStatements(db, error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

bool createDatabase(const DatabaseTarget& target, bool demo, QString* error)
{
    if (!target.isPostgres())
        return createDatabase(target.location, demo, error);
    // A fresh connection name per call, so it cannot clash with the program's own connection or
    // another creation running at once.
    const QString name = u"create-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!Database::connectTo(target, name, error))
        return false;
    // The inner scope drops the QSqlDatabase handle before the named connection is closed, and the
    // connection is closed whether the check refused or the build failed.
    bool built = false;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // Another desk's data is never overwritten, nor mixed with new rows.
        if (const QString existing = FirstOwnTable(db); !existing.isEmpty())
            *error = u"该数据库已有本软件的数据表（%1），不会覆盖：%2"_s.arg(existing, target.displayName());
        else
            built = build(db, demo, error);
    }
    Database::disconnect(name);
    return built;
}

bool createDatabase(const QString& path, bool demo, QString* error)
{
    // An existing path is refused before any partial file is touched.
    if (QFileInfo::exists(path)) {
        *error = u"文件已经存在，不会覆盖：%1"_s.arg(path);
        return false;
    }
    // Built under another name and renamed into place only when complete, so
    // that an interrupted creation never leaves a file under the target's name.
    // One that was killed left its partial file and journal; they go now.
    PartialFile::removeStale(path);
    PartialFile partial(path);
    {
        // The connection opens the partial file, not `path`; leaving the scope closes it before
        // the rename.
        FileConnection connection(u"create"_s, partial.path);
        QSqlDatabase db = connection.database();
        if (!db.open()) {
            *error = db.lastError().text();
            return false;
        }
        if (!build(db, demo, error))
            return false;
    }
    // Reached only after build has committed; moveTo reports through `error` when it fails.
    return partial.moveTo(path, error);
}

// Schema's tables are tried in Schema's order and the first one present is named; ServerInfo is
// tried only after all of them. Matching ignores case because PostgreSQL reports unquoted names in
// lower case.
QString FirstOwnTable(const QSqlDatabase& db)
{
    const QStringList present = Dialect::tableNames(db);
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        if (present.contains(name, Qt::CaseInsensitive))
            return name;
    }
    if (present.contains(u"ServerInfo"_s, Qt::CaseInsensitive))
        return u"ServerInfo"_s;
    return {};
}

} // namespace gw
