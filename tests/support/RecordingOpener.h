#pragma once

#include "FileOpener.h"

#include <QStringList>

namespace gw::test {

// Records the files the program asked the desktop to open, and answers as
// scripted: no test starts a program.
class RecordingOpener final : public FileOpener {
public:
    RecordingOpener() { installFileOpener(this); }
    ~RecordingOpener() override { installFileOpener(nullptr); }
    bool open(const QString& path) override
    {
        opened.append(path);
        return canOpen;
    }
    bool canOpen = true;
    QStringList opened;
};

} // namespace gw::test
