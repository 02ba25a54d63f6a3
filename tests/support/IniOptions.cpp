/*
 * Lists the options found in the file at globals().IniPath as section/key=value lines, using a
 * simple line scan of the decoded text.
 */
#include "IniOptions.h"

#include "Globals.h"
#include "IniText.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

bool writtenByTheTestProgram(const QString& section, const QString& key)
{
    // The engine and connection keys are excluded only on PostgreSQL, so on SQLite every key is
    // reported.
    if (!onPostgres())
        return false;
    // Section and key are compared without regard to case, so a differently cased entry is still
    // excluded.
    for (const Setting setting : {Setting::DatabaseEngine, Setting::DatabaseConnection}) {
        if (section.compare(settingSection(setting), Qt::CaseInsensitive) == 0 &&
            key.compare(settingKey(setting), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList optionsWritten()
{
    QFile file(globals().IniPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const IniText ini = decodeIniText(file.readAll());
    QStringList options;
    // On a file database nothing at all may be written: an empty or
    // truncated options file made by a window counts as a write too.
    if (!onPostgres())
        options << u"(the options file exists)"_s;
    QString section;
    for (const QString& raw : ini.text.split(ini.lineBreak)) {
        const QString line = raw.trimmed();
        // A bracketed line starts a section; keys before any section get an empty section name,
        // which shows as /key=value.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Blank lines, lines starting with ; and lines without = are skipped; only the first =
        // splits a line, so a=b=c gives key a and value b=c.
        if (line.isEmpty() || line.startsWith(u';') || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!writtenByTheTestProgram(section, key))
            options << section + u'/' + key + u'=' + line.mid(equals + 1).trimmed();
    }
    return options;
}

} // namespace gw::test
