#include "Database.h"
#include "DatabaseCopy.h"
#include "Query.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

using T = Schema::ColumnType;

// A connection of its own to a database file, for looking at a copy.
class Look {
public:
    explicit Look(const QString& path) : name(u"look-"_s + QString::number(++counter))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Look()
    {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

private:
    static inline int counter = 0;
    const QString name;
};

QString keyOf(const Schema::Table& table)
{
    for (const Schema::Column& column : table.columns) {
        if (column.type == T::Key)
            return QString::fromUtf16(column.name);
    }
    return {};
}

// Every row of `table` in key order (all columns for a table without key),
// each value as its column's type reads it, so that two engines compare.
QList<QVariantList> rowsOf(QSqlDatabase db, const Schema::Table& table)
{
    QStringList names;
    for (const Schema::Column& column : table.columns)
        names << QString::fromUtf16(column.name);
    const QString key = keyOf(table);
    QSqlQuery query(db);
    const QString sql = u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(names.join(u", "_s), QString::fromUtf16(table.name),
                                                               key.isEmpty() ? names.join(u", "_s) : key);
    if (!query.exec(sql))
        qFatal("rowsOf: %s", qPrintable(query.lastError().text()));
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < names.size(); ++i) {
            const QVariant value = query.value(i);
            switch (table.columns[size_t(i)].type) {
            case T::Amount:
                row << (value.isNull() ? QVariant() : QVariant(value.toDouble()));
                break;
            case T::Text:
            case T::DateTime:
                row << (value.isNull() ? QVariant() : QVariant(value.toString()));
                break;
            default:
                row << (value.isNull() ? QVariant() : QVariant(value.toLongLong()));
            }
        }
        rows << row;
    }
    return rows;
}

qint64 sqliteCounter(QSqlDatabase db, const QString& table)
{
    QSqlQuery query(db);
    query.prepare(u"SELECT seq FROM sqlite_sequence WHERE name = ?"_s);
    query.addBindValue(table);
    if (!query.exec())
        qFatal("sqliteCounter: %s", qPrintable(query.lastError().text()));
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Every table holds the same rows, value for value.
void compareDatabases(QSqlDatabase expected, QSqlDatabase actual)
{
    for (const Schema::Table& table : Schema::tables()) {
        const QList<QVariantList> want = rowsOf(expected, table);
        const QList<QVariantList> got = rowsOf(actual, table);
        const QString name = QString::fromUtf16(table.name);
        QVERIFY2(want.size() == got.size(),
                 qPrintable(u"%1: %2 rows, copy %3"_s.arg(name).arg(want.size()).arg(got.size())));
        for (int i = 0; i < want.size(); ++i) {
            QVERIFY2(want[i] == got[i], qPrintable(u"%1 row %2"_s.arg(name).arg(i)));
        }
    }
}

void run(QSqlDatabase db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

} // namespace

// The copy between engines: every row, keys and key counters, checked before
// it lands, and nothing left behind when it does not.
class DatabaseCopyTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyHoldsEveryRowOfTheDemo();
    void deletedKeysAreNeverHandedOutAgain();
    void existingFileIsRefused();
    void targetHoldingOurTablesIsRefused();
    void failedCheckLeavesNoFile();
    void copyPastItsDeadlineLeavesNoFile();
    void replacingKeepsTheOldFileUntilTheCopyIsComplete();

private:
    std::unique_ptr<TestProgram> program;
    QString copyPath() const { return program->appDir() + u"copy.db"_s; }
    QStringList filesBeside() const
    {
        return QDir(program->appDir()).entryList({u"copy.db*"_s}, QDir::Files);
    }
};

void DatabaseCopyTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase(true);
}

void DatabaseCopyTest::cleanup()
{
    program.reset();
}

void DatabaseCopyTest::copyHoldsEveryRowOfTheDemo()
{
    CopyReport report;
    QString error;
    QVERIFY2(copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error),
             qPrintable(error));
    QCOMPARE(filesBeside(), QStringList{u"copy.db"_s});
    Look copy(copyPath());
    compareDatabases(Database::connection(), copy.database());
    QCOMPARE(Schema::check(copy.database()), QString());
    // The report lists each copied table with its rows; the monthly totals are
    // rebuilt, not copied.
    QCOMPARE(report.tables.size(), qsizetype(Schema::tables().size() - 1));
    QCOMPARE(report.tables.first().name, u"Room"_s);
    QCOMPARE(report.tables.first().rows, scalar(u"Select Count(*) From Room"_s).toLongLong());
    QVERIFY(scalar(u"Select Count(*) From MoneyMonth"_s).toInt() > 0);
    qint64 total = 0;
    for (const Schema::Table& table : Schema::tables()) {
        if (QString::fromUtf16(table.name) != u"MoneyMonth"_s)
            total += scalar(u"Select Count(*) From %1"_s.arg(QString::fromUtf16(table.name))).toLongLong();
    }
    QCOMPARE(report.totalRows(), total);
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        QCOMPARE(sqliteCounter(copy.database(), name), sqliteCounter(Database::connection(), name));
    }
}

// The last bills and money records deleted before the copy: their keys stay
// used at the target, as they would at the source.
void DatabaseCopyTest::deletedKeysAreNeverHandedOutAgain()
{
    const qint64 lastBill = scalar(u"Select Max(BillIndex) From Bill"_s).toLongLong();
    const qint64 lastMoney = scalar(u"Select Max(MoneyIndex) From MoneyTable"_s).toLongLong();
    QVERIFY(lastBill > 3 && lastMoney > 3);
    run(Database::connection(), u"Delete From Bill Where BillIndex > %1"_s.arg(lastBill - 2));
    run(Database::connection(), u"Delete From MoneyTable Where MoneyIndex > %1"_s.arg(lastMoney - 2));
    CopyReport report;
    QString error;
    QVERIFY2(copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error),
             qPrintable(error));
    Look copy(copyPath());
    QSqlQuery insert(copy.database());
    QVERIFY(insert.exec(u"INSERT INTO Bill (BillSerial) VALUES ('x')"_s));
    QCOMPARE(insert.lastInsertId().toLongLong(), lastBill + 1);
    QVERIFY(insert.exec(u"INSERT INTO MoneyTable (MoneySerial) VALUES ('x')"_s));
    QCOMPARE(insert.lastInsertId().toLongLong(), lastMoney + 1);
}

void DatabaseCopyTest::existingFileIsRefused()
{
    {
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error));
    QCOMPARE(error, u"文件已经存在，不会覆盖：%1"_s.arg(copyPath()));
    QFile file(copyPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("mine"));
    QCOMPARE(filesBeside(), QStringList{u"copy.db"_s});
}

void DatabaseCopyTest::targetHoldingOurTablesIsRefused()
{
    Look target(copyPath());
    run(target.database(), u"CREATE TABLE Book (BookIndex INTEGER PRIMARY KEY, BookRoom TEXT)"_s);
    run(target.database(), u"INSERT INTO Book VALUES (7, 'A1')"_s);
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabase(Database::connection(), target.database(), &report, &error));
    QCOMPARE(error, u"目标数据库不是空的（已有数据表 Book），不会覆盖"_s);
    QCOMPARE(target.database().tables(), QStringList{u"Book"_s});
    QSqlQuery query(target.database());
    QVERIFY(query.exec(u"SELECT BookRoom FROM Book"_s) && query.next());
    QCOMPARE(query.value(0).toString(), u"A1"_s);
}

// Monthly totals that no longer match the money records: the copy's own totals,
// built from the records, differ, and the copy must not land.
void DatabaseCopyTest::failedCheckLeavesNoFile()
{
    const QString month = scalar(u"Select Min(MonthKey) From MoneyMonth Where MonthAccount = 2"_s).toString();
    QVERIFY(!month.isEmpty());
    run(Database::connection(), u"Update MoneyMonth Set MonthSumFen = MonthSumFen + 1"
                                " Where MonthAccount = 2 And MonthKey = '%1'"_s.arg(month));
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error));
    QCOMPARE(error, u"复制后核对不符，新数据库没有保存：数据表 MoneyMonth 的字段 MonthSumFen 的合计不一致"
                    "（原数据库 %1，新数据库 %2）"_s
                        .arg(scalar(u"Select Sum(MonthSumFen) From MoneyMonth"_s).toLongLong())
                        .arg(scalar(u"Select Sum(MonthSumFen) From MoneyMonth"_s).toLongLong() - 1));
    QCOMPARE(filesBeside(), QStringList());
    QVERIFY(report.tables.isEmpty());
}

void DatabaseCopyTest::copyPastItsDeadlineLeavesNoFile()
{
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Refuse, &report, &error,
                                QDeadlineTimer(0)));
    QCOMPARE(error, u"复制没有在限定时间内完成，已停止"_s);
    QCOMPARE(filesBeside(), QStringList());
}

// A backup replaces the older one of its name only when it is complete: a
// failed one leaves the older file as it was.
void DatabaseCopyTest::replacingKeepsTheOldFileUntilTheCopyIsComplete()
{
    {
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older backup");
    }
    CopyReport report;
    QString error;
    QVERIFY(!copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Replace, &report, &error,
                                QDeadlineTimer(0)));
    QFile older(copyPath());
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older backup"));
    older.close();
    QVERIFY2(copyDatabaseToFile(Database::connection(), copyPath(), ExistingFile::Replace, &report, &error),
             qPrintable(error));
    QCOMPARE(filesBeside(), QStringList{u"copy.db"_s});
    Look copy(copyPath());
    compareDatabases(Database::connection(), copy.database());
}

QTEST_GUILESS_MAIN(DatabaseCopyTest)
#include "DatabaseCopyTest.moc"
