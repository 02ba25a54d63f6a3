/*
 * Reads an entry's amount through TextToAmount. It refuses the amount with a message when the text
 * is no number, or when the value is not finite or its size reaches 1e10.
 */
#include "AmountLimit.h"

#include "Amounts.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

bool IsCountableAmount(double amount)
{
    return std::isfinite(amount) && std::fabs(amount) < 1e10;
}

EnteredAmount ReadEnteredAmount(const QString& numericText)
{
    EnteredAmount result;
    try {
        result.amount = TextToAmount(numericText);
    } catch (const AmountConversionError& conversion) {
        result.refusal = conversion.message();
        return result;
    }
    if (!IsCountableAmount(result.amount))
        result.refusal = InvalidAmountText(numericText);
    return result;
}

} // namespace gw
