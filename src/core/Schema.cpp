#include "Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw::Schema {

namespace {

using T = ColumnType;

QString columnDefinition(const Column& column)
{
    const QString name = QString::fromUtf16(column.name);
    switch (column.type) {
    case T::Key:
        // AUTOINCREMENT: a deleted key is never handed out again.
        return name + u" INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    case T::Integer:
    case T::Flag:
        return name + u" INTEGER DEFAULT 0"_s;
    case T::Amount:
        return name + u" DOUBLE PRECISION DEFAULT 0"_s;
    case T::DateTime:
        return name + u" TEXT"_s; // canonical "yyyy-MM-dd HH:mm:ss"
    case T::Text:
        return name + u" TEXT DEFAULT ''"_s;
    case T::Fen:
        return name + u" BIGINT DEFAULT 0"_s;
    }
    return name;
}

struct Since {
    const char16_t* statement;
    int since;
};

// The columns that lists filter, join and sort on.
const Since indexStatements[] = {
    {u"CREATE INDEX IX_RoomState ON Room (RoomState)", 1},
    {u"CREATE INDEX IX_RoomName ON Room (RoomName)", 1},
    {u"CREATE INDEX IX_CostRoomBill ON Cost (CostRoom, CostBill)", 1},
    {u"CREATE INDEX IX_CostBill ON Cost (CostBill)", 1},
    {u"CREATE INDEX IX_BookRoom ON Book (BookRoom)", 1},
    {u"CREATE INDEX IX_BillBeginTime ON Bill (BillBeginTime)", 1},
    {u"CREATE INDEX IX_BillSerial ON Bill (BillSerial)", 1},
    {u"CREATE INDEX IX_MoneySerial ON MoneyTable (MoneySerial)", 1},
    {u"CREATE INDEX IX_MoneyGetPay ON MoneyTable (MoneyGetPay)", 1},
    {u"CREATE INDEX IX_MoneyKind ON MoneyTable (MoneyKind)", 1},
    {u"CREATE INDEX IX_GetPayKindUser ON GetPay (GetPayKind, GetPayUser)", 1},
    {u"CREATE INDEX IX_ParameterType ON Parameter (ParameterType)", 1},
    {u"CREATE INDEX IX_ShiftDeskEnd ON ShiftClose (ShiftDesk, ShiftEndTime)", 2},
    {u"CREATE INDEX IX_AuditTime ON AuditLog (AuditTime)", 2},
    {u"CREATE INDEX IX_BillCreateTime ON Bill (BillCreateTime)", 2},
    // Holds MoneySum, so that an account's records of part of a month are
    // summed from the index alone (version 1 had it without MoneySum).
    {u"CREATE INDEX IX_MoneyAccountCreateSum ON MoneyTable (MoneyAccount, MoneyCreateTime, MoneySum)", 2},
    // The report list's first screen in date order, without sorting the book;
    // with the account, rows of other books are passed over in the index alone.
    {u"CREATE INDEX IX_MoneyCreateTime ON MoneyTable (MoneyCreateTime, MoneyAccount)", 2},
    // The key the triggers below add to.
    {u"CREATE UNIQUE INDEX IX_MoneyMonth ON MoneyMonth (MonthAccount, MonthKey)", 2},
};

// What a money record adds to its account's month, in whole fen, each amount
// rounded to the fen it was entered in, exactly as the sums over MoneyTable
// count it.
QString fen(const QString& row, const char16_t* column)
{
    return u"Coalesce(Cast(Round(%1.%2 * 100) As BigInt), 0)"_s.arg(row, QString::fromUtf16(column));
}

QString addToMonth(const QString& row)
{
    return u"INSERT INTO MoneyMonth (MonthAccount, MonthKey, MonthCount, MonthInFen, MonthOutFen, MonthSumFen)"
           " VALUES (%1.MoneyAccount, Substr(%1.MoneyCreateTime, 1, 7), 1, %2, %3, %4)"
           " ON CONFLICT (MonthAccount, MonthKey) DO UPDATE SET MonthCount = MonthCount + 1,"
           " MonthInFen = MonthInFen + excluded.MonthInFen, MonthOutFen = MonthOutFen + excluded.MonthOutFen,"
           " MonthSumFen = MonthSumFen + excluded.MonthSumFen;"_s.arg(row, fen(row, u"MoneyIn"),
                                                                      fen(row, u"MoneyOut"), fen(row, u"MoneySum"));
}

QString takeFromMonth(const QString& row)
{
    return u"UPDATE MoneyMonth SET MonthCount = MonthCount - 1, MonthInFen = MonthInFen - %2,"
           " MonthOutFen = MonthOutFen - %3, MonthSumFen = MonthSumFen - %4"
           " WHERE MonthAccount = %1.MoneyAccount AND MonthKey = Substr(%1.MoneyCreateTime, 1, 7);"_s.arg(
               row, fen(row, u"MoneyIn"), fen(row, u"MoneyOut"), fen(row, u"MoneySum"));
}

// MoneyMonth holds, per account and month ("yyyy-MM", the first seven
// characters of MoneyCreateTime), the count and fen sums of its money records,
// so that a balance reads a few hundred month rows instead of the whole book.
// These triggers keep it right on every write to MoneyTable, whoever makes it.
// A record without a date is in no month, as it is before no day.
// PostgreSQL runs a trigger body only as a function: each becomes a PL/pgSQL
// function `RETURNS trigger` holding the same statement (NEW and OLD as here,
// ON CONFLICT as written) and `CREATE TRIGGER … FOR EACH ROW EXECUTE FUNCTION`,
// with the WHEN condition kept on the trigger.
struct Trigger {
    const char16_t* head;
    const char16_t* row;
    bool adds;
};
const Trigger moneyMonthTriggers[] = {
    {u"CREATE TRIGGER TR_MoneyMonthInsert AFTER INSERT ON MoneyTable FOR EACH ROW"
     " WHEN NEW.MoneyCreateTime IS NOT NULL",
     u"NEW", true},
    {u"CREATE TRIGGER TR_MoneyMonthDelete AFTER DELETE ON MoneyTable FOR EACH ROW", u"OLD", false},
    {u"CREATE TRIGGER TR_MoneyMonthUpdateOld"
     " AFTER UPDATE OF MoneyAccount, MoneyCreateTime, MoneyIn, MoneyOut, MoneySum ON MoneyTable FOR EACH ROW",
     u"OLD", false},
    {u"CREATE TRIGGER TR_MoneyMonthUpdateNew"
     " AFTER UPDATE OF MoneyAccount, MoneyCreateTime, MoneyIn, MoneyOut, MoneySum ON MoneyTable FOR EACH ROW"
     " WHEN NEW.MoneyCreateTime IS NOT NULL",
     u"NEW", true},
};

QStringList triggerStatements()
{
    QStringList statements;
    for (const Trigger& trigger : moneyMonthTriggers) {
        const QString row = QString::fromUtf16(trigger.row);
        statements << QString::fromUtf16(trigger.head) + u" BEGIN "_s +
                          (trigger.adds ? addToMonth(row) : takeFromMonth(row)) + u" END"_s;
    }
    return statements;
}

QString createTable(const Table& table)
{
    QStringList columns;
    for (const Column& column : table.columns)
        columns << columnDefinition(column);
    return u"CREATE TABLE %1 (%2)"_s.arg(QString::fromUtf16(table.name), columns.join(u", "_s));
}

} // namespace

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = {
        {u"Room",
         {{u"RoomIndex", T::Key},
          {u"RoomName", T::Text},
          {u"RoomType", T::Text},
          {u"RoomPrice", T::Amount},
          {u"RoomRemark", T::Text},
          {u"RoomState", T::Text},
          {u"RoomUser", T::Text},
          {u"RoomBeginTime", T::DateTime},
          {u"RoomEndTime", T::DateTime},
          {u"RoomOtherCost", T::Amount},
          {u"RoomNote", T::Text}}},
        {u"Book",
         {{u"BookIndex", T::Key},
          {u"BookRoom", T::Text},
          {u"BookBeginTime", T::DateTime},
          {u"BookEndTime", T::DateTime},
          {u"BookUseTime", T::Text},
          {u"BookRemark", T::Text}}},
        {u"CostReason",
         {{u"CostReasonIndex", T::Key}, {u"CostReasonName", T::Text}, {u"CostReasonPrice", T::Amount}}},
        {u"Cost",
         {{u"CostIndex", T::Key},
          {u"CostBill", T::Integer},
          {u"CostRoom", T::Text},
          {u"CostReason", T::Text},
          {u"CostMoney", T::Amount},
          {u"CostRemark", T::Text}}},
        {u"Bill",
         {{u"BillIndex", T::Key},
          {u"BillSerial", T::Text},
          {u"BillCreateTime", T::DateTime},
          {u"BillBeginTime", T::DateTime},
          {u"BillEndTime", T::DateTime},
          {u"BillRoomName", T::Text},
          {u"BillRoomUser", T::Text},
          {u"BillRoomPrice", T::Amount},
          {u"BillRoomType", T::Text},
          {u"BillRoomCost", T::Amount},
          {u"BillOtherCost", T::Amount},
          {u"BillTotalCost", T::Amount},
          {u"BillRemark", T::Text},
          // Who checked the room out, and at which desk (empty before version 2).
          {u"BillUser", T::Text, 2},
          {u"BillDesk", T::Text, 2},
          // The billing unit in minutes the room charge was worked out by;
          // older bills were charged by the hour (60).
          {u"BillUnit", T::Integer, 3}}},
        {u"Account",
         {{u"AccountIndex", T::Key},
          {u"AccountName", T::Text},
          {u"AccountType", T::Integer},
          {u"AccountBase", T::Amount},
          {u"AccountRemark", T::Text},
          {u"AccountPower", T::Text}}},
        {u"MoneyTable",
         {{u"MoneyIndex", T::Key},
          {u"MoneyKind", T::Text},
          {u"MoneyGetPay", T::Integer},
          {u"MoneySerial", T::Text},
          {u"MoneyAccount", T::Integer},
          {u"MoneyUser", T::Text},
          {u"MoneyRecordTime", T::DateTime},
          {u"MoneyCreateTime", T::DateTime},
          {u"MoneyIn", T::Amount},
          {u"MoneyOut", T::Amount},
          {u"MoneySum", T::Amount},
          {u"MoneyReason", T::Text},
          {u"MoneyMan", T::Text},
          {u"MoneyType", T::Text},
          {u"MoneyToken", T::Text},
          {u"MoneyRemark", T::Text},
          {u"MoneyPower", T::Text}}},
        {u"GetPay",
         {{u"GetPayIndex", T::Key},
          {u"GetPayTime", T::DateTime},
          {u"GetPayUser", T::Text},
          {u"GetPayKind", T::Text},
          {u"GetPaySum", T::Amount},
          {u"GetPaySum2", T::Amount},
          {u"GetPaySum3", T::Amount},
          {u"GetPayReason", T::Text},
          {u"GetPayRemark", T::Text},
          {u"GetPayMan", T::Text},
          {u"GetPayPower", T::Text}}},
        {u"Parameter",
         {{u"ParameterIndex", T::Key}, {u"ParameterType", T::Integer}, {u"ParameterValue", T::Text}}},
        {u"Power",
         {{u"PowerIndex", T::Key}, {u"PowerName", T::Text}, {u"PowerKey", T::Text}, {u"PowerRange", T::Text}}},
        {u"PrintTable",
         {{u"PrintIndex", T::Integer},
          {u"PrintEnable", T::Flag},
          {u"AccountName", T::Text},
          {u"PrintValue1", T::Text},
          {u"PrintValue2", T::Text},
          {u"PrintValue3", T::Text},
          {u"PrintValue4", T::Text},
          {u"PrintValue5", T::Text},
          {u"PrintValue6", T::Text},
          {u"PrintValue7", T::Text},
          {u"PrintValue8", T::Text},
          {u"PrintValue9", T::Text},
          {u"PrintValue10", T::Text}}},
        // DayIndex keeps the scratch rows in their stored order.
        {u"PrintDay",
         {{u"DayIndex", T::Key},
          {u"DayEnable", T::Flag},
          {u"DayName", T::Text},
          {u"DayGetNum", T::Text},
          {u"DayGetSum", T::Text},
          {u"DayPayNum", T::Text},
          {u"DayPaySum", T::Text},
          {u"DayBalance", T::Text}}},
        // One row per closed shift; never edited once written.
        {u"ShiftClose",
         {{u"ShiftIndex", T::Key},
          {u"ShiftSerial", T::Text},
          {u"ShiftUser", T::Text},
          {u"ShiftDesk", T::Text},
          {u"ShiftBeginTime", T::DateTime},
          {u"ShiftEndTime", T::DateTime},
          {u"ShiftBillCount", T::Integer},
          {u"ShiftRoomCost", T::Amount},
          {u"ShiftOtherCost", T::Amount},
          {u"ShiftTotalCost", T::Amount},
          {u"ShiftFloat", T::Amount},
          {u"ShiftPaidIn", T::Amount},
          {u"ShiftPaidOut", T::Amount},
          {u"ShiftPaidRemark", T::Text},
          {u"ShiftExpected", T::Amount},
          {u"ShiftCounted", T::Amount},
          {u"ShiftDifference", T::Amount},
          {u"ShiftCount100", T::Integer},
          {u"ShiftCount50", T::Integer},
          {u"ShiftCount20", T::Integer},
          {u"ShiftCount10", T::Integer},
          {u"ShiftCount5", T::Integer},
          {u"ShiftCount1", T::Integer},
          {u"ShiftCount05", T::Integer},
          {u"ShiftCount01", T::Integer},
          {u"ShiftRemark", T::Text}},
         2},
        // Who changed what and when; the program only ever appends to it.
        {u"AuditLog",
         {{u"AuditIndex", T::Key},
          {u"AuditTime", T::DateTime},
          {u"AuditUser", T::Text},
          {u"AuditAction", T::Text},
          {u"AuditObject", T::Text},
          {u"AuditBefore", T::Text},
          {u"AuditAfter", T::Text}},
         2},
        // Running totals of MoneyTable per account and month, kept by triggers.
        {u"MoneyMonth",
         {{u"MonthAccount", T::Integer},
          {u"MonthKey", T::Text},
          {u"MonthCount", T::Integer},
          {u"MonthInFen", T::Fen},
          {u"MonthOutFen", T::Fen},
          {u"MonthSumFen", T::Fen}},
         2},
    };
    return all;
}

QStringList createStatements()
{
    QStringList statements;
    for (const Table& table : tables())
        statements << createTable(table);
    for (const Since& index : indexStatements)
        statements << QString::fromUtf16(index.statement);
    statements << triggerStatements();
    statements << u"PRAGMA user_version = %1"_s.arg(version);
    return statements;
}

namespace {

// The tables, columns and indexes that step `stepVersion` adds, as their
// definitions above say: a new column goes to the end of its table.
QStringList additionsOf(int stepVersion)
{
    QStringList statements;
    for (const Table& table : tables()) {
        if (table.since == stepVersion) {
            statements << createTable(table);
            continue;
        }
        for (const Column& column : table.columns) {
            if (column.since == stepVersion && table.since < stepVersion)
                statements << u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(QString::fromUtf16(table.name),
                                                                    columnDefinition(column));
        }
    }
    for (const Since& index : indexStatements) {
        if (index.since == stepVersion)
            statements << QString::fromUtf16(index.statement);
    }
    return statements;
}

// The running totals of the records a file already holds.
QString fillMoneyMonth()
{
    const QString row = u"MoneyTable"_s;
    return u"INSERT INTO MoneyMonth (MonthAccount, MonthKey, MonthCount, MonthInFen, MonthOutFen, MonthSumFen)"
           " SELECT MoneyAccount, Substr(MoneyCreateTime, 1, 7), Count(*), Sum(%1), Sum(%2), Sum(%3)"
           " FROM MoneyTable WHERE MoneyCreateTime IS NOT NULL"
           " GROUP BY MoneyAccount, Substr(MoneyCreateTime, 1, 7)"_s.arg(
               fen(row, u"MoneyIn"), fen(row, u"MoneyOut"), fen(row, u"MoneySum"));
}

} // namespace

std::vector<Step> upgradeSteps()
{
    return {
        // Shift closes, the change log, who checked a bill out where, and the
        // running totals of the money records.
        {2, QStringList{u"DROP INDEX IF EXISTS IX_MoneyAccountCreate"_s} + additionsOf(2) + triggerStatements() +
                QStringList{fillMoneyMonth()}},
        // The billing unit of each bill; every bill before it counted whole hours.
        {3, additionsOf(3) + QStringList{u"UPDATE Bill SET BillUnit = 60"_s}},
    };
}

int fileVersion(QSqlDatabase db, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next()) {
        *error = u"文件已损坏，或不是数据库文件（%1）"_s.arg(query.lastError().text());
        return -1;
    }
    return query.value(0).toInt();
}

QString check(QSqlDatabase db)
{
    QString problem;
    const int recorded = fileVersion(db, &problem);
    if (recorded < 0)
        return problem;
    if (recorded > version)
        return u"该数据库由更新版本的软件创建（版本 %1），本软件无法使用"_s.arg(recorded);

    // A file without a version mark is checked against the first version's tables.
    const int checked = std::max(recorded, 1);
    QSqlQuery query(db);
    const QStringList present = db.tables();
    for (const Table& table : tables()) {
        if (table.since > checked)
            continue;
        const QString name = QString::fromUtf16(table.name);
        if (!present.contains(name, Qt::CaseInsensitive))
            return u"该文件不是本软件的数据库（缺少数据表 %1）"_s.arg(name);
        const QSqlRecord record = db.record(name);
        for (const Column& column : table.columns) {
            if (column.since <= checked && record.indexOf(QString::fromUtf16(column.name)) < 0)
                return u"该文件不是本软件的数据库（数据表 %1 缺少字段 %2）"_s.arg(
                    name, QString::fromUtf16(column.name));
        }
    }
    if (recorded < 1)
        return u"该文件不是本软件的数据库（没有版本标记）"_s;
    // Every list and sum leaves out the row with key 1 of these tables and
    // counts real rows from key 2; without it they would be wrong. The
    // supervisor is not among them: it is a user that may be deleted.
    for (const char16_t* table : {u"Room", u"Bill", u"Book", u"Account", u"GetPay"}) {
        const QString name = QString::fromUtf16(table);
        if (!query.exec(u"Select Count(*) From %1 Where %1Index = 1"_s.arg(name)) || !query.next())
            return u"文件已损坏，或不是数据库文件（%1）"_s.arg(query.lastError().text());
        if (query.value(0).toInt() == 0)
            return u"数据库不完整（数据表 %1 缺少编号为 1 的保留行），请换用备份或新建数据库"_s.arg(name);
    }
    return {};
}

} // namespace gw::Schema
