/*
 * Handles the copy command: it picks the two database places from the arguments, parses each into
 * a target, copies FROM into TO and prints a per-table row count with totals. Bad arguments exit
 * with 2 and a failed copy with 1.
 */
#include "CopyDatabaseCommand.h"

#include "DatabaseCopy.h"
#include "DatabaseTarget.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace gw {

bool isCopyDatabaseCommand(const QStringList& arguments)
{
    return arguments.mid(1).contains(u"--copy-database"_s);
}

int runCopyDatabaseCommand(const QStringList& arguments)
{
    QStringList places;
    // Example: "--copy-database a.db b.db" gives two places. Any other "--" option empties the
    // list and stops the scan, so the count check below prints the usage.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--copy-database"_s)
            continue;
        if (argument.startsWith(u"--"_s)) {
            places.clear();
            break;
        }
        places << argument;
    }
    if (places.size() != 2) {
        std::fprintf(stderr, "usage: glidewarden --copy-database FROM TO\n");
        return 2;
    }
    const DatabaseTarget from = ParseDatabaseTarget(places[0]);
    const DatabaseTarget to = ParseDatabaseTarget(places[1]);
    CopyReport report;
    QString error;
    if (!copyDatabase(from, to, &report, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(u"数据库复制失败：%1"_s.arg(error)));
        return 1;
    }
    QString text = u"已复制数据库：%1 → %2\n"_s.arg(from.displayName(), to.displayName());
    for (const CopiedTable& table : std::as_const(report.tables))
        text += u"  %1 %2 行\n"_s.arg(table.name, -12).arg(table.rows);
    text += u"共 %1 张数据表，%2 行\n"_s.arg(report.tables.size()).arg(report.totalRows());
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace gw
