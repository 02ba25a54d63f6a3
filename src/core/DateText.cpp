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
    QDateTime moment = QDateTime::fromString(text, dbFormat);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    return moment;
}

} // namespace gw
