#pragma once

#include "Messages.h"

namespace gw {

// Message boxes on the active window.
class WidgetMessages final : public MessageService {
public:
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& title, const QString& text) override;
};

} // namespace gw
