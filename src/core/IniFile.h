#pragma once

#include "IniText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

// An INI file as lines, so that a write keeps every other line, comment and the
// order as they were. Section and key names are compared without regard to
// case and kept raw (Chinese names included). The encoding and line break are
// the file's own (IniText.h); new files are UTF-8 with a BOM.
class IniFile {
public:
    using Encoding = IniEncoding;

    // A missing file loads as empty; `ok` is false only for a file that exists
    // but cannot be read, which a write must then leave alone.
    static IniFile load(const QString& path, bool* ok = nullptr);
    static IniFile fromBytes(const QByteArray& bytes);

    // The value, or `fallback` when the section or key is missing; cut to the
    // 1022 bytes the old platform's read buffer held.
    QString value(const QString& section, const QString& key, const QString& fallback) const;
    // Refused (false, nothing changed) when a name or the value holds a line
    // break: it would write lines of its own, new sections and keys included.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Writes through a temporary file that replaces the old one.
    bool save(const QString& path) const;

    Encoding encoding() const { return fileEncoding; }
    QString lineBreak() const { return fileLineBreak; }

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    void buildIndex() const;

    void insertLine(int at, const QString& text);

    QStringList lines;
    // The bytes each line was read as and the break that ended it, written
    // back unchanged; none for a line added or changed since, which is
    // written from its text (the break then the file's own).
    QList<std::optional<QByteArray>> rawLines;
    QList<QByteArray> rawBreaks;
    Encoding fileEncoding = Encoding::Utf8Bom;
    QString fileLineBreak = QStringLiteral("\n");

    // Reads look keys up here instead of scanning every line: a file read once
    // is asked for many keys. Built at the first read after a change.
    struct Index {
        QHash<QString, int> sections;                 // case-folded name: its first header line
        QHash<QString, QHash<QString, int>> keys;      // case-folded section and key: the line
    };
    mutable Index index;
    mutable bool indexed = false;
};

// The private-profile calls the program uses everywhere. A missing file,
// section or key reads as the default; values are cut at 1022 bytes. A file
// is parsed again only when it changed on disk, so a timer may read options
// every second from a large file. A write returns false when the file cannot
// be read or written or the value is refused.
QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& path);
bool WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& path);

} // namespace gw
