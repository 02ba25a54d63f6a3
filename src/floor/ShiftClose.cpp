/*
 * Turns the shift window's typed amounts into fen, stores a close in one transaction, and reads
 * stored closes back for the list and the slip. ComputeShiftCash parses the three amount boxes and
 * derives expected, counted and difference. RunShiftClose runs it first, then re-reads the desk's
 * figures, draws a serial, inserts the row only if no later close exists, marks the bills and
 * writes the audit row. Whenever what it finds differs from what the window showed, it returns
 * Changed before commit. ShiftCloseMessage maps a refusal to the window's text, and
 * LoadShiftSlipData builds a slip from one stored row.
 */
#include "ShiftClose.h"

#include "AuditLog.h"
#include "Clock.h"
#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "SqlDialect.h"
#include "Rows.h"
#include "Serials.h"
#include "Transaction.h"

#include <QSqlRecord>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Carries the failing box's parse status and its NoNumber reason so that ShiftCloseMessage can
// pick the text; the cash stays all zero.
ShiftCloseResult refused(ShiftCloseResult::Status status, const FenEntry& entry)
{
    ShiftCloseResult result;
    result.status = status;
    result.entry = entry.status;
    result.error = entry.error;
    return result;
}

// Appends the row only while `condition` (a Not Exists test) holds; the
// number of rows written says whether it did.
std::optional<int> insertUnless(QSqlDatabase db, const Columns& columns, const SqlText& condition,
                                QString* error)
{
    QStringList names;
    QStringList marks;
    SqlText sql;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << u"?"_s;
        sql.values << value;
    }
    sql.text = u"Insert Into ShiftClose (%1) Select %2 Where Not Exists (%3)"_s.arg(
        names.join(u", "_s), marks.join(u", "_s), condition.text);
    // The select list's marks come before the subquery's, so the column values are bound first: a
    // close's 25 columns (17 named, 8 denominations) plus one desk value for a first close make 26
    // bound values.
    sql.values += condition.values;
    QSqlQuery query(db);
    if (!runQuery(query, sql, error))
        return std::nullopt;
    // No row written means the Not Exists test found a row; 0 is the caller's sign of a later
    // close.
    if (query.numRowsAffected() != 1)
        return 0;
    // The new ShiftIndex, which the caller marks the bills with.
    return query.lastInsertId().toInt();
}

// Keys come from Dialect::resultFieldName by column position, not from the record's own names.
QVariantMap rowOf(const QSqlQuery& query)
{
    QVariantMap row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(Dialect::resultFieldName(query, i), query.value(i));
    return row;
}

} // namespace

ShiftCloseResult ComputeShiftCash(const ShiftCloseInput& input)
{
    using Status = ShiftCloseResult::Status;
    // The boxes are checked in order (float, paid in, paid out), and the first invalid one ends
    // the check.
    const FenEntry opening = ParseFen(input.floatText);
    if (opening.status != FenEntry::Status::Ok)
        return refused(Status::FloatInvalid, opening);
    const FenEntry paidIn = ParseFen(input.paidInText);
    if (paidIn.status != FenEntry::Status::Ok)
        return refused(Status::PaidInInvalid, paidIn);
    const FenEntry paidOut = ParseFen(input.paidOutText);
    if (paidOut.status != FenEntry::Status::Ok)
        return refused(Status::PaidOutInvalid, paidOut);
    ShiftCloseResult result;
    result.status = Status::Closed;
    ShiftCash& cash = result.cash;
    cash.floatFen = opening.fen;
    cash.paidInFen = paidIn.fen;
    cash.paidOutFen = paidOut.fen;
    cash.expectedFen = ExpectedFen(cash.floatFen, input.figures.totalFen, cash.paidInFen, cash.paidOutFen);
    cash.countedFen = CountedFen(input.counts);
    // For example, a float of 500.00 (50000), takings of 123450, nothing paid in and 200.00 paid
    // out give 153450 expected; a count of 153440 gives −10, one jiao short.
    cash.differenceFen = cash.countedFen - cash.expectedFen;
    return result;
}

QString ShiftCloseMessage(const ShiftCloseResult& result)
{
    using Status = ShiftCloseResult::Status;
    switch (result.status) {
    case Status::FloatInvalid:
    case Status::PaidInInvalid:
    case Status::PaidOutInvalid:
        // Only the parse status says why a box was refused; Ok falls through to the empty text.
        switch (result.entry) {
        case FenEntry::Status::NotNumeric:
            return u"金额格式有误，请重新输入"_s;
        case FenEntry::Status::TooPrecise:
            return u"金额内容可能有误，请重新输入"_s;
        case FenEntry::Status::NoNumber:
            // NoNumber shows the amount checker's own reason as it stands.
            return result.error;
        case FenEntry::Status::Ok:
            break;
        }
        break;
    case Status::Changed:
        return u"打开本窗口后又有结帐或交班，数据已重新读取，请核对后再确认交班"_s;
    case Status::Closed:
    case Status::Failed:
        break;
    }
    return {};
}

ShiftCloseResult RunShiftClose(const ShiftCloseInput& input)
{
    // The cash is computed before any transaction opens, so a typing error never touches the
    // database.
    ShiftCloseResult result = ComputeShiftCash(input);
    if (result.status != ShiftCloseResult::Status::Closed)
        return result;
    // Keeps the cash and any error text already set and changes only the status.
    const auto fail = [&result](ShiftCloseResult::Status status) -> ShiftCloseResult& {
        result.status = status;
        return result;
    };
    const ShiftFigures& shown = input.figures;
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.error();
        return fail(ShiftCloseResult::Status::Failed);
    }
    // The re-read uses the same desk and end as shown; the end is kept to the second, so an
    // unchanged period gives equal figures.
    const std::optional<ShiftFigures> now = LoadShiftFigures(db, shown.desk, shown.end, &result.error);
    if (!now)
        return fail(ShiftCloseResult::Status::Failed);
    // The defaulted comparison covers every field, including begin and the previous close, not
    // just the sums.
    if (!(*now == shown))
        return fail(ShiftCloseResult::Status::Changed);
    // Drawn only after the figures check, inside the transaction, so the serial's lock is held
    // until commit.
    const std::optional<QString> serial = MakeShiftSerial(shown.end.date(), &result.error);
    if (!serial)
        return fail(ShiftCloseResult::Status::Failed);

    const ShiftCash& cash = result.cash;
    Columns row = {{u"ShiftSerial"_s, *serial},
                   {u"ShiftUser"_s, input.user},
                   {u"ShiftDesk"_s, shown.desk},
                   {u"ShiftBeginTime"_s, toDbText(shown.begin)},
                   {u"ShiftEndTime"_s, toDbText(shown.end)},
                   {u"ShiftBillCount"_s, shown.billCount},
                   {u"ShiftRoomCost"_s, FenToAmount(shown.roomFen)},
                   {u"ShiftOtherCost"_s, FenToAmount(shown.otherFen)},
                   {u"ShiftTotalCost"_s, FenToAmount(shown.totalFen)},
                   {u"ShiftFloat"_s, FenToAmount(cash.floatFen)},
                   {u"ShiftPaidIn"_s, FenToAmount(cash.paidInFen)},
                   {u"ShiftPaidOut"_s, FenToAmount(cash.paidOutFen)},
                   {u"ShiftPaidRemark"_s, input.paidRemark},
                   {u"ShiftExpected"_s, FenToAmount(cash.expectedFen)},
                   {u"ShiftCounted"_s, FenToAmount(cash.countedFen)},
                   {u"ShiftDifference"_s, FenToAmount(cash.differenceFen)},
                   {u"ShiftRemark"_s, input.remark}};
    for (int i = 0; i < DenominationCount; ++i)
        row.append({QString::fromUtf16(Denominations[i].column), input.counts[size_t(i)]});
    // A close of this desk written since the figures were read comes after
    // the previous one (a first close: any close of the desk at all).
    const SqlText later =
        shown.firstClose ? SqlText(u"Select 1 From ShiftClose Where ShiftDesk = ?"_s, {shown.desk})
                         : SqlText(u"Select 1 From ShiftClose Where ShiftDesk = ? And ShiftIndex > ?"_s,
                                   {shown.desk, shown.previousShift});
    const std::optional<int> shift = insertUnless(db, row, later, &result.error);
    if (!shift)
        return fail(ShiftCloseResult::Status::Failed);
    // A close of this desk was written in the meantime, so nothing was inserted.
    if (*shift == 0)
        return fail(ShiftCloseResult::Status::Changed);
    // The bills this close counts are those it marks, exactly the ones shown.
    const std::optional<ShiftFigures> marked = MarkShiftBills(db, shown, *shift, &result.error);
    if (!marked)
        return fail(ShiftCloseResult::Status::Failed);
    if (!(*marked == shown))
        return fail(ShiftCloseResult::Status::Changed);
    // The change log's row of this close is written here, in this transaction.
    const QString after = AuditFields({{u"用户"_s, input.user},
                                       {u"收银台"_s, shown.desk},
                                       {u"开始"_s, toDbText(shown.begin)},
                                       {u"结束"_s, toDbText(shown.end)},
                                       {u"帐单数"_s, QString::number(shown.billCount)},
                                       {u"合计"_s, FenText(shown.totalFen)},
                                       {u"备用金"_s, FenText(cash.floatFen)},
                                       {u"存入"_s, FenText(cash.paidInFen)},
                                       {u"取出"_s, FenText(cash.paidOutFen)},
                                       {u"应有现金"_s, FenText(cash.expectedFen)},
                                       {u"实点现金"_s, FenText(cash.countedFen)},
                                       {u"差额"_s, FenText(cash.differenceFen)},
                                       {u"备注"_s, input.remark}});
    // The before text is empty and the serial is the key; the row commits or not together with the
    // close.
    if (!WriteAuditLog(db, u"交班结算"_s, *serial, QString(), after, &result.error))
        return fail(ShiftCloseResult::Status::Failed);
    if (!transaction.commit()) {
        result.error = transaction.error();
        return fail(ShiftCloseResult::Status::Failed);
    }
    // Set only after a successful commit; on every other return they stay 0 and empty.
    result.shiftIndex = *shift;
    result.serial = *serial;
    return result;
}

SqlText ShiftCloseListSql()
{
    // ShiftIndex breaks ties between equal end times, such as closes made after the clock was set
    // back.
    return SqlText(u"Select ShiftIndex, ShiftSerial, ShiftUser, ShiftDesk, ShiftBeginTime, ShiftEndTime,"
                   u" ShiftBillCount, ShiftTotalCost, ShiftFloat, ShiftPaidIn, ShiftPaidOut, ShiftExpected,"
                   u" ShiftCounted, ShiftDifference"
                   u" From ShiftClose Order By ShiftEndTime Desc, ShiftIndex Desc"_s);
}

bool LoadShiftSlipData(int shiftIndex, ReportData* data, QString* error)
{
    *data = {};
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select * From ShiftClose Where ShiftIndex = ?"_s, {shiftIndex}), error))
        return false;
    if (!query.next()) {
        *error = u"找不到交班记录"_s;
        return false;
    }
    const QVariantMap shift = rowOf(query);
    data->records.insert(u"Shift"_s, shift);
    QList<QVariantMap> counts;
    // Each amount is count × value: 3 notes of 50 元 are 3 × 5000 = 15000 fen, shown as 150.
    for (const Denomination& denomination : Denominations) {
        const int count = shift.value(QString::fromUtf16(denomination.column)).toInt();
        counts.append({{u"Caption"_s, QString::fromUtf16(denomination.caption)},
                       {u"Count"_s, count},
                       {u"Amount"_s, FenToAmount(count * denomination.fen)}});
    }
    data->lists.insert(u"Count"_s, counts);
    data->variables.insert(u"PrintTime"_s, toDbText(Clock::now()));
    return true;
}

} // namespace gw
