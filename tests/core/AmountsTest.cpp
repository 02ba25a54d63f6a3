/*
 * Table-driven checks of the amount and date text helpers. They cover which text counts as
 * numeric, text to amount and the error it raises, amount to text with at most four decimal
 * places, digits and fen strings to capital characters, zero padding, and database date text. Each
 * slot reads one row through QFETCH and compares one helper's result, with rows chosen for empty
 * text, negatives, very large values and floating-point noise.
 */
#include "Amounts.h"
#include "DateText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;

class AmountsTest : public QObject {
    Q_OBJECT
private slots:
    void isNumericText_data();
    void isNumericText();
    void textToAmount_data();
    void textToAmount();
    void textToAmountStopsOnNumericLookingNonsense_data();
    void textToAmountStopsOnNumericLookingNonsense();
    void amountToText_data();
    void amountToText();
    void digitToCapital();
    void amountToCapitalText_data();
    void amountToCapitalText();
    void zeroPad_data();
    void zeroPad();
    void dbTextRoundTrips();
};

void AmountsTest::isNumericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("empty") << u""_s << false;
    // As these rows show, IsNumericText takes ASCII digits and points in any number: a lone point
    // and "1.2.3" pass. An exponent, a sign, a leading blank, non-ASCII digits and empty text all
    // fail.
    QTest::newRow("point alone") << u"."_s << true;
    QTest::newRow("leading zeros") << u"0012"_s << true;
    QTest::newRow("decimal") << u"12.50"_s << true;
    QTest::newRow("two points") << u"1.2.3"_s << true;
    QTest::newRow("exponent") << u"1e5"_s << false;
    QTest::newRow("minus") << u"-5"_s << false;
    QTest::newRow("blank before") << u" 5"_s << false;
    QTest::newRow("full-width digit") << u"１"_s << false;
    QTest::newRow("arabic-indic digit") << u"٣"_s << false;
}

void AmountsTest::isNumericText()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumericText(text), numeric);
}

void AmountsTest::textToAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("amount");
    // Text that is not numeric at all, including a negative, gives 0 instead of raising an error.
    QTest::newRow("letters") << u"abc"_s << 0.0;
    QTest::newRow("empty") << u""_s << 0.0;
    QTest::newRow("decimal") << u"12.5"_s << 12.5;
    QTest::newRow("trailing point") << u"12."_s << 12.0;
    QTest::newRow("leading point") << u".5"_s << 0.5;
    QTest::newRow("negative is not numeric") << u"-3"_s << 0.0;
}

void AmountsTest::textToAmount()
{
    QFETCH(QString, text);
    QFETCH(double, amount);
    QCOMPARE(TextToAmount(text), amount);
}

// Text that passes IsNumericText but is not a number raises AmountConversionError, which quotes
// the text.
void AmountsTest::textToAmountStopsOnNumericLookingNonsense_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("point") << u"."_s << u"."_s;
    QTest::newRow("two points") << u"1.2.3"_s << u"1.2.3"_s;
    // A pasted page of digits is quoted by its first 40 characters only.
    const QString forty = u"1.2."_s + QString(36, u'0');
    QTest::newRow("40 characters") << forty << forty;
    QTest::newRow("41 characters") << forty + u"7"_s << forty;
    QTest::newRow("5000 characters") << forty + QString(4960, u'.') << forty;
}

void AmountsTest::textToAmountStopsOnNumericLookingNonsense()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    try {
        TextToAmount(text);
        // Reaching this line means TextToAmount returned instead of raising.
        QFAIL("no error raised");
    } catch (const AmountConversionError& error) {
        QCOMPARE(error.message(), u"“%1”不是有效的金额"_s.arg(quoted));
    }
}

void AmountsTest::amountToText_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 12.5 << u"12.5"_s;
    QTest::newRow("whole") << 3.0 << u"3"_s;
    // The amount is rounded to four places and trailing zeros are dropped: 2.71828 becomes 2.7183,
    // 12.5 stays 12.5 and 3.0 becomes 3.
    QTest::newRow("four places") << 2.71828 << u"2.7183"_s;
    QTest::newRow("negative") << -3.14159 << u"-3.1416"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    // Rounded to four places, -0.00001 is zero, and it is written without a minus sign.
    QTest::newRow("tiny negative is zero") << -0.00001 << u"0"_s;
    QTest::newRow("fifth place rounds") << 1.23456 << u"1.2346"_s;
    QTest::newRow("two places stay") << 80.1 << u"80.1"_s;
    QTest::newRow("large ordinary") << 9999999.99 << u"9999999.99"_s;
    // 0.1 + 0.2 is 0.30000000000000004 as a double, yet it is written as 0.3.
    QTest::newRow("sum with float noise") << (0.1 + 0.2) << u"0.3"_s;
    // Amount boxes read these back: never an exponent.
    QTest::newRow("100000") << 100000.0 << u"100000"_s;
    QTest::newRow("2000000") << 2000000.0 << u"2000000"_s;
    QTest::newRow("1234567.5") << 1234567.5 << u"1234567.5"_s;
    QTest::newRow("largest accepted") << 9999999999.99 << u"9999999999.99"_s;
    QTest::newRow("negative largest") << -9999999999.99 << u"-9999999999.99"_s;
    QTest::newRow("smallest place") << 0.0001 << u"0.0001"_s;
    // 1e15 is written with all sixteen digits rather than with an exponent. 999999999999999.9
    // rounds up to the same number.
    QTest::newRow("sixteen digits") << 1e15 << u"1000000000000000"_s;
    QTest::newRow("rounds up to sixteen digits") << 999999999999999.9 << u"1000000000000000"_s;
    QTest::newRow("eighteen digits") << -1e17 << u"-100000000000000000"_s;
}

void AmountsTest::amountToText()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(AmountToText(amount), text);
}

void AmountsTest::digitToCapital()
{
    const QString digits = u"0123456789"_s;
    const QString capitals = u"零壹贰叁肆伍陆柒捌玖"_s;
    for (int i = 0; i < 10; ++i)
        QCOMPARE(DigitToCapital(digits[i]), QString(capitals[i]));
    // Any character that is not a digit, the point included, gives 拾.
    QCOMPARE(DigitToCapital(u'x'), u"拾"_s);
    QCOMPARE(DigitToCapital(u'.'), u"拾"_s);
}

void AmountsTest::amountToCapitalText_data()
{
    // The input is the amount in fen as a string of digits. Every digit is written as its capital,
    // then its place unit, then a full-width space, zeros included. For example, "1234" is 12.34
    // and gives 壹拾 贰元 叁角 肆分.
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("zero") << u"0"_s << u"零分　"_s;
    // A single digit fills only the fen place.
    QTest::newRow("one fen digit") << u"5"_s << u"伍分　"_s;
    QTest::newRow("12.34") << u"1234"_s << u"壹拾　贰元　叁角　肆分　"_s;
    QTest::newRow("zeros written") << u"1005"_s << u"壹拾　零元　零角　伍分　"_s;
    QTest::newRow("12345678.90, ten digits") << u"1234567890"_s
                                            << u"壹仟　贰佰　叁拾　肆万　伍仟　陆佰　柒拾　捌元　玖角　零分　"_s;
    QTest::newRow("9999999.99") << u"999999999"_s
                                << u"玖佰　玖拾　玖万　玖仟　玖佰　玖拾　玖元　玖角　玖分　"_s;
    // Entry accepts up to 9999999999.99: every place up to 拾亿 is written.
    QTest::newRow("10000000.00") << u"1000000000"_s
                                 << u"壹仟　零佰　零拾　零万　零仟　零佰　零拾　零元　零角　零分　"_s;
    QTest::newRow("99999999.99") << u"9999999999"_s
                                 << u"玖仟　玖佰　玖拾　玖万　玖仟　玖佰　玖拾　玖元　玖角　玖分　"_s;
    QTest::newRow("100000000.00")
        << u"10000000000"_s << u"壹亿　零仟　零佰　零拾　零万　零仟　零佰　零拾　零元　零角　零分　"_s;
    QTest::newRow("999999999.99")
        << u"99999999999"_s << u"玖亿　玖仟　玖佰　玖拾　玖万　玖仟　玖佰　玖拾　玖元　玖角　玖分　"_s;
    // Twelve digits reach the 拾亿 place.
    QTest::newRow("1000000000.00")
        << u"100000000000"_s
        << u"壹拾　零亿　零仟　零佰　零拾　零万　零仟　零佰　零拾　零元　零角　零分　"_s;
    QTest::newRow("9999999999.99")
        << u"999999999999"_s
        << u"玖拾　玖亿　玖仟　玖佰　玖拾　玖万　玖仟　玖佰　玖拾　玖元　玖角　玖分　"_s;
    QTest::newRow("1234567890.12")
        << u"123456789012"_s
        << u"壹拾　贰亿　叁仟　肆佰　伍拾　陆万　柒仟　捌佰　玖拾　零元　壹角　贰分　"_s;
}

void AmountsTest::amountToCapitalText()
{
    QFETCH(QString, fen);
    QFETCH(QString, text);
    QCOMPARE(AmountToCapitalText(fen), text);
}

void AmountsTest::zeroPad_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << 5 << 2 << u"05"_s;
    QTest::newRow("wider than width") << 123 << 2 << u"123"_s;
    // The sign stays in front and only the digits are padded: -7 at width 3 becomes -007.
    QTest::newRow("negative") << -7 << 3 << u"-007"_s;
    QTest::newRow("zero") << 0 << 4 << u"0000"_s;
    // A value wider than the width is kept whole, never cut.
    QTest::newRow("thousandth bill") << 1000 << 3 << u"1000"_s;
}

void AmountsTest::zeroPad()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(ZeroPad(value, width), text);
}

void AmountsTest::dbTextRoundTrips()
{
    const QDateTime moment(QDate(2026, 2, 28), QTime(23, 59, 7));
    // toDbText writes "yyyy-MM-dd HH:mm:ss", and fromDbValue reads that text back to the same
    // moment. A date alone gets midnight.
    QCOMPARE(toDbText(moment), u"2026-02-28 23:59:07"_s);
    QCOMPARE(fromDbValue(toDbText(moment)), moment);
    QCOMPARE(toDbText(QDate(2026, 3, 1)), u"2026-03-01 00:00:00"_s);
    // A null QVariant gives an invalid QDateTime.
    QVERIFY(!fromDbValue(QVariant()).isValid());
    QCOMPARE(ShortDateText(moment), u"2026-02-28"_s);
    // The file form of a date has no separators.
    QCOMPARE(ShortDateFileText(moment.date()), u"20260228"_s);
}

QTEST_GUILESS_MAIN(AmountsTest)
#include "AmountsTest.moc"
