#include "FileOpener.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// xdg-open itself answers only whether it could hand the file on, and for a
// type without a program it may wait on a browser; so the desktop's list of
// default programs is asked first.
QString askXdgMime(const QStringList& arguments)
{
    QProcess process;
    process.start(u"xdg-mime"_s, arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

class DesktopOpener final : public FileOpener {
public:
    bool open(const QString& path) override
    {
        const QString type = askXdgMime({u"query"_s, u"filetype"_s, path});
        if (type.isEmpty() || askXdgMime({u"query"_s, u"default"_s, type}).isEmpty())
            return false;
        return QProcess::startDetached(u"xdg-open"_s, {path});
    }
};

DesktopOpener fallback;
FileOpener* installed = nullptr;

} // namespace

FileOpener& fileOpener()
{
    return installed ? *installed : fallback;
}

void installFileOpener(FileOpener* opener)
{
    installed = opener;
}

} // namespace gw
