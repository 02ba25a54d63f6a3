// ReadIniValue and WriteIniValue, with the parsed files they keep between reads.
#include "IniFile.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace gw {

namespace {

// What identifies one version of a file on disk: a write through QSaveFile
// renames a new file into place, so the inode changes as well.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    stamp.inode = info.st_ino;
    stamp.device = info.st_dev;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
#endif
    return stamp;
}

// The wall clock the file system stamps files with (not the program's Clock,
// which tests move at will).
qint64 wallClockNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// File systems stamp times in ticks of a few milliseconds up to seconds: a
// file changed within this margin of being read may change again without
// its stamp changing, so its bytes are compared rather than trusted.
constexpr qint64 stampMarginNs = 2'000'000'000;

struct CachedFile {
    QString path;
    FileStamp stamp;
    qint64 readAtNs = 0;
    QByteArray bytes;
    IniFile ini;
};

std::optional<CachedFile> cached; // the program reads one INI file

const IniFile& currentIni(const QString& path)
{
    const FileStamp stamp = stampOf(path);
    const bool settled = cached && stamp.modifiedNs < cached->readAtNs - stampMarginNs &&
                         stamp.changedNs < cached->readAtNs - stampMarginNs;
    if (cached && cached->path == path && cached->stamp == stamp && (settled || !stamp.exists))
        return cached->ini;
    const qint64 readAt = wallClockNs();
    QByteArray bytes;
    if (stamp.exists) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    if (cached && cached->path == path && cached->bytes == bytes && cached->stamp.exists == stamp.exists) {
        cached->stamp = stamp;
        cached->readAtNs = readAt;
        return cached->ini;
    }
    cached = CachedFile{path, stamp, readAt, bytes, IniFile::fromBytes(bytes)};
    return cached->ini;
}

} // namespace

QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& path)
{
    return currentIni(path).value(section, key, defaultValue);
}

bool WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& path)
{
    bool readable = false;
    IniFile ini = IniFile::load(path, &readable);
    if (!readable || !ini.setValue(section, key, value))
        return false;
    const bool saved = ini.save(path);
    cached.reset();
    return saved;
}

} // namespace gw
