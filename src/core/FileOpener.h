#pragma once

#include <QString>

namespace gw {

// Opens a file with the desktop's default program for its type. The program
// installs one that asks the desktop; tests install a recorder, so that no
// test starts a program.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // False when no program on this machine opens files of this type or the
    // desktop could not be asked.
    virtual bool open(const QString& path) = 0;
};

// The installed opener; without one, the desktop's (xdg-open).
FileOpener& fileOpener();
// Installs an opener (not owned); nullptr goes back to the desktop's.
void installFileOpener(FileOpener* opener);

} // namespace gw
