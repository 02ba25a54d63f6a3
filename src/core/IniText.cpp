#include "IniText.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// GB18030 reads every GBK file and writes GBK bytes for every GBK character.
const char* const gbkCodec = "GB18030";
constexpr char16_t dosEndOfFile = u'\x1A';

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool hasLongUtf8Sequence(const QByteArray& bytes)
{
    // In valid UTF-8 every byte from 0xE0 up starts a sequence of three or four bytes.
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

// Text a person wrote: no unassigned or private-use code points and no control
// characters. GBK bytes that happen to form valid UTF-8 with three- or
// four-byte sequences decode to such characters (a surname's bytes F1 BC
// start a sequence in an unassigned plane).
bool isPlausibleText(const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        if (character < 0x80)
            continue;
        switch (QChar::category(character)) {
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
        case QChar::Other_Control:
        case QChar::Other_Surrogate:
            return false;
        default:
            break;
        }
    }
    return true;
}

QString firstLineBreak(const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'\n')
            return u"\n"_s;
        if (text[at] == u'\r')
            return at + 1 < text.size() && text[at + 1] == u'\n' ? u"\r\n"_s : u"\r"_s;
    }
    return u"\n"_s;
}

qsizetype encodedSize(char32_t character, IniEncoding encoding, QStringEncoder& gbk)
{
    switch (encoding) {
    case IniEncoding::Utf16Le:
    case IniEncoding::Utf16Be:
        return character > 0xFFFF ? 4 : 2;
    case IniEncoding::Gbk: {
        if (character < 0x80)
            return 1;
        if (character > 0xFFFF)
            return 4;
        const char16_t unit = char16_t(character);
        return QByteArray(gbk.encode(QStringView(&unit, 1))).size();
    }
    case IniEncoding::Ascii:
    case IniEncoding::Utf8:
    case IniEncoding::Utf8Bom:
        break;
    }
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

} // namespace

IniText decodeIniText(const QByteArray& fileBytes)
{
    IniText result;
    QByteArrayView bytes(fileBytes);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.encoding = IniEncoding::Utf8Bom;
        result.text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        result.encoding = IniEncoding::Utf16Le;
        result.text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        result.encoding = IniEncoding::Utf16Be;
        result.text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
    } else if (isAscii(fileBytes)) {
        result.encoding = IniEncoding::Ascii;
        result.text = QString::fromLatin1(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        result.text = utf8.decode(bytes);
        if (!utf8.hasError() && hasLongUtf8Sequence(fileBytes) && isPlausibleText(result.text)) {
            result.encoding = IniEncoding::Utf8;
        } else {
            result.encoding = IniEncoding::Gbk;
            result.text = QStringDecoder(gbkCodec).decode(bytes);
        }
    }
    while (result.text.endsWith(QChar(dosEndOfFile)))
        result.text.chop(1);
    result.lineBreak = firstLineBreak(result.text);
    return result;
}

QByteArray encodeIniText(const QString& text, IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Ascii:
    case IniEncoding::Utf8:
        return text.toUtf8();
    case IniEncoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case IniEncoding::Gbk:
        return QStringEncoder(gbkCodec).encode(text);
    case IniEncoding::Utf16Le:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text);
    case IniEncoding::Utf16Be:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text);
    }
    Q_UNREACHABLE();
}

IniEncoding encodingToWrite(IniEncoding read, const QString& text)
{
    // Without a BOM a UTF-8 file is known by its Chinese; a write that leaves
    // only two-byte letters ("Café") would make the next read take it for GBK.
    if (read == IniEncoding::Utf8)
        return decodeIniText(text.toUtf8()).encoding == IniEncoding::Gbk ? IniEncoding::Utf8Bom : read;
    if (read != IniEncoding::Ascii)
        return read;
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii ? IniEncoding::Ascii : IniEncoding::Utf8Bom;
}

namespace {

QString decodeIniLine(QByteArrayView bytes, IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Ascii:
        return QString::fromLatin1(bytes);
    case IniEncoding::Utf8:
    case IniEncoding::Utf8Bom:
        return QString::fromUtf8(bytes);
    case IniEncoding::Gbk:
        return QStringDecoder(gbkCodec).decode(bytes);
    case IniEncoding::Utf16Le:
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    case IniEncoding::Utf16Be:
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    }
    Q_UNREACHABLE();
}

} // namespace

QByteArray iniBom(IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF");
    case IniEncoding::Utf16Le:
        return QByteArray("\xFF\xFE");
    case IniEncoding::Utf16Be:
        return QByteArray("\xFE\xFF");
    case IniEncoding::Ascii:
    case IniEncoding::Utf8:
    case IniEncoding::Gbk:
        break;
    }
    return {};
}

QByteArray encodeIniLine(const QString& text, IniEncoding encoding)
{
    return encodeIniText(text, encoding).sliced(iniBom(encoding).size());
}

IniRawLines splitIniLines(const QByteArray& fileBytes, IniEncoding encoding)
{
    // Line breaks are looked for in whole code units: in UTF-16 a unit of two
    // bytes, otherwise a byte (GBK's and UTF-8's multi-byte characters never
    // hold a CR or LF byte).
    const bool wide = encoding == IniEncoding::Utf16Le || encoding == IniEncoding::Utf16Be;
    const qsizetype unitSize = wide ? 2 : 1;
    const QByteArray bom = iniBom(encoding);
    QByteArrayView bytes(fileBytes);
    if (!bom.isEmpty() && bytes.startsWith(bom))
        bytes = bytes.sliced(bom.size());
    auto unitAt = [&](qsizetype at) -> char16_t {
        if (!wide)
            return char16_t(static_cast<unsigned char>(bytes[at]));
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return encoding == IniEncoding::Utf16Le ? char16_t(first | second << 8) : char16_t(first << 8 | second);
    };
    const qsizetype units = bytes.size() / unitSize;
    qsizetype end = bytes.size();
    if (end == units * unitSize) { // a stray odd byte at the end is kept as it is
        while (end >= unitSize && unitAt(end - unitSize) == dosEndOfFile)
            end -= unitSize;
    }
    IniRawLines raw;
    qsizetype start = 0;
    for (qsizetype at = 0; at + unitSize <= end; at += unitSize) {
        const char16_t unit = unitAt(at);
        if (unit != u'\r' && unit != u'\n')
            continue;
        qsizetype breakEnd = at + unitSize;
        if (unit == u'\r' && breakEnd + unitSize <= end && unitAt(breakEnd) == u'\n')
            breakEnd += unitSize;
        raw.lines.append(bytes.sliced(start, at - start).toByteArray());
        raw.breaks.append(bytes.sliced(at, breakEnd - at).toByteArray());
        start = breakEnd;
        at = breakEnd - unitSize;
    }
    if (start < end) { // the last line had no break
        raw.lines.append(bytes.sliced(start, end - start).toByteArray());
        raw.breaks.append(QByteArray());
    }
    for (const QByteArray& line : raw.lines)
        raw.texts.append(decodeIniLine(line, encoding));
    return raw;
}

QString cutToBytes(const QString& value, IniEncoding encoding, qsizetype maxBytes)
{
    // No character takes more than four bytes, so a short value needs no counting.
    if (value.size() * 4 <= maxBytes)
        return value;
    QStringEncoder gbk(gbkCodec, QStringEncoder::Flag::Stateless);
    qsizetype bytes = 0;
    qsizetype at = 0;
    while (at < value.size()) {
        const bool pair =
            value[at].isHighSurrogate() && at + 1 < value.size() && value[at + 1].isLowSurrogate();
        const char32_t character =
            pair ? QChar::surrogateToUcs4(value[at], value[at + 1]) : value[at].unicode();
        bytes += encodedSize(character, encoding, gbk);
        if (bytes > maxBytes)
            break;
        at += pair ? 2 : 1;
    }
    return value.left(at);
}

} // namespace gw
