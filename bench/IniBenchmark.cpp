// Times INI reads the way the program makes them: a start-up read of a very
// long value, and the timer's reads of a large file that does not change.
// Usage: ini_benchmark
#include "IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

double msPerRead(const QString& path, const QString& section, const QString& key, int reads)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < reads; ++i)
        (void)gw::ReadIniValue(section, key, QString(), path);
    return timer.nsecsElapsed() / 1e6 / reads;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;

    const QString longPath = dir.filePath(u"long.ini"_s);
    writeFile(longPath, "\xEF\xBB\xBF[Setting]\nRingFile=" + QByteArray(400000, 'x') + "\n");
    std::printf("400,000-character value, first read:       %8.3f ms\n",
                msPerRead(longPath, u"Setting"_s, u"RingFile"_s, 1));

    QByteArray large = "[Setting]\r\nRingMode=\xB6\xE0\xB4\xCE\xCF\xEC\xC1\xE5\r\n[Filler]\r\n"; // GBK
    for (int i = 0; i < 100000; ++i)
        large += "Key" + QByteArray::number(i) + "=\xD6\xB5" + QByteArray::number(i) + "\r\n";
    const QString largePath = dir.filePath(u"large.ini"_s);
    writeFile(largePath, large);
    std::printf("100,000-line file, first read:             %8.3f ms\n",
                msPerRead(largePath, u"Setting"_s, u"RingMode"_s, 1));
    // A file is trusted by its stamp only once it is a little older than the read.
    QThread::sleep(3);
    (void)gw::ReadIniValue(u"Setting"_s, u"RingMode"_s, QString(), largePath);
    std::printf("100,000-line file, unchanged, each read:   %8.3f ms\n",
                msPerRead(largePath, u"Setting"_s, u"RingMode"_s, 1000));
    return 0;
}
