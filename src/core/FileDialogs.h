#pragma once

#include <QString>

namespace gw {

// Every file dialog goes through this interface so that tests can answer it.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Each returns the chosen path, or an empty text when cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& path, const QString& filter) = 0;
};

// The installed service; without one every dialog counts as cancelled.
FileDialogService& fileDialogs();
void installFileDialogs(FileDialogService* service);

} // namespace gw
