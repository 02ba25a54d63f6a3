/*
 * Builds the log window's query from an AuditSearch, reads the distinct actions for its action
 * filter, and turns one row into readable text. The query is grown by appending SqlText pieces
 * with their bound values: the day range comes first, then the optional action and text
 * conditions, and the sort order last, so any new condition goes before the Order By.
 */
#include "AuditSearch.h"

#include "Database.h"
#include "DateText.h"
#include "Query.h"
#include "SearchFilters.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

SqlText AuditListQuery(const AuditSearch& search)
{
    // The canonical text form sorts as time, so a day is the half-open range
    // from its midnight to the next.
    SqlText sql(u"Select AuditIndex, AuditTime, AuditUser, AuditAction, AuditObject, AuditBefore, AuditAfter "
                u"From AuditLog Where (AuditTime >= ?) And (AuditTime < ?)"_s,
                {toDbText(search.firstDay), toDbText(search.lastDay.addDays(1))});
    // An empty action means every action, so no condition is added.
    if (!search.action.isEmpty())
        sql += SqlText(u" And (AuditAction = ?)"_s, {search.action});
    sql += ContainsTextInAny({u"AuditUser"_s, u"AuditAction"_s, u"AuditObject"_s, u"AuditBefore"_s, u"AuditAfter"_s},
                             search.text);
    // AuditIndex settles rows that share a time, so their order does not change between loads.
    sql += SqlText(u" Order By AuditTime Desc, AuditIndex Desc"_s);
    return sql;
}

bool LoadAuditActions(QStringList* actions, QString* error)
{
    // Cleared first, so a failed read leaves an empty list rather than an old one.
    actions->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select Distinct AuditAction From AuditLog Order By AuditAction"_s), error))
        return false;
    while (query.next())
        actions->append(query.value(0).toString());
    return true;
}

namespace {

QString fieldLines(const QString& values)
{
    // A row with no old or new values shows "（无）" instead of an empty line.
    if (values.isEmpty())
        return u"（无）"_s;
    return u"\n　　"_s + values.split(u'；').join(u"\n　　"_s);
}

} // namespace

QString AuditRowDetails(const QString& time, const QString& user, const QString& action, const QString& object,
                        const QString& before, const QString& after)
{
    return u"时间：%1\n用户：%2\n操作：%3\n对象：%4\n修改前：%5\n修改后：%6"_s.arg(
        time, user, action, object, fieldLines(before), fieldLines(after));
}

} // namespace gw
