#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace gw::test {

// The rows of a query with bound values, each as its columns joined by
// `separator`. A real number reads as a SQLite file spells it ("300.0",
// "0.3"), whichever engine ran the query, so one expected text serves both;
// a NULL reads "(null)", so it never passes for an empty text.
QStringList rowTexts(const QString& sql, const QVariantList& values = {}, const QString& separator = QStringLiteral("/"));

// A number as a SQLite file spells a real: 15 significant digits, ".0" on a whole one.
QString realText(double value);

} // namespace gw::test
