/*
 * Keeps receivables and payables in the GetPay table and builds the lists that show them. The
 * writers (save, delete, discard) each run in one transaction in a fixed order: read the stored
 * row for the log, write, write the audit row, then commit, so any failure before the commit
 * leaves the transaction uncommitted. Every writer and list query skips GetPayIndex 1, the
 * reserved row that UnsavedGetPay names. The readers return false only on an engine error and true
 * with no row when the key is absent. The list side pairs a query, its grid columns, a print
 * template and fen totals for each of the three displays.
 */
#include "Receivables.h"

#include "AmountEntry.h"
#include "Amounts.h"
#include "AuditLog.h"
#include "Database.h"
#include "DateText.h"
#include "MoneyTotals.h"
#include "Query.h"
#include "QueryRowSource.h"
#include "Rows.h"
#include "SearchFilters.h"
#include "Transaction.h"

#include <QSqlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

using Status = GetPayResult::Status;

// Only status and error are set; index and amount stay zero, so a refusal never carries a row key.
GetPayResult stop(Status status, const QString& error = {})
{
    GetPayResult result;
    result.status = status;
    result.error = error;
    return result;
}

// Any kind other than the payable text counts as a receivable for titles, log labels and
// templates.
bool isPayable(const QString& kind)
{
    return kind == QString::fromUtf16(PayableKind);
}

// The stored date as the lists show it: the day alone.
const QString dayOfTime = u"Substr(GetPayTime, 1, 10)"_s;

// Each sum is cast to Numeric and rounded to two places per group, and the row count is returned
// as GetPayNum, the name GetPayListColumns gives the count column.
const QString sums = u"Round(Cast(Sum(GetPaySum) As Numeric), 2) As GetPaySum, Round(Cast(Sum(GetPaySum2) As Numeric), 2) As GetPaySum2, "
                     u"Round(Cast(Sum(GetPaySum3) As Numeric), 2) As GetPaySum3, Count(GetPayIndex) As GetPayNum"_s;

// What a receivable or payable holds, as its log row shows it.
struct GetPayFields {
    QString kind;
    QString day;
    QString user;
    double sum = 0;
    double paid = 0;
    QString reason;
    QString man;
    QString remark;
};

// The log's object text, the kind and customer joined by a space: kind "应收" and user "A" give "应收
// A".
QString getPayObject(const QString& kind, const QString& user)
{
    return kind + u' ' + user;
}

// The order is fixed and both sides of a change come from here, so SaveGetPay can pair old and new
// fields by position; logGetPayDelete relies on the due amount sitting at position 2 to put the
// paid amount right after it.
QList<std::pair<QString, QString>> enteredFields(const GetPayFields& row)
{
    const bool payable = isPayable(row.kind);
    return {{u"录入时间"_s, row.day},
            {u"客户名称"_s, row.user},
            {payable ? u"应付金额"_s : u"应收金额"_s, AuditMoney(row.sum)},
            {u"收支种类"_s, row.reason},
            {u"业务员"_s, row.man},
            {u"备注信息"_s, row.remark}};
}

// The row as stored, read inside the caller's transaction; none when it is gone.
bool readGetPay(QSqlDatabase db, int index, std::optional<GetPayFields>* row, QString* error)
{
    // Cleared first, so a caller's earlier value never survives when no row matches.
    row->reset();
    QSqlQuery query(db);
    // The GetPayIndex > 1 term makes the reserved row read as gone, the same as a deleted one.
    if (!runQuery(query,
                  SqlText(u"Select GetPayKind, GetPayTime, GetPayUser, GetPaySum, GetPaySum2, GetPayReason, "
                          u"GetPayMan, GetPayRemark From GetPay Where (GetPayIndex = ?) And (GetPayIndex > 1)"_s,
                          {index}),
                  error))
        return false;
    // Only the first match is taken; the stored time is cut to its day, and GetPaySum2 fills the
    // paid amount that only the delete log shows.
    if (query.next())
        *row = GetPayFields{query.value(0).toString(), fromDbValue(query.value(1)).date().toString(u"yyyy-MM-dd"_s),
                            query.value(2).toString(), query.value(3).toDouble(), query.value(4).toDouble(),
                            query.value(5).toString(), query.value(6).toString(), query.value(7).toString()};
    return true;
}

// The serials of the money records that pay row `index`, in key order.
bool linkedSerials(QSqlDatabase db, int index, QStringList* serials, QString* error)
{
    // Cleared first, so a row with no money records gives an empty list and the log adds no serial
    // field.
    serials->clear();
    QSqlQuery query(db);
    if (!runQuery(query, SqlText(u"Select MoneySerial From MoneyTable Where MoneyGetPay = ? Order By MoneyIndex"_s, {index}),
                  error))
        return false;
    while (query.next())
        serials->append(query.value(0).toString());
    return true;
}

// One row for the receivable and the money records that go with it.
bool logGetPayDelete(QSqlDatabase db, const QString& action, const GetPayFields& row, const QStringList& serials,
                     QString* error)
{
    QList<std::pair<QString, QString>> fields = enteredFields(row);
    // Position 3 follows time, customer and due, so the paid amount sits beside the due one in the
    // log.
    fields.insert(3, {isPayable(row.kind) ? u"已付金额"_s : u"已收金额"_s, AuditMoney(row.paid)});
    // Serials are joined with a full-width comma and added only when there are any.
    if (!serials.isEmpty())
        fields.append({u"收支记录"_s, serials.join(u'，')});
    // The fields go in the before slot with an empty after, the reverse of the insert's log row.
    return WriteAuditLog(db, action + row.kind, getPayObject(row.kind, row.user), AuditFields(fields), QString(),
                         error);
}

} // namespace

// Saved and Failed give no message; AmountNoNumber passes on the conversion's own text.
QString GetPayMessage(const GetPayResult& result)
{
    switch (result.status) {
    case Status::AmountNotNumeric:
        return u"金额格式有误，请重新输入"_s;
    case Status::AmountTooPrecise:
        return u"金额内容可能有误，请重新输入"_s;
    case Status::AmountNoNumber:
        return result.error;
    case Status::NotFound:
        return u"找不到要修改的记录"_s;
    case Status::Saved:
    case Status::Failed:
        break;
    }
    return {};
}

// Saved here only means the amount passed; the parsed amount rides in the result so SaveGetPay can
// use it without parsing again.
GetPayResult CheckGetPayAmount(const QString& amountText)
{
    const AmountCheck check = CheckAmountText(amountText);
    switch (check.status) {
    case AmountCheck::Status::NotNumeric:
        return stop(Status::AmountNotNumeric);
    case AmountCheck::Status::TooPrecise:
        return stop(Status::AmountTooPrecise);
    case AmountCheck::Status::NoNumber:
        return stop(Status::AmountNoNumber, check.error);
    case AmountCheck::Status::Valid:
        break;
    }
    GetPayResult result = stop(Status::Saved);
    result.amount = check.amount;
    return result;
}

GetPayResult SaveGetPay(int index, const QString& kind, const GetPayInput& input)
{
    // A refusal returns before any connection or transaction is opened.
    GetPayResult result = CheckGetPayAmount(input.amountText);
    if (result.status != Status::Saved)
        return result;
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    // Without an active transaction nothing is written and the transaction's own error is
    // returned.
    if (!transaction.isActive())
        return stop(Status::Failed, transaction.error());
    // Only the operator's fields; kind, paid and owed are absent, so an update never rewrites them
    // directly.
    const Columns entered{{u"GetPayTime"_s, toDbText(input.day)}, {u"GetPayUser"_s, input.user},
                          {u"GetPaySum"_s, result.amount},        {u"GetPayReason"_s, input.reason},
                          {u"GetPayRemark"_s, input.remark},      {u"GetPayMan"_s, input.man}};
    QString error;
    // The log's view of the entry, with nothing paid and the kind the caller passed.
    const GetPayFields typed{kind,         input.day.toString(u"yyyy-MM-dd"_s), input.user, result.amount, 0,
                             input.reason, input.man, input.remark};
    if (index == UnsavedGetPay) {
        Columns columns = entered;
        // A new row starts with nothing paid and owed equal to due: 150.00 entered gives
        // GetPaySum2 0 and GetPaySum3 150.00.
        columns << std::pair{u"GetPayKind"_s, QVariant(kind)} << std::pair{u"GetPaySum2"_s, QVariant(0.0)}
                << std::pair{u"GetPaySum3"_s, QVariant(result.amount)}
                << std::pair{u"GetPayPower"_s, QVariant(QString())};
        // A negative key means the insert failed; the audit row is written only after a successful
        // insert.
        const qint64 added = insertRow(db, u"GetPay"_s, columns, &error);
        if (added < 0
            || !WriteAuditLog(db, u"新增"_s + kind, getPayObject(kind, input.user), QString(),
                              AuditFields(enteredFields(typed)), &error))
            return stop(Status::Failed, error);
        result.index = int(added);
    } else {
        std::optional<GetPayFields> stored;
        // Read before the update so the log can show the old values; a missing row is judged only
        // after the update runs.
        if (!readGetPay(db, index, &stored, &error))
            return stop(Status::Failed, error);
        QStringList assignments;
        SqlText sql;
        // One "Name = ?" per column with its value bound in the same order; the key is bound last
        // to match the Where clause's mark.
        for (const auto& [name, value] : entered) {
            assignments << name + u" = ?"_s;
            sql.values << value;
        }
        // The reserved row is never a record; a row deleted meanwhile is not recreated.
        sql.text = u"Update GetPay Set "_s + assignments.join(u", "_s) +
                   u" Where (GetPayIndex = ?) And (GetPayIndex > 1)"_s;
        sql.values << index;
        QSqlQuery query(db);
        if (!runQuery(query, sql, &error))
            return stop(Status::Failed, error);
        // Either check sends back NotFound: the row was gone when read or matched nothing when
        // updated.
        if (query.numRowsAffected() != 1 || !stored)
            return stop(Status::NotFound);
        result.index = index;
        AuditChanges changes;
        GetPayFields after = typed;
        // Keeping the stored kind keeps the field titles identical on both sides, so the kind
        // never shows as a change.
        after.kind = stored->kind; // the kind stays
        const auto old = enteredFields(*stored);
        const auto now = enteredFields(after);
        // Fields are paired by position; when nothing differs, no audit row is written.
        for (qsizetype i = 0; i < old.size(); ++i)
            changes.compare(old[i].first, old[i].second, now[i].second);
        if (!changes.isEmpty()
            && !WriteAuditLog(db, u"修改"_s + stored->kind, getPayObject(stored->kind, stored->user),
                              changes.before(), changes.after(), &error))
            return stop(Status::Failed, error);
    }
    // Runs for new and changed rows alike, inside the transaction, so the recount commits with the
    // row.
    if (!RecalcGetPay(result.index, &error))
        return stop(Status::Failed, error);
    if (!transaction.commit())
        return stop(Status::Failed, transaction.error());
    return result;
}

// Unlike the writers, this read has no reserved-row term, so key 1 loads if it is stored.
bool LoadGetPay(int index, std::optional<GetPayRecord>* record, QString* error)
{
    record->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query,
                  SqlText(u"Select GetPayTime, GetPayUser, GetPayKind, GetPaySum, GetPaySum2, GetPaySum3, "
                          u"GetPayReason, GetPayRemark, GetPayMan From GetPay Where GetPayIndex = ?"_s,
                          {index}),
                  error))
        return false;
    // No row is not an error: true with the record left empty.
    if (!query.next())
        return true;
    GetPayRecord row;
    row.index = index;
    row.time = fromDbValue(query.value(0));
    row.user = query.value(1).toString();
    row.kind = query.value(2).toString();
    row.sum = query.value(3).toDouble();
    row.sum2 = query.value(4).toDouble();
    row.sum3 = query.value(5).toDouble();
    row.reason = query.value(6).toString();
    row.remark = query.value(7).toString();
    row.man = query.value(8).toString();
    *record = row;
    return true;
}

// None on a query error or a missing result row; otherwise whether the count is above zero.
std::optional<bool> HasLinkedMoney(int index, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select Count(*) From MoneyTable Where MoneyGetPay = ?"_s, {index}),
                  error) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toInt() > 0;
}

// Both the row and, when asked, its serials are read before anything is deleted, because the log
// names them and they are gone after the delete.
DeleteGetPayOutcome DeleteGetPay(int index, const QString& kind, bool withMoney, bool* moneyDeleted,
                                 QString* error)
{
    *moneyDeleted = false;
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return DeleteGetPayOutcome::Failed;
    }
    std::optional<GetPayFields> stored;
    QStringList serials;
    if (!readGetPay(db, index, &stored, error) || (withMoney && !linkedSerials(db, index, &serials, error)))
        return DeleteGetPayOutcome::Failed;
    QSqlQuery query(db);
    // Only the row the list showed: of its kind, and never the reserved row.
    if (!runQuery(
            query,
            SqlText(
                u"Delete From GetPay Where (GetPayIndex = ?) And (GetPayKind = ?) And (GetPayIndex > 1)"_s,
                {index, kind}),
            error))
        return DeleteGetPayOutcome::Failed;
    // A key of the other kind deletes nothing and gives NotFound, as does a row that was gone at
    // the read.
    if (query.numRowsAffected() != 1 || !stored)
        return DeleteGetPayOutcome::NotFound;
    int moneyRows = 0;
    if (withMoney) {
        if (!runQuery(query, SqlText(u"Delete From MoneyTable Where MoneyGetPay = ?"_s, {index}), error))
            return DeleteGetPayOutcome::Failed;
        // Counted here but reported only after the commit.
        moneyRows = query.numRowsAffected();
    }
    if (!logGetPayDelete(db, u"删除"_s, *stored, serials, error))
        return DeleteGetPayOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return DeleteGetPayOutcome::Failed;
    }
    *moneyDeleted = moneyRows > 0;
    return DeleteGetPayOutcome::Deleted;
}

// The linked money records always go with the row, with no kind term; keys at or below
// UnsavedGetPay have nothing saved and return true at once.
bool DiscardUnconfirmedGetPay(int index, bool* moneyDeleted, QString* error)
{
    *moneyDeleted = false;
    if (index <= UnsavedGetPay)
        return true;
    QSqlDatabase db = Database::connection();
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    std::optional<GetPayFields> stored;
    QStringList serials;
    if (!readGetPay(db, index, &stored, error) || !linkedSerials(db, index, &serials, error))
        return false;
    QSqlQuery query(db);
    if (!runQuery(query, SqlText(u"Delete From GetPay Where GetPayIndex = ?"_s, {index}), error))
        return false;
    // Returns true without deleting money records, without a log row and without committing.
    if (query.numRowsAffected() == 0 || !stored)
        return true; // already gone: its records are no longer ours to judge
    if (!runQuery(query, SqlText(u"Delete From MoneyTable Where MoneyGetPay = ?"_s, {index}), error))
        return false;
    const int moneyRows = query.numRowsAffected();
    if (!logGetPayDelete(db, u"取消新增"_s, *stored, serials, error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    *moneyDeleted = moneyRows > 0;
    return true;
}

// The creation time is cut to its day; MoneyIndex and MoneyKind are selected but
// LinkedMoneyColumns shows neither.
SqlText LinkedMoneySql(int index)
{
    return SqlText(u"Select MoneyIndex, MoneyKind, Substr(MoneyCreateTime, 1, 10) As MoneyCreateTime, "
                   u"MoneySerial, MoneyIn, MoneyOut, MoneySum From MoneyTable Where MoneyGetPay = ? "
                   u"Order By MoneyIndex"_s,
                   {index});
}

QList<GridColumn> LinkedMoneyColumns()
{
    using Format = GridColumn::Format;
    return {{u"MoneyCreateTime"_s, u"开单时间"_s, 80},
            {u"MoneySerial"_s, u"单据编号"_s, 100},
            {u"MoneyIn"_s, u"收入"_s, 85, Format::Money},
            {u"MoneyOut"_s, u"支出"_s, 85, Format::Money},
            {u"MoneySum"_s, u"合计"_s, 90, Format::Money}};
}

// Each term begins with " And", so the caller appends it after a Where clause. The day range ends
// before the start of the day after lastDay, so a record timed late on lastDay is still inside.
SqlText GetPayFilter(const GetPayFilterInput& input)
{
    SqlText filter;
    if (!input.user.isEmpty())
        filter += ContainsText(u"GetPayUser"_s, input.user);
    if (input.byDates)
        filter += SqlText(u" And (GetPayTime >= ?) And (GetPayTime < ?)"_s,
                          {toDbText(input.firstDay), toDbText(input.lastDay.addDays(1))});
    if (!input.reason.isEmpty())
        filter += ContainsText(u"GetPayReason"_s, input.reason);
    if (!input.man.isEmpty())
        filter += ContainsText(u"GetPayMan"_s, input.man);
    if (!input.remark.isEmpty())
        filter += ContainsText(u"GetPayRemark"_s, input.remark);
    return filter;
}

// The kind is bound before the filter's values because its mark comes first in the text, and the
// filter goes before Group By and Order By because its terms belong to the Where clause.
SqlText GetPayListSql(const QString& kind, GetPayDisplay display, const SqlText& filter)
{
    const QString where = u" From GetPay Where (GetPayIndex > 1) And (GetPayKind = ?)"_s;
    SqlText sql;
    switch (display) {
    case GetPayDisplay::Records:
        sql.text = u"Select GetPayIndex, GetPayKind, "_s + dayOfTime +
                   u" As GetPayTime, GetPayUser, GetPaySum, GetPaySum2, GetPaySum3, GetPayRemark"_s + where;
        break;
    case GetPayDisplay::Customers:
        sql.text = u"Select GetPayUser, "_s + sums + where;
        break;
    case GetPayDisplay::Days:
        sql.text = u"Select "_s + dayOfTime + u" As GetPayTime, "_s + sums + where;
        break;
    }
    sql.values << kind;
    sql += filter;
    switch (display) {
    case GetPayDisplay::Records:
        sql.text += u" Order By GetPayTime, GetPayIndex"_s;
        break;
    case GetPayDisplay::Customers:
        // A fixed order, so a printout and the grid list the customers alike.
        sql.text += u" Group By GetPayUser Order By GetPayUser"_s;
        break;
    case GetPayDisplay::Days:
        // Grouped by the day expression, not by the stored time, so records at different times of
        // one day fall into one row.
        sql.text += u" Group By "_s + dayOfTime + u" Order By "_s + dayOfTime;
        break;
    }
    return sql;
}

// The customer and day displays add the GetPayNum count column that the sums expression produces;
// the record display has no count.
QList<GridColumn> GetPayListColumns(const QString& kind, GetPayDisplay display)
{
    using Format = GridColumn::Format;
    const bool payable = isPayable(kind);
    const GridColumn due{u"GetPaySum"_s, payable ? u"应付金额"_s : u"应收金额"_s, 60, Format::Money};
    const GridColumn paid{u"GetPaySum2"_s, payable ? u"已付金额"_s : u"已收金额"_s, 60, Format::Money};
    const GridColumn owed{u"GetPaySum3"_s, u"尚欠金额"_s, 65, Format::Money};
    const GridColumn count{u"GetPayNum"_s, u"记录数目"_s, 65, Format::Integer};
    const QString dayTitle = payable ? u"应付日期"_s : u"应收日期"_s;
    const QString userTitle = payable ? u"应付客户"_s : u"应收客户"_s;
    switch (display) {
    case GetPayDisplay::Records:
        return {{u"GetPayTime"_s, dayTitle, 75},        {u"GetPayUser"_s, userTitle, 120}, due, paid, owed,
                {u"GetPayRemark"_s, u"备注信息"_s, 200}};
    case GetPayDisplay::Customers:
        return {{u"GetPayUser"_s, userTitle, 130}, due, paid, owed, count};
    case GetPayDisplay::Days:
        return {{u"GetPayTime"_s, dayTitle, 130}, due, paid, owed, count};
    }
    return {};
}

// The stem follows the kind and the suffix the display: a payable listed by days prints with
// PayList3.html.
QString GetPayListTemplate(const QString& kind, GetPayDisplay display)
{
    const QString stem = isPayable(kind) ? u"PayList"_s : u"GetList"_s;
    switch (display) {
    case GetPayDisplay::Records:
        return stem + u".html"_s;
    case GetPayDisplay::Customers:
        return stem + u"2.html"_s;
    case GetPayDisplay::Days:
        return stem + u"3.html"_s;
    }
    return {};
}

// Each value is rounded to whole fen before adding, so 0.10 and 0.20 add to exactly 30 fen; a
// missing column adds 0. The count is of list rows, so in a grouped display it counts customers or
// days, not records.
GetPayTotals SumGetPayRows(const QList<QVariantMap>& rows)
{
    GetPayTotals totals;
    totals.count = int(rows.size());
    for (const QVariantMap& row : rows) {
        totals.sumFen += std::llround(row.value(u"GetPaySum"_s).toDouble() * 100);
        totals.paidFen += std::llround(row.value(u"GetPaySum2"_s).toDouble() * 100);
        totals.owedFen += std::llround(row.value(u"GetPaySum3"_s).toDouble() * 100);
    }
    return totals;
}

// Rows are fetched 500 at a time until an empty batch; the output is cleared first, so a failed
// open leaves it empty.
bool ReadGetPayRows(const SqlText& sql, QList<QVariantMap>* rows, QString* error)
{
    rows->clear();
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(sql, error);
    if (!source)
        return false;
    for (QList<QVariantMap> next = source->next(500); !next.isEmpty(); next = source->next(500))
        *rows += next;
    return true;
}

// The customer must match exactly, unlike the filter's "contains" term.
SqlText GetPayChoicesSql(const QString& customer, const QString& kind)
{
    return SqlText(u"Select GetPayIndex, "_s + dayOfTime +
                       u" As GetPayTime, GetPayUser, GetPaySum, GetPaySum2, GetPaySum3, GetPayRemark "
                       u"From GetPay Where (GetPayUser = ?) And (GetPayKind = ?) And (GetPayIndex > 1) "
                       u"Order By GetPayTime, GetPayIndex"_s,
                   {customer, kind});
}

} // namespace gw
