#include "DatabaseTarget.h"

#include "Globals.h"
#include "Settings.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace gw {

QString WithoutPassword(const QString& conninfo)
{
    // A value is either a single-quoted text (with \' and \\ inside) or a run
    // without blanks, as libpq reads it.
    static const QRegularExpression password(uR"(\s*\bpassword\s*=\s*('(?:[^'\\]|\\.)*'|\S*))"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(conninfo).remove(password).trimmed();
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
    if (text.startsWith(prefix))
        return {Engine::PostgreSQL, text.mid(prefix.size()).trimmed()};
    return {Engine::SQLite, text};
}

DatabaseTarget ConfiguredDatabase()
{
    if (readSetting(Setting::DatabaseEngine).compare(QString::fromUtf16(option::EnginePostgres), Qt::CaseInsensitive) ==
        0)
        return {Engine::PostgreSQL, readSetting(Setting::DatabaseConnection).trimmed()};
    return {Engine::SQLite, databasePath()};
}

} // namespace gw
