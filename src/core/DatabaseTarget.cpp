/*
 * Works out which database to use from a command-line text or the options file, and blanks
 * passwords out of connection strings before they are shown.
 */
#include "DatabaseTarget.h"

#include "Globals.h"
#include "Settings.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// A value is either a single-quoted text (with \' and \\ inside) or a run
// without blanks, as libpq reads it; sslpassword is one too.
const QRegularExpression& passwordSetting()
{
    // The \b keeps names such as mypassword from matching. The leading blanks go with the match,
    // so "host=h password='a b' user=u" becomes "host=h user=u".
    static const QRegularExpression password(uR"(\s*\b(?:ssl)?password\s*=\s*('(?:[^'\\]|\\.)*'|(?:\\.|[^\s\\])*))"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    return password;
}

} // namespace

QString WithoutPassword(const QString& conninfo)
{
    // The URI form carries it as user:password@host.
    static const QRegularExpression userInfo(uR"((://[^:/@\s]*):[^@\s]*@)"_s);
    return QString(conninfo).remove(passwordSetting()).replace(userInfo, u"\\1@"_s).trimmed();
}

QString WithoutPasswordValues(const QString& text, const QString& conninfo)
{
    QString scrubbed = WithoutPassword(text);
    QRegularExpressionMatchIterator settings = passwordSetting().globalMatch(conninfo);
    while (settings.hasNext()) {
        QString value = settings.next().captured(1);
        // Quotes come off only when both ends are quotes and there are at least two characters, so
        // a lone quote stays as it is. An empty value is skipped, since replacing an empty text
        // would put *** between every character.
        if (value.startsWith(u'\'') && value.endsWith(u'\'') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        if (!value.isEmpty())
            scrubbed.replace(value, u"***"_s);
    }
    return scrubbed;
}

QString DatabaseTarget::displayName() const
{
    if (!isPostgres())
        return location;
    return u"PostgreSQL："_s + WithoutPassword(location);
}

DatabaseTarget ParseDatabaseTarget(const QString& text)
{
    const QString prefix = u"postgres:"_s;
    // The prefix is matched with case. The connection string is trimmed, but a file path is kept
    // as written.
    if (text.startsWith(prefix))
        return {Engine::PostgreSQL, text.mid(prefix.size()).trimmed()};
    return {Engine::SQLite, text};
}

DatabaseTarget ConfiguredDatabase()
{
    // Any engine setting other than the PostgreSQL option, an empty one included, means the SQLite
    // file.
    if (readSetting(Setting::DatabaseEngine).compare(QString::fromUtf16(option::EnginePostgres), Qt::CaseInsensitive) ==
        0)
        return {Engine::PostgreSQL, readSetting(Setting::DatabaseConnection).trimmed()};
    return {Engine::SQLite, databasePath()};
}

} // namespace gw
