#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>

namespace gw {

// How an INI file's bytes become text and back. Files written under the old
// platform are GBK without a BOM; editors also save UTF-8 (with or without a
// BOM) and UTF-16 with a BOM. A file is written back in the encoding and with
// the line break it was read with, so nothing else that reads it notices.
enum class IniEncoding {
    Ascii, // no BOM and nothing but ASCII: written as UTF-8 with a BOM once it needs more
    Utf8,  // no BOM
    Utf8Bom,
    Gbk,     // no BOM; written as GB18030 so characters outside GBK survive
    Utf16Le, // with BOM
    Utf16Be, // with BOM
};

struct IniText {
    QString text;
    IniEncoding encoding = IniEncoding::Utf8Bom; // what a new file is written in
    QString lineBreak = QStringLiteral("\n");
};

// Decodes a whole file. Without a BOM the bytes are taken for UTF-8 only when
// they are valid UTF-8 and hold at least one sequence of three or four bytes:
// Chinese in UTF-8 takes three bytes a character, while GBK's double bytes
// often happen to form two-byte UTF-8 sequences (the name "谢伟" does), so
// valid UTF-8 made of two-byte sequences alone is far likelier to be GBK.
// Rarer GBK bytes form longer sequences too, but then decode to characters
// nobody writes (unassigned, private use, controls), which also means GBK.
// The first line break found (CRLF, CR or LF) is the file's own; a DOS
// end-of-file mark (0x1A) at the end is dropped.
IniText decodeIniText(const QByteArray& bytes);

// The bytes of `text` in `encoding`, with the BOM the encoding has.
QByteArray encodeIniText(const QString& text, IniEncoding encoding);

// One file's lines as the bytes they were read as, so that a write can put
// back every line it does not change byte for byte, bytes that are not valid
// in the encoding included. `lines[i]` decodes to `texts[i]`; `breaks[i]` is
// the line break that ended it (empty for a last line without one).
struct IniRawLines {
    QList<QByteArray> lines;
    QList<QByteArray> breaks;
    QStringList texts;
};
// The lines of a file read in `encoding` (as decodeIniText found it): BOM and
// DOS end-of-file marks left out, CR, LF and CRLF all ending a line.
IniRawLines splitIniLines(const QByteArray& bytes, IniEncoding encoding);
// A line's or a line break's bytes in `encoding`, without a BOM.
QByteArray encodeIniLine(const QString& text, IniEncoding encoding);
// The BOM a file in `encoding` starts with (empty for none).
QByteArray iniBom(IniEncoding encoding);

// What the file must be written in to hold `text`: a file of plain ASCII turns
// into UTF-8 with a BOM as soon as it gets anything else, and so does a UTF-8
// file without a BOM whose text would no longer be read as UTF-8.
IniEncoding encodingToWrite(IniEncoding read, const QString& text);

// The longest start of `value` that takes at most `maxBytes` bytes in
// `encoding`, never splitting a character.
QString cutToBytes(const QString& value, IniEncoding encoding, qsizetype maxBytes);

} // namespace gw
