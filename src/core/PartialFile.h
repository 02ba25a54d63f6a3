#pragma once

#include <QRegularExpression>
#include <QString>

namespace gw {

// The file a new database is built in, beside its final name so that the
// last rename stays on one file system. Removed with its journal on every way
// out but the one that renamed it into place, so that an interrupted build
// never leaves a file under the final name.
class PartialFile {
public:
    explicit PartialFile(const QString& target);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Renames the file to `target`; an existing file there is left alone and
    // the rename fails.
    bool moveTo(const QString& target, QString* error);
    // Renames the file to `target` in one step that replaces a file of that
    // name whole: a reader sees the old file or the new one, never neither.
    bool moveOver(const QString& target, QString* error);

    // The names such files of `target` get, for clearing the ones a killed
    // program left behind (see StaleFiles.h).
    static QRegularExpression namingOf(const QString& target);
    // Clears those left-overs in the folder of `target`.
    static void removeStale(const QString& target);

    const QString path;

private:
    bool placed = false;
};

} // namespace gw
