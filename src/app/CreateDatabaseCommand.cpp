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
    QString path;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--create-database"_s)
            continue;
        if (argument == u"--demo"_s) {
            demo = true;
        } else if (argument.startsWith(u"--"_s) || !path.isEmpty()) {
            std::fprintf(stderr, "usage: glidewarden --create-database [--demo] [PATH]\n");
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

    QString error;
    if (!createDatabase(path, demo, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(u"数据库创建失败：%1"_s.arg(error)));
        return 1;
    }
    std::printf("%s\n", qPrintable(u"已创建%1数据库：%2"_s.arg(demo ? u"演示"_s : QString(), QDir::toNativeSeparators(path))));
    return 0;
}

} // namespace gw
