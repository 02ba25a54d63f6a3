#pragma once

#include <QString>
#include <QStringList>

namespace gw {

// An INI file as lines, so that a write keeps every other line, comment and the
// order as they were. Section and key names are compared without regard to
// case and kept raw (Chinese names included). Files are read in UTF-8 (with or
// without BOM) or GBK and written back in the encoding they were read in; new
// files are UTF-8.
class IniFile {
public:
    enum class Encoding { Utf8, Utf8Bom, Gbk };

    // A missing file loads as empty; `ok` is false only for a file that exists
    // but cannot be read, which a write must then leave alone.
    static IniFile load(const QString& path, bool* ok = nullptr);

    // The value, or `fallback` when the section or key is missing.
    QString value(const QString& section, const QString& key, const QString& fallback) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes through a temporary file that replaces the old one.
    bool save(const QString& path) const;

    Encoding encoding() const { return fileEncoding; }

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    QByteArray encode(const QString& text) const;

    QStringList lines;
    Encoding fileEncoding = Encoding::Utf8;
    QString lineBreak = QStringLiteral("\n");
};

// The private-profile calls the program uses everywhere. A missing file,
// section or key reads as the default; values are cut at 1022 bytes.
QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& path);
bool WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& path);

} // namespace gw
