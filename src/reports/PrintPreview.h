#pragma once

#include "PdfRenderer.h"
#include "ReportData.h"

#include <QString>

namespace gw {

// Shows a filled printout to the operator: the windows install a modal print
// preview (zoom, pages, print, save as PDF); tests install a recorder.
class PreviewService {
public:
    virtual ~PreviewService() = default;
    virtual void preview(const QString& html, const PaperSize& paper, const QString& title) = 0;
};

// The installed service; without one nothing is shown.
PreviewService& previewService();
void installPreviewService(PreviewService* service);

// Fills the template Frf/<name> and previews it. A missing or broken template
// shows a short message naming the file and returns false; nothing else is
// affected.
bool PreviewTemplate(const QString& name, const ReportData& data, const PaperSize& paper, const QString& title);

} // namespace gw
