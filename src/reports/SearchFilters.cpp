/*
 * Turns the search dialogs' typed fields into SQL conditions with bound values, and into matching
 * Chinese wording for printout headings. Each text field becomes a case-folded LIKE on one column
 * with '!' as the escape mark. Empty fields and the All room kind add nothing. The filter and
 * wording functions walk the fields in the same order, so their parts line up.
 */
#include "SearchFilters.h"

#include "DateText.h"
#include "NameMatch.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// A LIKE pattern that matches the text anywhere and nothing else: the
// pattern's own wildcards and the escape mark are escaped. Latin case folds
// as names do (NameMatch.h), the column by the database's Lower(), the
// pattern here.
QString containsPattern(const QString& text)
{
    // Example: the text 50%_a! becomes %50!%!_a!!% before folding. The reserve covers the two
    // outer wildcards, and escapes may grow the pattern further.
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += u'%';
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            pattern += u'!';
        pattern += c;
    }
    pattern += u'%';
    return foldLatinCase(pattern);
}

} // namespace

SqlText ContainsText(const QString& column, const QString& text)
{
    // The column name is pasted into the SQL text, so it must come from code. Only the pattern
    // travels as a bound value.
    return SqlText(u" And (Lower("_s + column + u") Like ? Escape '!')"_s, {containsPattern(text)});
}

SqlText ContainsTextInAny(const QStringList& columns, const QString& text)
{
    if (text.isEmpty() || columns.isEmpty())
        return {};
    QStringList conditions;
    SqlText filter;
    // Each condition has its own placeholder, so the same pattern is bound once per column. Two
    // columns A and B give And ((Lower(A) Like ? Escape '!') Or (Lower(B) Like ? Escape '!')) with
    // two equal values.
    for (const QString& column : columns) {
        conditions << u"(Lower("_s + column + u") Like ? Escape '!')"_s;
        filter.values << containsPattern(text);
    }
    filter.text = u" And ("_s + conditions.join(u" Or "_s) + u')';
    return filter;
}

SqlText RoomSearchFilter(const RoomSearch& search)
{
    SqlText filter;
    const std::pair<QString, QString> fields[] = {{u"RoomName"_s, search.name},
                                                  {u"RoomRemark"_s, search.remark},
                                                  {u"RoomUser"_s, search.user},
                                                  {u"RoomNote"_s, search.note}};
    for (const auto& [column, text] : fields) {
        // All four fields empty gives an empty filter, which means every room.
        if (!text.isEmpty())
            filter += ContainsText(column, text);
    }
    return filter;
}

SqlText BillDaysFilter(const QDate& firstDay, const QDate& lastDay)
{
    // Begin times carry the time of day, so the range runs to the start of the
    // day after the last day.
    return SqlText(u" And (BillBeginTime >= ? And BillBeginTime < ?)"_s,
                   {toDbText(firstDay), toDbText(lastDay.addDays(1))});
}

SqlText BillSearchFilter(const BillSearch& search)
{
    SqlText filter;
    if (!search.serial.isEmpty())
        filter += ContainsText(u"BillSerial"_s, search.serial);
    if (search.byDates)
        filter += BillDaysFilter(search.firstDay, search.lastDay);
    if (!search.roomName.isEmpty())
        filter += ContainsText(u"BillRoomName"_s, search.roomName);
    if (!search.roomUser.isEmpty())
        filter += ContainsText(u"BillRoomUser"_s, search.roomUser);
    // The room type column holds these literal charge-type texts. RoomKindChoice::All adds no
    // condition.
    if (search.kind == RoomKindChoice::Timed)
        filter += SqlText(u" And (BillRoomType = ?)"_s, {u"计时收费"_s});
    else if (search.kind == RoomKindChoice::PerUse)
        filter += SqlText(u" And (BillRoomType = ?)"_s, {u"计次收费"_s});
    if (!search.remark.isEmpty())
        filter += ContainsText(u"BillRemark"_s, search.remark);
    return filter;
}

namespace {

QString containsWords(const QString& label, const QString& text)
{
    // Gives the label, then 包含, then the typed text inside Chinese quotation marks.
    return label + u"包含“"_s + text + u"”"_s;
}

} // namespace

QString RoomSearchWords(const RoomSearch& search)
{
    QStringList parts;
    const std::pair<QString, QString> fields[] = {{u"房间名称"_s, search.name},
                                                  {u"房间备注"_s, search.remark},
                                                  {u"房主姓名"_s, search.user},
                                                  {u"备注信息"_s, search.note}};
    for (const auto& [label, text] : fields) {
        if (!text.isEmpty())
            parts.append(containsWords(label, text));
    }
    // Parts are joined with a full-width semicolon.
    return parts.isEmpty() ? u"所有房间"_s : parts.join(u"；"_s);
}

QString BillDaysWords(const QDate& firstDay, const QDate& lastDay)
{
    // Both days print as yyyy-MM-dd, whole days as in BillDaysFilter.
    return u"开始时间 %1 至 %2"_s.arg(firstDay.toString(u"yyyy-MM-dd"_s), lastDay.toString(u"yyyy-MM-dd"_s));
}

QString BillSearchWords(const BillSearch& search)
{
    QStringList parts;
    if (!search.serial.isEmpty())
        parts.append(containsWords(u"帐单编号"_s, search.serial));
    if (search.byDates)
        parts.append(BillDaysWords(search.firstDay, search.lastDay));
    if (!search.roomName.isEmpty())
        parts.append(containsWords(u"房间名称"_s, search.roomName));
    if (!search.roomUser.isEmpty())
        parts.append(containsWords(u"房主名称"_s, search.roomUser));
    if (search.kind == RoomKindChoice::Timed)
        parts.append(u"计时房间"_s);
    else if (search.kind == RoomKindChoice::PerUse)
        parts.append(u"计次房间"_s);
    if (!search.remark.isEmpty())
        parts.append(containsWords(u"帐单备注"_s, search.remark));
    return parts.isEmpty() ? u"所有记录"_s : parts.join(u"；"_s);
}

} // namespace gw
