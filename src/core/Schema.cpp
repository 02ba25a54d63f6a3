#include "Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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
    }
    return name;
}

// The columns that lists filter, join and sort on.
const char16_t* const indexStatements[] = {
    u"CREATE INDEX IX_RoomState ON Room (RoomState)",
    u"CREATE INDEX IX_RoomName ON Room (RoomName)",
    u"CREATE INDEX IX_CostRoomBill ON Cost (CostRoom, CostBill)",
    u"CREATE INDEX IX_CostBill ON Cost (CostBill)",
    u"CREATE INDEX IX_BookRoom ON Book (BookRoom)",
    u"CREATE INDEX IX_BillBeginTime ON Bill (BillBeginTime)",
    u"CREATE INDEX IX_BillSerial ON Bill (BillSerial)",
    u"CREATE INDEX IX_MoneyAccountCreate ON MoneyTable (MoneyAccount, MoneyCreateTime)",
    u"CREATE INDEX IX_MoneySerial ON MoneyTable (MoneySerial)",
    u"CREATE INDEX IX_MoneyGetPay ON MoneyTable (MoneyGetPay)",
    u"CREATE INDEX IX_MoneyKind ON MoneyTable (MoneyKind)",
    u"CREATE INDEX IX_GetPayKindUser ON GetPay (GetPayKind, GetPayUser)",
    u"CREATE INDEX IX_ParameterType ON Parameter (ParameterType)",
    u"CREATE INDEX IX_ShiftDeskEnd ON ShiftClose (ShiftDesk, ShiftEndTime)",
    u"CREATE INDEX IX_AuditTime ON AuditLog (AuditTime)",
    u"CREATE INDEX IX_BillCreateTime ON Bill (BillCreateTime)",
};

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
          {u"BillUser", T::Text},
          {u"BillDesk", T::Text}}},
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
          {u"ShiftRemark", T::Text}}},
        // Who changed what and when; the program only ever appends to it.
        {u"AuditLog",
         {{u"AuditIndex", T::Key},
          {u"AuditTime", T::DateTime},
          {u"AuditUser", T::Text},
          {u"AuditAction", T::Text},
          {u"AuditObject", T::Text},
          {u"AuditBefore", T::Text},
          {u"AuditAfter", T::Text}}},
    };
    return all;
}

QStringList createStatements()
{
    QStringList statements;
    for (const Table& table : tables()) {
        QStringList columns;
        for (const Column& column : table.columns)
            columns << columnDefinition(column);
        statements << u"CREATE TABLE %1 (%2)"_s.arg(QString::fromUtf16(table.name), columns.join(u", "_s));
    }
    for (const char16_t* index : indexStatements)
        statements << QString::fromUtf16(index);
    statements << u"PRAGMA user_version = %1"_s.arg(version);
    return statements;
}

QString check(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return u"文件已损坏，或不是数据库文件（%1）"_s.arg(query.lastError().text());
    const int fileVersion = query.value(0).toInt();
    if (fileVersion > version)
        return u"该数据库由更新版本的软件创建（版本 %1），本软件无法使用"_s.arg(fileVersion);

    const QStringList present = db.tables();
    for (const Table& table : tables()) {
        const QString name = QString::fromUtf16(table.name);
        if (!present.contains(name, Qt::CaseInsensitive))
            return u"该文件不是本软件的数据库（缺少数据表 %1）"_s.arg(name);
        const QSqlRecord record = db.record(name);
        for (const Column& column : table.columns) {
            if (record.indexOf(QString::fromUtf16(column.name)) < 0)
                return u"该文件不是本软件的数据库（数据表 %1 缺少字段 %2）"_s.arg(
                    name, QString::fromUtf16(column.name));
        }
    }
    if (fileVersion < 1)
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
