#include "DatabaseCopy.h"

#include "DatabaseCreator.h"
#include "FileConnection.h"

#include "PartialFile.h"
#include "Schema.h"
#include "SqlDialect.h"
#include "TableFigures.h"
#include "Transaction.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

using T = Schema::ColumnType;

// Kept by the triggers on the money records, not copied: the target's
// triggers build it while the records arrive, and the check then compares it
// with the source's.
const QString derivedTable = u"MoneyMonth"_s;

// Enough rows per statement to save round trips to a server, few enough
// values for any engine's limit on bound values.
constexpr int valuesPerStatement = 400;

// The reads of one copy see one state of the source, whatever other desks
// write meanwhile, and write nothing.
class ReadSnapshot {
public:
    explicit ReadSnapshot(QSqlDatabase db) : database(std::move(db))
    {
        if (Dialect::isPostgres(database)) {
            QSqlQuery query(database);
            active = query.exec(u"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"_s);
            if (!active)
                errorText = query.lastError().text();
        } else {
            // SQLite reads one state from the first read of a transaction to its end.
            active = database.transaction();
            if (!active)
                errorText = database.lastError().text();
        }
    }
    ~ReadSnapshot()
    {
        if (!active)
            return;
        if (Dialect::isPostgres(database))
            QSqlQuery(database).exec(u"ROLLBACK"_s);
        else
            database.rollback();
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    bool isActive() const { return active; }
    QString error() const { return errorText; }

private:
    QSqlDatabase database;
    bool active = false;
    QString errorText;
};

QString keyColumnOf(const Schema::Table& table)
{
    for (const Schema::Column& column : table.columns) {
        if (column.type == T::Key)
            return QString::fromUtf16(column.name);
    }
    return {};
}

QStringList columnNames(const Schema::Table& table)
{
    QStringList names;
    for (const Schema::Column& column : table.columns)
        names << QString::fromUtf16(column.name);
    return names;
}

// SQLite keeps what a column was given, PostgreSQL wants its declared type:
// each value goes over as what its column holds.
QVariant storedValue(const QVariant& value, T type)
{
    switch (type) {
    case T::Key:
    case T::Integer:
    case T::Flag:
    case T::Fen:
    case T::Link:
        return value.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(value.toLongLong());
    case T::Amount:
        return value.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(value.toDouble());
    case T::DateTime:
    case T::Text:
        break;
    }
    return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.toString());
}

QString insertStatement(const QString& table, const QStringList& names, int rows)
{
    const QString one = u"("_s + QStringList(names.size(), u"?"_s).join(u", "_s) + u")"_s;
    return u"INSERT INTO %1 (%2) VALUES %3"_s.arg(table, names.join(u", "_s),
                                                  QStringList(rows, one).join(u", "_s));
}

QString lateText()
{
    return u"复制没有在限定时间内完成，已停止"_s;
}

// Writes the rows gathered so far in one statement.
bool flush(QSqlDatabase target, const QString& table, const QStringList& names, QVariantList* pending,
           QString* error)
{
    if (pending->isEmpty())
        return true;
    QSqlQuery insert(target);
    if (!insert.prepare(insertStatement(table, names, int(pending->size() / names.size())))) {
        *error = u"无法写入数据表 %1：%2"_s.arg(table, insert.lastError().text());
        return false;
    }
    for (const QVariant& value : std::as_const(*pending))
        insert.addBindValue(value);
    if (!insert.exec()) {
        *error = u"无法写入数据表 %1：%2"_s.arg(table, insert.lastError().text());
        return false;
    }
    pending->clear();
    return true;
}

struct TableCopy {
    qint64 rows = 0;
    qint64 largestKey = 0;
};

std::optional<TableCopy> copyRows(QSqlDatabase source, QSqlDatabase target, const Schema::Table& table,
                                  const QDeadlineTimer& deadline, QString* error)
{
    const QString name = QString::fromUtf16(table.name);
    const QStringList names = columnNames(table);
    const QString key = keyColumnOf(table);
    // Key order: the rows land as the source numbered them. A table without
    // a key is ordered by all its columns, so that its copy is the same
    // whichever engine reads it.
    QSqlQuery read(source);
    read.setForwardOnly(true);
    if (!read.exec(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(names.join(u", "_s), name,
                                                          key.isEmpty() ? names.join(u", "_s) : key))) {
        *error = u"无法读取数据表 %1：%2"_s.arg(name, read.lastError().text());
        return std::nullopt;
    }
    const int rowsPerStatement = std::max(1, valuesPerStatement / int(names.size()));
    TableCopy copied;
    QVariantList pending;
    while (read.next()) {
        for (int i = 0; i < names.size(); ++i)
            pending << storedValue(read.value(i), table.columns[size_t(i)].type);
        if (!key.isEmpty())
            copied.largestKey = std::max(copied.largestKey, read.value(0).toLongLong());
        ++copied.rows;
        if (copied.rows % rowsPerStatement == 0) {
            if (deadline.hasExpired()) {
                *error = lateText();
                return std::nullopt;
            }
            if (!flush(target, name, names, &pending, error))
                return std::nullopt;
        }
    }
    if (read.lastError().isValid()) {
        *error = u"无法读取数据表 %1：%2"_s.arg(name, read.lastError().text());
        return std::nullopt;
    }
    if (!flush(target, name, names, &pending, error))
        return std::nullopt;
    return copied;
}

// The tables, indexes, triggers and version mark of a new database, inside the
// copy's own transaction, so that a failed copy leaves not even the tables.
bool createSchema(QSqlDatabase db, QString* error)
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

bool copyTables(QSqlDatabase source, QSqlDatabase target, CopyReport* report, const QDeadlineTimer& deadline,
                QString* error)
{
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        if (name == derivedTable)
            continue;
        if (deadline.hasExpired()) {
            *error = lateText();
            return false;
        }
        const std::optional<TableCopy> copied = copyRows(source, target, table, deadline, error);
        if (!copied)
            return false;
        report->tables.append({name, copied->rows});
        const QString key = keyColumnOf(table);
        if (key.isEmpty())
            continue;
        const std::optional<qint64> counter = Dialect::keyCounter(source, name, key, error);
        if (!counter) {
            *error = u"无法读取数据表 %1 的编号计数：%2"_s.arg(name, *error);
            return false;
        }
        // The next key is never one already copied, whatever the source's
        // counter said.
        if (!Dialect::setKeyCounter(target, name, key, std::max(*counter, copied->largestKey + 1), error)) {
            *error = u"无法写入数据表 %1 的编号计数：%2"_s.arg(name, *error);
            return false;
        }
    }
    return true;
}

bool checkTables(QSqlDatabase source, QSqlDatabase target, QString* error)
{
    for (const Schema::Table& table : Schema::tables()) {
        const std::optional<TableFigures> original = readTableFigures(source, table, error);
        if (!original)
            return false;
        const std::optional<TableFigures> copy = readTableFigures(target, table, error);
        if (!copy)
            return false;
        if (const QString difference = compareTableFigures(*original, *copy); !difference.isEmpty()) {
            *error = u"复制后核对不符，新数据库没有保存：%1"_s.arg(difference);
            return false;
        }
    }
    return true;
}

} // namespace

qint64 CopyReport::totalRows() const
{
    qint64 total = 0;
    for (const CopiedTable& table : tables)
        total += table.rows;
    return total;
}

bool copyDatabase(QSqlDatabase source, QSqlDatabase target, CopyReport* report, QString* error,
                  QDeadlineTimer deadline)
{
    if (const QString present = FirstOwnTable(target); !present.isEmpty()) {
        *error = u"目标数据库不是空的（已有数据表 %1），不会覆盖"_s.arg(present);
        return false;
    }
    ReadSnapshot snapshot(source);
    if (!snapshot.isActive()) {
        *error = u"无法读取原数据库：%1"_s.arg(snapshot.error());
        return false;
    }
    // Schema, rows and counters land together: a target with tables but not
    // all their rows would open and then list and sum wrongly.
    Transaction transaction(target);
    if (!transaction.isActive()) {
        *error = u"无法写入新数据库：%1"_s.arg(transaction.error());
        return false;
    }
    if (!createSchema(target, error)) {
        *error = u"无法在新数据库中建立数据表：%1"_s.arg(*error);
        return false;
    }
    CopyReport copied;
    if (!copyTables(source, target, &copied, deadline, error) || !checkTables(source, target, error))
        return false;
    if (!transaction.commit()) {
        *error = u"无法写入新数据库：%1"_s.arg(transaction.error());
        return false;
    }
    // A server plans its reads by statistics it gathers only later on its
    // own; the desks' first hours on a freshly copied database would read
    // large tables the slow way. The copy is complete whatever this gives.
    if (Dialect::isPostgres(target))
        QSqlQuery(target).exec(u"ANALYZE"_s);
    *report = copied;
    return true;
}

bool copyDatabaseToFile(QSqlDatabase source, const QString& path, ExistingFile existing, CopyReport* report,
                        QString* error, QDeadlineTimer deadline)
{
    if (existing == ExistingFile::Refuse && QFileInfo::exists(path)) {
        *error = u"文件已经存在，不会覆盖：%1"_s.arg(path);
        return false;
    }
    // A copy that was killed left its partial file and journal; they go now.
    PartialFile::removeStale(path);
    PartialFile partial(path);
    {
        FileConnection connection(u"copy"_s, partial.path);
        QSqlDatabase db = connection.database();
        if (!db.open()) {
            *error = u"无法建立文件 %1：%2"_s.arg(path, db.lastError().text());
            return false;
        }
        if (!copyDatabase(source, db, report, error, deadline))
            return false;
    }
    return existing == ExistingFile::Replace ? partial.moveOver(path, error) : partial.moveTo(path, error);
}

} // namespace gw
