#pragma once

#include <QString>

#include <stdexcept>

namespace gw {

// Raised when an amount text looks numeric ("." or "1.2.3") but is no number.
// Window actions catch it, show its text and write nothing.
class AmountConversionError : public std::runtime_error {
public:
    explicit AmountConversionError(const QString& message);
    QString message() const { return text; }

private:
    QString text;
};

// True when the text is non-empty and holds only ASCII digits and points.
bool IsNumericText(const QString& text);

// 0 for "" and for texts that are not numeric; the value of a numeric text.
// Throws AmountConversionError for a numeric-looking text that is no number.
double TextToAmount(const QString& text);

// Rounded to 4 places (ties to even), shortest text, at most 15 significant digits.
QString AmountToText(double amount);

// An amount in whole fen as "1234.50", "-0.10", "0.00": never "-0.00".
QString FenText(qint64 fen);

// The capital numeral of one digit character; "拾" for anything else.
QString DigitToCapital(QChar digit);

// The capital money text of an amount given in fen as a text of digits.
QString AmountToCapitalText(const QString& fenDigits);

// The value with at least `width` digits, zero-padded on the left.
QString ZeroPad(int value, int width);

// "“…”不是有效的金额" for a refused amount text, the text cut to its first 40
// characters so that a pasted page does not fill the screen.
QString InvalidAmountText(const QString& text);

} // namespace gw
