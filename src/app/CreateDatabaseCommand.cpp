/*
 * Handles the create command: it reads an optional demo flag and one target, either a file path or
 * a PostgreSQL connection string after --postgres. With no target it uses Glidewarden.db in the
 * data folder, creating that folder first. Bad arguments exit with 2; a failed folder or database
 * creation exits with 1.
 */
#include "CreateDatabaseCommand.h"

#include "DatabaseCreator.h"

#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace gw {

bool isCreateDatabaseCommand(const QStringList& arguments)
{
    return arguments.contains(u"--create-database"_s);
}

int runCreateDatabaseCommand(const QStringList& arguments, const QString& dataDir)
{
    bool demo = false;
    bool postgres = false;
    QString path;
    const QStringList options = arguments.mid(1);
    for (int i = 0; i < options.size(); ++i) {
        const QString& argument = options.at(i);
        if (argument == u"--create-database"_s)
            continue;
        if (argument == u"--demo"_s) {
            demo = true;
        } else if (argument == u"--postgres"_s && !postgres && path.isEmpty() && i + 1 < options.size()) {
            postgres = true;
            path = options.at(++i);
        } else if (argument.startsWith(u"--"_s) || !path.isEmpty()) {
            std::fprintf(stderr, "usage: glidewarden --create-database [--demo] [PATH | --postgres CONNINFO]\n");
            return 2;
        } else {
            path = argument;
        }
    }
    if (path.isEmpty()) {
        // An installed program's first command may come before its first start.
        if (!QDir().mkpath(dataDir)) {
            std::fprintf(stderr, "%s\n", qPrintable(u"数据库创建失败：无法建立文件夹 %1"_s.arg(QDir::toNativeSeparators(dataDir))));
            return 1;
        }
        path = QDir(dataDir).filePath(u"Glidewarden.db"_s);
    }

    const DatabaseTarget target{postgres ? Engine::PostgreSQL : Engine::SQLite, path};
    QString error;
    if (!createDatabase(target, demo, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(u"数据库创建失败：%1"_s.arg(error)));
        return 1;
    }
    // A server target is shown through displayName and a file through its native path.
    const QString name = postgres ? target.displayName() : QDir::toNativeSeparators(path);
    std::printf("%s\n", qPrintable(u"已创建%1数据库：%2"_s.arg(demo ? u"演示"_s : QString(), name)));
    return 0;
}

} // namespace gw
