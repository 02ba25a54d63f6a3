/*
 * Builds SQL fragments that compare names while ignoring only A-Z case, and checks a name's
 * uniqueness with one Count query. nameTaken first takes the dialect's lock on the table's names,
 * then counts the matching rows other than exceptKey. A failed lock, a failed query or a missing
 * result row gives nullopt.
 */
#include "NameMatch.h"

#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace gw {

QString foldLatinCase(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

SqlText sameName(const QString& column, const QString& name)
{
    return SqlText(u"(Lower("_s + column + u") = ?)"_s, {foldLatinCase(name)});
}

SqlText exactNameFirst(const QString& column, const QString& name)
{
    return SqlText(u"Case When "_s + column + u" = ? Then 0 Else 1 End"_s, {name});
}

std::optional<bool> nameTaken(const NameColumn& where, const QString& name, int exceptKey, QString* error)
{
    SqlText sql(u"Select Count(*) From "_s + where.table + u" Where "_s);
    if (!where.scope.isEmpty())
        sql += where.scope + SqlText(u" And "_s);
    // The values bind in text order. With a scope "ListIndex = ?", they are the scope's values,
    // then the folded name, then exceptKey.
    sql += sameName(where.nameColumn, name) + SqlText(u" And ("_s + where.keyColumn + u" <> ?)"_s, {exceptKey});
    if (!Dialect::lockUntilCommit(Database::connection(), u"names:"_s + where.table, error))
        return std::nullopt;
    QSqlQuery query(Database::connection());
    if (!runQuery(query, sql, error) || !query.next())
        return std::nullopt;
    return query.value(0).toInt() > 0;
}

} // namespace gw
