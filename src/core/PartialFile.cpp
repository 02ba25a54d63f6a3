/*
 * Names a scratch file after its target, plus twelve hex digits from a fresh UUID and ".part", so
 * separate builds of one target get separate files. The destructor deletes that file and its
 * "-journal" companion unless moveTo or moveOver succeeded. namingOf matches exactly those two
 * shapes, and removeStale passes it to RemoveStaleFiles for the target's folder.
 */
#include "PartialFile.h"

#include "StaleFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace gw {

PartialFile::PartialFile(const QString& target)
    : path(target + u"."_s + QUuid::createUuid().toString(QUuid::Id128).left(12) + u".part"_s)
{
}

PartialFile::~PartialFile()
{
    if (!placed) {
        QFile::remove(path);
        QFile::remove(path + u"-journal"_s);
    }
}

bool PartialFile::moveTo(const QString& target, QString* error)
{
    // QFile::rename never replaces an existing file.
    QFile file(path);
    if (!file.rename(target)) {
        *error = u"无法把新数据库改名为 %1：%2"_s.arg(target, file.errorString());
        return false;
    }
    placed = true;
    return true;
}

bool PartialFile::moveOver(const QString& target, QString* error)
{
    std::error_code renameError;
    // Unlike QFile::rename, std::filesystem::rename replaces an existing target.
    std::filesystem::rename(QFile::encodeName(path).toStdString(), QFile::encodeName(target).toStdString(),
                            renameError);
    if (renameError) {
        *error = u"无法写入文件：%1"_s.arg(target);
        return false;
    }
    placed = true;
    return true;
}

QRegularExpression PartialFile::namingOf(const QString& target)
{
    return QRegularExpression(QRegularExpression::escape(QFileInfo(target).fileName()) +
                              u"\\.[0-9a-f]{12}\\.part(-journal)?"_s);
}

void PartialFile::removeStale(const QString& target)
{
    RemoveStaleFiles(QFileInfo(target).absolutePath(), namingOf(target));
}

} // namespace gw
