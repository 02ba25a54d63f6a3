#pragma once

#include "PrintPreview.h"

namespace gw {

// The print preview window: zoom, page through, print, and save as PDF.
class WidgetPreview final : public PreviewService {
public:
    void preview(const QString& html, const PaperSize& paper, const QString& title) override;
};

} // namespace gw
