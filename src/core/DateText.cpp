/*
 * Turns dates into the texts shown on screen, used in file names and stored, and reads stored
 * texts back.
 */
#include "DateText.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {
const QString dbFormat = u"yyyy-MM-dd HH:mm:ss"_s;
}

QString ShortDateText(const QDate& date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QString ShortDateFileText(const QDate& date)
{
    return date.toString(u"yyyyMMdd"_s);
}

QString toDbText(const QDateTime& moment)
{
    return moment.toString(dbFormat);
}

QString toDbText(const QDate& day)
{
    return QDateTime(day, QTime(0, 0)).toString(dbFormat);
}

QDateTime fromDbValue(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    // The canonical form is read by hand: QDateTime::fromString is slow enough to
    // show in a dashboard refresh.
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':'
        && text[16] == u':') {
        // For "2026-12-11 08:05:09" the fields are read at fixed offsets as 2026, 12, 11 and 8, 5,
        // 9. Out-of-range digits, or letters, which read as 0, make the date or time invalid and
        // fall through to the slower parse.
        const QStringView view(text);
        const QDate day(view.mid(0, 4).toInt(), view.mid(5, 2).toInt(), view.mid(8, 2).toInt());
        const QTime time(view.mid(11, 2).toInt(), view.mid(14, 2).toInt(), view.mid(17, 2).toInt());
        if (day.isValid() && time.isValid())
            return QDateTime(day, time);
    }
    // Other texts are tried first against the full stored format, then as ISO text such as
    // "2026-12-11T08:05:09"; the result is invalid if neither reads.
    QDateTime moment = QDateTime::fromString(text, dbFormat);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    return moment;
}

} // namespace gw
