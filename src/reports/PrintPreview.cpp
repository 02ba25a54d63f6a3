/*
 * Routes printout previews through one process-wide pointer that is not owned here. Until
 * installPreviewService is called, or after it is given null, previewService returns a static
 * NoPreview that drops every request, so PreviewTemplate can always call through it without
 * checking.
 */
#include "PrintPreview.h"

#include "Messages.h"
#include "ReportTemplate.h"

namespace gw {

namespace {

class NoPreview final : public PreviewService {
public:
    void preview(const QString&, const PaperSize&, const QString&) override {}
};

NoPreview fallback;
PreviewService* installed = nullptr;

} // namespace

PreviewService& previewService()
{
    return installed ? *installed : fallback;
}

void installPreviewService(PreviewService* service)
{
    installed = service;
}

bool PreviewTemplate(const QString& name, const ReportData& data, const PaperSize& paper, const QString& title)
{
    QString html;
    QString error;
    if (!RenderTemplateFile(name, data, &html, &error)) {
        messages().information(error);
        return false;
    }
    previewService().preview(html, paper, title);
    return true;
}

} // namespace gw
