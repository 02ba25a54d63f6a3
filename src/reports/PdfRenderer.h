#pragma once

#include <QSizeF>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace gw {

// A printout's paper: width and height in millimetres; a height of 0 makes
// one page as long as the content (receipt paper).
struct PaperSize {
    double widthMm = 210;
    double heightMm = 297;
};

inline constexpr PaperSize TicketPaper{80, 0};

// A filled printout laid out on its paper. The body runs over as many pages
// as it needs (a table's <thead> rows repeat at the top of every page); the
// page footer, when the template has one, stands at the foot of every page
// with its page number and page count filled in.
class Printout {
public:
    Printout(const QString& html, const PaperSize& paper);
    ~Printout();

    // The page size in millimetres; a roll paper gets the length of its content.
    QSizeF pageSizeMm() const { return pageMm; }
    int pageCount() const;
    // The page (counted from 0) on which `text` first occurs at or after page
    // `fromPage`, wrapping round to the first page; -1 when it occurs nowhere.
    int findPage(const QString& text, int fromPage) const;
    // Paints every page onto the device, starting a new page for each.
    void print(QPagedPaintDevice* device) const;

    QTextDocument* body() const { return document.get(); }

private:
    QString footerFor(int page) const;

    std::unique_ptr<QTextDocument> document;
    QString pageFooter;
    double footerHeight = 0;
    QSizeF pageMm;
};

// The marks with which a filled template carries its page footer to the printer.
inline constexpr char16_t PageFooterStart[] = u"<!--gw:pagefooter-->";
inline constexpr char16_t PageFooterEnd[] = u"<!--/gw:pagefooter-->";

// Writes the printout to a PDF file without any window.
bool RenderPdf(const QString& html, const PaperSize& paper, const QString& pdfPath, QString* error);

} // namespace gw
