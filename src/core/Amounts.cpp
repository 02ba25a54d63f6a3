/*
 * Text helpers for money. They test and read amount texts, give the shortest display text of a
 * rounded amount, write fen and zero-padded texts, spell the capital numerals of the amount in
 * words, and build the refusal message. TextToAmount throws with InvalidAmountText's message,
 * which ReadEnteredAmount passes on as its refusal.
 */
#include "Amounts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace gw {

AmountConversionError::AmountConversionError(const QString& message)
    : std::runtime_error(message.toStdString()), text(message)
{
}

bool IsNumericText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return false;
    }
    return true;
}

double TextToAmount(const QString& text)
{
    if (!IsNumericText(text))
        return 0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw AmountConversionError(InvalidAmountText(text));
    return value;
}

QString AmountToText(double amount)
{
    // nearbyint rounds half to even under the default rounding mode.
    double rounded = std::nearbyint(amount / 0.0001) * 0.0001;
    if (rounded == 0)
        rounded = 0; // no "-0"
    const QString text = QString::number(rounded, 'g', 15);
    // Past 15 digits 'g' turns to an exponent, which no amount box reads back;
    // there a double holds no fen anyway.
    if (text.contains(u'e'))
        return QString::number(std::nearbyint(amount), 'f', 0);
    return text;
}

QString DigitToCapital(QChar digit)
{
    static const char16_t* const capitals[] = {u"零", u"壹", u"贰", u"叁", u"肆",
                                                u"伍", u"陆", u"柒", u"捌", u"玖"};
    if (digit >= u'0' && digit <= u'9')
        return QString::fromUtf16(capitals[digit.unicode() - u'0']);
    return u"拾"_s;
}

QString AmountToCapitalText(const QString& fenDigits)
{
    // Twelve places cover the largest amount entry accepts, 9999999999.99.
    static const char16_t* const units[] = {u"分　", u"角　", u"元　", u"拾　", u"佰　", u"仟　",
                                             u"万　", u"拾　", u"佰　", u"仟　", u"亿　", u"拾　"};
    QString rest = fenDigits;
    QString result;
    // Walks from the last digit: each step prepends the rightmost remaining digit with the next
    // unit. "1250" (12.50 yuan) gives 壹拾, 贰元, 伍角, 零分, each unit followed by a full-width space.
    // Digits left over after twelve places are dropped.
    for (const char16_t* unit : units) {
        if (rest.isEmpty())
            break;
        result = DigitToCapital(rest.back()) + QString::fromUtf16(unit) + result;
        rest.chop(1);
    }
    return result;
}

QString ZeroPad(int value, int width)
{
    // The value is widened to qint64 before abs, so the smallest int cannot overflow. The sign
    // stays outside the width: ZeroPad(-5, 3) gives "-005".
    const QString digits = QString::number(std::abs(static_cast<qint64>(value)));
    const QString padded = digits.rightJustified(width, u'0');
    return value < 0 ? u'-' + padded : padded;
}

QString FenText(qint64 fen)
{
    // For FenText(-10): whole is 10, which gives 0 yuan and 10 fen, "0.10", and then "-0.10". A
    // zero gets no sign, since only fen below 0 adds one.
    const qint64 whole = std::llabs(fen);
    const QString text = u"%1.%2"_s.arg(whole / 100).arg(whole % 100, 2, 10, QLatin1Char('0'));
    return fen < 0 ? u"-"_s + text : text;
}

QString InvalidAmountText(const QString& text)
{
    constexpr qsizetype quoted = 40;
    // Cuts to 40 UTF-16 units. When the cut would split a surrogate pair, the high half is dropped
    // too, which leaves 39.
    qsizetype kept = std::min(text.size(), quoted);
    // Never half of a character outside the basic plane.
    if (kept < text.size() && text[kept - 1].isHighSurrogate() && text[kept].isLowSurrogate())
        --kept;
    return u"“%1”不是有效的金额"_s.arg(text.left(kept));
}

} // namespace gw
