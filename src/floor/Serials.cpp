#include "Serials.h"

#include "Amounts.h"
#include "Database.h"
#include "Query.h"
#include "Settings.h"
#include "SqlDialect.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

std::optional<int> countOf(const SqlText& sql, QString* error)
{
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error) || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

// Rows whose text column begins with `stem`; a range on the column uses its index.
SqlText beginsWith(const QString& table, const QString& column, const QString& stem)
{
    return SqlText(u"Select Count(*) From %1 Where %2 >= ? And %2 < ?"_s.arg(table, column),
                   {stem, stem + QChar(0xFFFF)});
}

// stem + sequence, moving on while the serial is taken.
std::optional<QString> firstFree(const QString& table, const QString& column, const QString& stem, int sequence,
                                 int width, QString* error)
{
    for (;; ++sequence) {
        const QString serial = stem + ZeroPad(sequence, width);
        const auto taken = countOf(SqlText(u"Select Count(*) From %1 Where %2 = ?"_s.arg(table, column), {serial}), error);
        if (!taken)
            return std::nullopt;
        if (*taken == 0)
            return serial;
    }
}

// Two desks drawing the same kind of serial at once would both count the
// same rows and both take the same number. The lock, held by the drawing
// transaction until it has written its row and ends, makes the second desk
// wait and then count the first one's row.
bool lockSerials(const QString& kind, const QString& period, QString* error)
{
    return Dialect::lockUntilCommit(Database::connection(), u"serial:"_s + kind + u':' + period, error);
}

} // namespace

std::optional<QString> MakeBillSerial(const QDate& day, QString* error)
{
    const QString stem = day.toString(u"yyMMdd"_s);
    if (!lockSerials(u"bill"_s, stem, error))
        return std::nullopt;
    const auto count = countOf(beginsWith(u"Bill"_s, u"BillSerial"_s, stem), error);
    if (!count)
        return std::nullopt;
    return firstFree(u"Bill"_s, u"BillSerial"_s, stem, *count + 1, 3, error);
}

std::optional<QString> MakeMoneySerial(const QString& kind, const QDate& day, QString* error)
{
    const QString prefix = kind == u"财务收入"_s ? u"SR"_s : u"ZC"_s;
    if (readSetting(Setting::MoneyIndex) == option::SerialByDate) {
        const QString stem = prefix + day.toString(u"yyMMdd"_s);
        if (!lockSerials(prefix, day.toString(u"yyMMdd"_s), error))
            return std::nullopt;
        const auto count = countOf(beginsWith(u"MoneyTable"_s, u"MoneySerial"_s, stem), error);
        if (!count)
            return std::nullopt;
        return firstFree(u"MoneyTable"_s, u"MoneySerial"_s, stem, *count + 1, 2, error);
    }
    // The running number spans the days, and so does its lock.
    if (!lockSerials(prefix, u"running"_s, error))
        return std::nullopt;
    const auto count = countOf(SqlText(u"Select Count(*) From MoneyTable Where MoneyKind = ?"_s, {kind}), error);
    if (!count)
        return std::nullopt;
    return firstFree(u"MoneyTable"_s, u"MoneySerial"_s, prefix, *count + 1, 6, error);
}

std::optional<QString> ConfirmMoneySerial(const QString& proposed, const QString& kind, const QDate& day,
                                          QString* error)
{
    // Drawn first for its lock: while it is held no other desk takes the proposed one.
    const std::optional<QString> next = MakeMoneySerial(kind, day, error);
    if (!next)
        return std::nullopt;
    const auto taken =
        countOf(SqlText(u"Select Count(*) From MoneyTable Where MoneySerial = ?"_s, {proposed}), error);
    if (!taken)
        return std::nullopt;
    return *taken == 0 ? proposed : *next;
}

std::optional<QString> MakeShiftSerial(const QDate& day, QString* error)
{
    const QString stem = u"JB"_s + day.toString(u"yyMMdd"_s);
    if (!lockSerials(u"shift"_s, day.toString(u"yyMMdd"_s), error))
        return std::nullopt;
    const auto count = countOf(beginsWith(u"ShiftClose"_s, u"ShiftSerial"_s, stem), error);
    if (!count)
        return std::nullopt;
    return firstFree(u"ShiftClose"_s, u"ShiftSerial"_s, stem, *count + 1, 2, error);
}

} // namespace gw
