/*
 * Hands out the installed file dialog service, or a fallback whose dialogs all return an empty
 * path as if the operator cancelled.
 */
#include "FileDialogs.h"

namespace gw {

namespace {

class CancellingDialogs final : public FileDialogService {
public:
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

CancellingDialogs fallback;
FileDialogService* installed = nullptr;

} // namespace

FileDialogService& fileDialogs()
{
    return installed ? *installed : fallback;
}

void installFileDialogs(FileDialogService* service)
{
    // Only the pointer is kept; passing nullptr makes fileDialogs() return the cancelling fallback
    // again.
    installed = service;
}

} // namespace gw
