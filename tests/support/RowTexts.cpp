/*
 * Runs a prepared query with bound values on the shared connection and turns each row into one
 * text. Doubles are rendered by realText, so expected strings match on either engine.
 */
#include "RowTexts.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

namespace gw::test {

QString realText(double value)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    QString text = QString::number(value, 'g', 15);
    // A whole number gets .0 appended (300 becomes 300.0); exponent forms such as 1e+20, and nan
    // or inf, are left unchanged.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += u".0"_s;
    return text;
}

QStringList rowTexts(const QString& sql, const QVariantList& values, const QString& separator)
{
    QSqlQuery query(Database::connection());
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        // Every column the query returns is read; only values typed Double go through realText,
        // and all others use toString.
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            if (value.isNull())
                fields << u"(null)"_s;
            else
                fields << (value.typeId() == QMetaType::Double ? realText(value.toDouble()) : value.toString());
        }
        rows << fields.join(separator);
    }
    return rows;
}

} // namespace gw::test
