#pragma once

#include <QSizeF>
#include <QString>

class QTextDocument;

namespace gw {

// A printout's paper: width and height in millimetres; a height of 0 makes
// one page as long as the content (receipt paper).
struct PaperSize {
    double widthMm = 210;
    double heightMm = 297;
};

inline constexpr PaperSize TicketPaper{80, 0};

// Lays the HTML out for the paper and returns the page size in millimetres; a
// roll paper gets the length of its content. The caller owns the document.
QSizeF LayoutDocument(QTextDocument* document, const QString& html, const PaperSize& paper);

// Writes the printout to a PDF file without any window.
bool RenderPdf(const QString& html, const PaperSize& paper, const QString& pdfPath, QString* error);

} // namespace gw
