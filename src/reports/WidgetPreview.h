#pragma once

#include "PrintPreview.h"

#include <memory>

class QLineEdit;
class QPrintPreviewDialog;
class QPrinter;

namespace gw {

class Printout;

// The print preview window: zoom, page through, find a text, print, save as
// PDF, and leave it by "退出".
class WidgetPreview final : public PreviewService {
public:
    void preview(const QString& html, const PaperSize& paper, const QString& title) override;
};

// The preview dialog over a laid-out printout, before it is shown; the
// dialog keeps references to `printout` and `printer`, which must outlive it.
std::unique_ptr<QPrintPreviewDialog> BuildPreviewDialog(const Printout& printout, QPrinter* printer,
                                                        const QString& html, const PaperSize& paper,
                                                        const QString& title);

} // namespace gw
