#pragma once

#include "FileDialogs.h"

namespace gw {

// The platform's file dialogs on the active window.
class WidgetFileDialogs final : public FileDialogService {
public:
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override;
};

} // namespace gw
