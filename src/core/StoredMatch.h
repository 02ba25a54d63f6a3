#pragma once

#include "SqlText.h"

#include <QVariant>

namespace gw {

// "(column = ?)" with the value as it was read, or "(column Is Null)" when it
// was read as NULL: a conditional write then finds a row whose compared
// column is empty, where "= NULL" finds none on either engine.
inline SqlText EqualsStored(const QString& column, const QVariant& stored)
{
    if (stored.isNull())
        return SqlText(QStringLiteral("(%1 Is Null)").arg(column));
    return SqlText(QStringLiteral("(%1 = ?)").arg(column), {stored});
}

} // namespace gw
