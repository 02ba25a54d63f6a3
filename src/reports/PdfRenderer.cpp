/*
 * Lays out a filled HTML template on paper given in millimetres and paints it page by page onto a
 * paged device or a PDF file. The constructor cuts out the page footer, keeps room for it at each
 * page's foot and sizes the page in points, roll paper by its content. print draws each page's
 * slice of the one document, scaled to the device, then its footer.
 */
#include "PdfRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

namespace {
// Converts millimetres to points: the 210 mm width of A4 makes about 595.3 points.
constexpr double pointsPerMm = 72.0 / 25.4;
constexpr double marginMm = 4;
constexpr double footerGapMm = 2;
} // namespace

Printout::Printout(const QString& html, const PaperSize& paper) : document(std::make_unique<QTextDocument>())
{
    QString body = html;
    const QString start = QString::fromUtf16(PageFooterStart);
    const QString end = QString::fromUtf16(PageFooterEnd);
    const qsizetype from = body.indexOf(start);
    // The end mark is sought only after the start mark; without both, the html is kept whole and
    // no footer is printed.
    const qsizetype to = from < 0 ? -1 : body.indexOf(end, from);
    if (to >= 0) {
        pageFooter = body.mid(from + start.size(), to - from - start.size());
        body.remove(from, to + end.size() - from);
    }

    const double margin = marginMm * pointsPerMm;
    const double width = paper.widthMm * pointsPerMm;
    document->setDocumentMargin(margin);
    document->setHtml(body);
    if (!pageFooter.isEmpty()) {
        // Measured with the widest numbers it will show, then kept free on every page.
        QTextDocument footer;
        footer.setDocumentMargin(0);
        QString widest = pageFooter;
        footer.setHtml(widest.replace(u"{{PageNumber}}"_s, u"9999"_s).replace(u"{{PageCount}}"_s, u"9999"_s));
        footer.setTextWidth(width - 2 * margin);
        footerHeight = footer.size().height();
        QTextFrameFormat frame = document->rootFrame()->frameFormat();
        // The body's bottom margin covers the page margin, the footer and a 2 mm gap, so body text
        // never runs under the footer.
        frame.setBottomMargin(margin + footerHeight + footerGapMm * pointsPerMm);
        document->rootFrame()->setFrameFormat(frame);
    }
    // Laid out in points so that the text keeps its size on any printer; the
    // page is scaled to the device's page when it is painted.
    if (paper.heightMm > 0) {
        document->setPageSize(QSizeF(width, paper.heightMm * pointsPerMm));
        pageMm = {paper.widthMm, paper.heightMm};
        return;
    }
    // Roll paper is first laid out on a page taller than any receipt, then cut to its content
    // rounded up plus 2 mm: content 850 points high is 299.9 mm, giving 302 mm.
    document->setPageSize(QSizeF(width, 100000));
    const double lengthMm = std::ceil(document->size().height() / pointsPerMm) + 2;
    document->setPageSize(QSizeF(width, lengthMm * pointsPerMm));
    pageMm = {paper.widthMm, lengthMm};
}

Printout::~Printout() = default;

int Printout::pageCount() const
{
    return document->pageCount();
}

QString Printout::footerFor(int page) const
{
    QString text = pageFooter;
    return text.replace(u"{{PageNumber}}"_s, QString::number(page + 1))
        .replace(u"{{PageCount}}"_s, QString::number(pageCount()));
}

int Printout::findPage(const QString& text, int fromPage) const
{
    if (text.isEmpty())
        return -1;
    const double pageHeight = document->pageSize().height();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    QList<int> pages;
    for (QTextCursor found = document->find(text); !found.isNull(); found = document->find(text, found)) {
        const QTextBlock block = found.block();
        // A match's page comes from its height in the document: its block's top plus the line it
        // sits on, divided by the page height, so 1700 points on pages of 841.9 points is page 2.
        double y = layout->blockBoundingRect(block).top();
        if (const QTextLayout* lines = block.layout()) {
            const QTextLine line = lines->lineForTextPosition(found.selectionStart() - block.position());
            if (line.isValid())
                y += line.y();
        }
        pages.append(int(y / pageHeight));
    }
    for (int page : pages) {
        if (page >= fromPage)
            return page;
    }
    return pages.isEmpty() ? -1 : pages.first();
}

void Printout::print(QPagedPaintDevice* device) const
{
    QPainter painter(device);
    if (!painter.isActive())
        return;
    const QSizeF page = document->pageSize();
    // Each axis is scaled separately, from the page in points to the whole device page.
    painter.scale(device->width() / page.width(), device->height() / page.height());
    const double margin = document->documentMargin();
    QTextDocument footer;
    footer.setDocumentMargin(0);
    footer.setTextWidth(page.width() - 2 * margin);
    const int pages = pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device->newPage();
        painter.save();
        // Shifting up by i pages and clipping to that page's rectangle paints only page i's part
        // of the document.
        painter.translate(0, -i * page.height());
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        document->documentLayout()->draw(&painter, context);
        painter.restore();
        if (!pageFooter.isEmpty()) {
            footer.setHtml(footerFor(i));
            painter.save();
            // The footer sits just above the bottom page margin, inside the room the constructor
            // kept free.
            painter.translate(margin, page.height() - margin - footerHeight);
            footer.drawContents(&painter);
            painter.restore();
        }
    }
}

bool RenderPdf(const QString& html, const PaperSize& paper, const QString& pdfPath, QString* error)
{
    const Printout printout(html, paper);
    {
        QPdfWriter writer(pdfPath);
        writer.setPageSize(QPageSize(printout.pageSizeMm(), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(u"Glidewarden"_s);
        printout.print(&writer);
    }
    // An empty file means the PDF could not be written there.
    if (QFileInfo(pdfPath).size() == 0) {
        *error = u"无法写入文件：%1"_s.arg(pdfPath);
        return false;
    }
    return true;
}

} // namespace gw
