#include "PdfRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {
constexpr double pointsPerMm = 72.0 / 25.4;
constexpr double marginMm = 4;
} // namespace

void LayoutDocument(QTextDocument* document, const QString& html, const PaperSize& paper)
{
    document->setDocumentMargin(marginMm * pointsPerMm);
    document->setHtml(html);
    // Laid out in points so that the text keeps its size on any printer.
    const double height = paper.heightMm > 0 ? paper.heightMm * pointsPerMm : 100000;
    document->setPageSize(QSizeF(paper.widthMm * pointsPerMm, height));
}

QSizeF PageSizeMm(const QTextDocument& document, const PaperSize& paper)
{
    if (paper.heightMm > 0)
        return {paper.widthMm, paper.heightMm};
    const double contentMm = document.documentLayout() ? document.size().height() / pointsPerMm : 100;
    return {paper.widthMm, std::ceil(contentMm) + 2};
}

bool RenderPdf(const QString& html, const PaperSize& paper, const QString& pdfPath, QString* error)
{
    QTextDocument document;
    LayoutDocument(&document, html, paper);
    const QSizeF page = PageSizeMm(document, paper);
    document.setPageSize(QSizeF(page.width() * pointsPerMm, page.height() * pointsPerMm));

    {
        QPdfWriter writer(pdfPath);
        writer.setPageSize(QPageSize(page, QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(u"Glidewarden"_s);
        document.print(&writer);
    }
    if (QFileInfo(pdfPath).size() == 0) {
        *error = u"无法写入文件：%1"_s.arg(pdfPath);
        return false;
    }
    return true;
}

} // namespace gw
