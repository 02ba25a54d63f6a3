/*
 * Keeps an INI file as decoded lines plus each line's original bytes and break, so a save
 * re-encodes only the lines that were edited or added. Reads go through a case-folded index, built
 * lazily, that holds the first header of each section name and the first key under that header.
 * setValue marks the index stale and edits the lines in place. It appends a missing section at the
 * end, or inserts a missing key after the section's last non-blank line. save chooses the encoding
 * from the whole new text and writes through QSaveFile.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Counted in the file's own encoding by cutToBytes, so a Chinese value keeps more characters in
// GBK (two bytes each) than in UTF-8 (three).
constexpr qsizetype maxValueBytes = 1022;

// Blanks and tabs only, as the private-profile calls trim: QString::trimmed
// would also take the full-width space (U+3000) a name may start with.
QString iniTrimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.contains(u']');
}

QString sectionName(const QString& trimmed)
{
    // The name ends at the first ']' and is trimmed: "[ Main ] ; note" gives "Main".
    return iniTrimmed(trimmed.mid(1, trimmed.indexOf(u']') - 1));
}

// The key of a key line, or an empty text for any other line.
QString keyName(const QString& trimmed)
{
    if (trimmed.startsWith(u';'))
        return {};
    const qsizetype equals = trimmed.indexOf(u'=');
    // A line that starts with '=' has no name (equals is 0) and is not a key.
    return equals > 0 ? iniTrimmed(trimmed.left(equals)) : QString();
}

QString unquoted(const QString& value)
{
    // Only one matching pair at both ends is removed: "\"x\"" gives x, while "\"x'" stays as it
    // is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

IniFile IniFile::load(const QString& path, bool* ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    // A missing file counts as readable, so a first write can create it.
    if (ok)
        *ok = opened || !file.exists();
    if (!opened)
        return {};
    return fromBytes(file.readAll());
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    // The whole file is decoded only to learn its encoding and line break; the lines themselves
    // come from splitting the raw bytes.
    const IniText text = decodeIniText(bytes);
    IniFile ini;
    ini.fileEncoding = text.encoding;
    ini.fileLineBreak = text.lineBreak;
    IniRawLines raw = splitIniLines(bytes, text.encoding);
    ini.lines = std::move(raw.texts);
    ini.rawLines.reserve(raw.lines.size());
    for (QByteArray& line : raw.lines)
        ini.rawLines.append(std::move(line));
    ini.rawBreaks = std::move(raw.breaks);
    return ini;
}

void IniFile::insertLine(int at, const QString& text)
{
    lines.insert(at, text);
    // An empty optional and an empty break make save encode this line from its text and end it
    // with the file's break.
    rawLines.insert(at, std::nullopt);
    rawBreaks.insert(at, QByteArray());
}

void IniFile::buildIndex() const
{
    index = {};
    QHash<QString, int>* keys = nullptr; // of the current section while it is the first of its name
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = iniTrimmed(lines[i]);
        if (isSectionLine(trimmed)) {
            const QString name = sectionName(trimmed).toCaseFolded();
            // A repeated header clears keys, so keys under a second [Main] are never indexed and
            // reads see only the first block.
            keys = nullptr;
            if (!index.sections.contains(name)) {
                index.sections.insert(name, i);
                keys = &index.keys[name];
            }
            continue;
        }
        if (!keys)
            continue;
        const QString key = keyName(trimmed).toCaseFolded();
        if (!key.isEmpty() && !keys->contains(key))
            keys->insert(key, i);
    }
    indexed = true;
}

int IniFile::findSection(const QString& section) const
{
    if (!indexed)
        buildIndex();
    return index.sections.value(iniTrimmed(section).toCaseFolded(), -1);
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    if (!indexed)
        buildIndex();
    // The section is read back from the header line, so sectionLine must be a line number that
    // findSection returned.
    const QString section = sectionName(iniTrimmed(lines[sectionLine])).toCaseFolded();
    return index.keys.value(section).value(iniTrimmed(key).toCaseFolded(), -1);
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    const int sectionLine = findSection(section);
    const int keyLine = sectionLine < 0 ? -1 : findKey(sectionLine, key);
    if (keyLine < 0)
        return fallback;
    const QString& line = lines[keyLine];
    // The value is everything after the first '=': "a = \"b=c\"" is trimmed, unquoted to b=c, then
    // cut to the byte limit.
    return cutToBytes(unquoted(iniTrimmed(line.mid(line.indexOf(u'=') + 1))), fileEncoding, maxValueBytes);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    const int sectionLine = findSection(section);
    const int keyLine = sectionLine < 0 ? -1 : findKey(sectionLine, key);
    // Every path below changes lines, so the index goes stale; the lookups above used it before
    // the change.
    indexed = false;
    if (sectionLine < 0) {
        // A blank line separates the new section unless the file is empty or already ends blank.
        if (!lines.isEmpty() && !iniTrimmed(lines.back()).isEmpty())
            insertLine(lines.size(), QString());
        insertLine(lines.size(), u'[' + section + u']');
        insertLine(lines.size(), key + u'=' + value);
        return true;
    }
    if (keyLine >= 0) {
        const QString& line = lines[keyLine];
        const QString existingKey = iniTrimmed(line.left(line.indexOf(u'=')));
        // The key keeps its spelling from the file, so setting "name" on "Name = x" writes
        // "Name=v".
        lines[keyLine] = existingKey + u'=' + value;
        // The line's original break is kept; only its text is encoded again.
        rawLines[keyLine].reset();
        return true;
    }
    // After the section's last non-blank line, before the blank lines that separate it from the next.
    int insertAt = sectionLine + 1;
    for (int i = sectionLine + 1; i < lines.size(); ++i) {
        const QString trimmed = iniTrimmed(lines[i]);
        if (isSectionLine(trimmed))
            break;
        if (!trimmed.isEmpty())
            insertAt = i + 1;
    }
    insertLine(insertAt, key + u'=' + value);
    return true;
}

bool IniFile::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // An ASCII file that gains a Chinese value is saved as UTF-8 with a BOM.
    const Encoding encoding = encodingToWrite(fileEncoding, lines.join(fileLineBreak) + fileLineBreak);
    // Only the lines a write changed or added are encoded; every other line
    // goes back as the bytes it was read as. The encoding changes only within
    // UTF-8 (a BOM added), which the bytes read stay valid in.
    const QByteArray newBreak = encodeIniLine(fileLineBreak, encoding);
    QByteArray bytes = iniBom(encoding);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bytes += rawLines[i] ? *rawLines[i] : encodeIniLine(lines[i], encoding);
        // A line read without a break (the old last line) gets the file's break, so every saved
        // line ends with one.
        bytes += rawBreaks[i].isEmpty() ? newBreak : rawBreaks[i];
    }
    file.write(bytes);
    // commit replaces the old file only when all writing succeeded; otherwise the old file stays
    // as it was.
    return file.commit();
}

} // namespace gw
