/*
 * Builds the report data for one money-record voucher: the stored record joined with its account's
 * name, plus the amount in capital numerals and the voucher kind. VoucherFenDigits turns the
 * amount into the digit string that the capital-text conversion reads.
 */
#include "Voucher.h"

#include "Amounts.h"
#include "Database.h"
#include "Query.h"
#include "SqlDialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

QString VoucherFenDigits(double amount)
{
    QString text = AmountToText(std::round(amount * 100) / 100);
    if (!text.contains(u'.'))
        text += u'.';
    // Pads the text to exactly two decimals: a text such as "3" becomes "3." and then "3.00", so
    // dropping the dot leaves 300 fen.
    while (text.size() - text.indexOf(u'.') - 1 < 2)
        text += u'0';
    return text.remove(u'.');
}

bool LoadVoucherData(int index, const QString& kind, double amount, ReportData* data, QString* error)
{
    *data = {};
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query,
                  SqlText(u"Select ABS(MoneySum) As MSum, MoneyTable.*, AccountName From MoneyTable "
                          u"Left Join Account On AccountIndex = MoneyAccount Where MoneyIndex = ?"_s,
                          {index}),
                  error))
        return false;
    if (!query.next()) {
        *error = u"找不到要打印的记录"_s;
        return false;
    }
    QVariantMap row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(Dialect::resultFieldName(query, i), query.value(i));
    data->records.insert(u"Money"_s, row);
    // The capital text comes from the caller's amount, not from MSum in the loaded row.
    data->variables.insert(u"MoneyCN"_s, AmountToCapitalText(VoucherFenDigits(amount)));
    data->variables.insert(u"MoneyKind"_s, kind + u"单"_s);
    return true;
}

} // namespace gw
