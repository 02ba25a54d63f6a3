#include "NameMatch.h"

using namespace Qt::StringLiterals;

namespace gw {

SqlText sameName(const QString& column, const QString& name)
{
    return SqlText(u"(Lower("_s + column + u") = Lower(?))"_s, {name});
}

SqlText exactNameFirst(const QString& column, const QString& name)
{
    return SqlText(u"Case When "_s + column + u" = ? Then 0 Else 1 End"_s, {name});
}

} // namespace gw
