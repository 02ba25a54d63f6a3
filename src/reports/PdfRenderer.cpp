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

QSizeF LayoutDocument(QTextDocument* document, const QString& html, const PaperSize& paper)
{
    document->setDocumentMargin(marginMm * pointsPerMm);
    document->setHtml(html);
    // Laid out in points so that the text keeps its size on any printer; print()
    // scales the page to the printer's page.
    if (paper.heightMm > 0) {
        document->setPageSize(QSizeF(paper.widthMm * pointsPerMm, paper.heightMm * pointsPerMm));
        return {paper.widthMm, paper.heightMm};
    }
    document->setPageSize(QSizeF(paper.widthMm * pointsPerMm, 100000));
    const double lengthMm = std::ceil(document->size().height() / pointsPerMm) + 2;
    document->setPageSize(QSizeF(paper.widthMm * pointsPerMm, lengthMm * pointsPerMm));
    return {paper.widthMm, lengthMm};
}

bool RenderPdf(const QString& html, const PaperSize& paper, const QString& pdfPath, QString* error)
{
    QTextDocument document;
    const QSizeF page = LayoutDocument(&document, html, paper);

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
