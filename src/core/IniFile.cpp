#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// GB18030 reads every GBK file and writes GBK bytes for every GBK character,
// so nothing typed later is lost when the file is written back.
const char* const gbkCodec = "GB18030";
constexpr int maxValueBytes = 1022;

bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.contains(u']');
}

QString sectionName(const QString& trimmed)
{
    return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile IniFile::load(const QString& path, bool* ok)
{
    IniFile ini;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened || !file.exists();
    if (!opened)
        return ini;
    QByteArray bytes = file.readAll();

    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.fileEncoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            ini.fileEncoding = Encoding::Gbk;
            QStringDecoder gbk(gbkCodec);
            text = gbk.decode(bytes);
        }
    }
    if (text.contains(u"\r\n"_s))
        ini.lineBreak = u"\r\n"_s;
    text.replace(u"\r\n"_s, u"\n"_s);
    ini.lines = text.split(u'\n');
    if (!ini.lines.isEmpty() && ini.lines.back().isEmpty())
        ini.lines.removeLast(); // the final line break
    return ini;
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (isSectionLine(trimmed) && sectionName(trimmed).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    for (int i = sectionLine + 1; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (isSectionLine(trimmed))
            break;
        if (trimmed.startsWith(u';'))
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals > 0 && trimmed.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    const int sectionLine = findSection(section);
    const int keyLine = sectionLine < 0 ? -1 : findKey(sectionLine, key);
    if (keyLine < 0)
        return fallback;
    const QString& line = lines[keyLine];
    QString result = unquoted(line.mid(line.indexOf(u'=') + 1).trimmed());
    while (encode(result).size() > maxValueBytes)
        result.chop(1);
    return result;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const int sectionLine = findSection(section);
    if (sectionLine < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value);
        return;
    }
    const int keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        const QString& line = lines[keyLine];
        const QString existingKey = line.left(line.indexOf(u'=')).trimmed();
        lines[keyLine] = existingKey + u'=' + value;
        return;
    }
    // After the section's last non-blank line, before the blank lines that separate it from the next.
    int insertAt = sectionLine + 1;
    for (int i = sectionLine + 1; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (isSectionLine(trimmed))
            break;
        if (!trimmed.isEmpty())
            insertAt = i + 1;
    }
    lines.insert(insertAt, key + u'=' + value);
}

QByteArray IniFile::encode(const QString& text) const
{
    if (fileEncoding == Encoding::Gbk) {
        QStringEncoder gbk(gbkCodec);
        return gbk.encode(text);
    }
    return text.toUtf8();
}

bool IniFile::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    if (fileEncoding == Encoding::Utf8Bom)
        bytes = "\xEF\xBB\xBF";
    bytes += encode(lines.join(lineBreak) + lineBreak);
    file.write(bytes);
    return file.commit();
}

QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& path)
{
    return IniFile::load(path).value(section, key, defaultValue);
}

bool WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& path)
{
    bool readable = false;
    IniFile ini = IniFile::load(path, &readable);
    if (!readable)
        return false;
    ini.setValue(section, key, value);
    return ini.save(path);
}

} // namespace gw
