/*
 * Shows HTML reports in a Qt print preview dialog. preview lays the HTML out once as a Printout
 * and sets up a high-resolution printer with a page of the printout's own size. BuildPreviewDialog
 * then adds find, save-as-PDF and exit actions to the dialog's toolbar. The preview paints through
 * Printout::print, while saving as PDF renders the HTML again through RenderPdf.
 */
#include "WidgetPreview.h"

#include "FileDialogs.h"
#include "Messages.h"
#include "PdfRenderer.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace gw {

std::unique_ptr<QPrintPreviewDialog> BuildPreviewDialog(const Printout& printout, QPrinter* printer,
                                                        const QString& html, const PaperSize& paper,
                                                        const QString& title)
{
    // Parented to the active window, or to none when no window is active.
    auto dialog = std::make_unique<QPrintPreviewDialog>(printer, QApplication::activeWindow());
    QPrintPreviewDialog* window = dialog.get();
    window->setWindowTitle(title);
    QObject::connect(window, &QPrintPreviewDialog::paintRequested, window,
                     [&printout](QPrinter* target) { printout.print(target); });
    QToolBar* toolbar = window->findChild<QToolBar*>();
    auto* pages = window->findChild<QPrintPreviewWidget*>();
    // Without the dialog's own toolbar and page widget, the extra actions are left out and only
    // the size is set.
    if (!toolbar || !pages) {
        window->resize(720, 760);
        return dialog;
    }
    toolbar->addSeparator();
    auto* findText = new QLineEdit(toolbar);
    findText->setObjectName(u"FindText"_s);
    findText->setPlaceholderText(u"查找内容"_s);
    findText->setFixedWidth(110);
    toolbar->addWidget(findText);
    QAction* find = toolbar->addAction(u"查找"_s);
    find->setObjectName(u"ActionFind"_s);
    QObject::connect(find, &QAction::triggered, window, [&printout, pages, findText] {
        const QString text = findText->text();
        if (text.isEmpty())
            return;
        // From the page after the one shown, so that "查找" again moves on.
        const int page = printout.findPage(text, pages->currentPage() % printout.pageCount());
        if (page < 0) {
            messages().information(u"找不到“%1”"_s.arg(text));
            return;
        }
        // Back to the widget's 1-based numbering.
        pages->setCurrentPage(page + 1);
    });
    QObject::connect(findText, &QLineEdit::returnPressed, find, &QAction::trigger);
    QAction* savePdf = toolbar->addAction(u"保存PDF"_s);
    savePdf->setObjectName(u"ActionSavePdf"_s);
    // Captured by value, so this action renders the PDF from the HTML itself. An empty path
    // returns without saving.
    QObject::connect(savePdf, &QAction::triggered, window, [html, paper, title] {
        const QString path =
            fileDialogs().saveFileName(u"保存为PDF文件"_s, title + u".pdf"_s, u"PDF文件 (*.pdf)"_s);
        if (path.isEmpty())
            return;
        QString error;
        if (!RenderPdf(html, paper, path, &error))
            messages().information(error);
    });
    toolbar->addSeparator();
    QAction* quit = toolbar->addAction(u"退出"_s);
    quit->setObjectName(u"ActionExit"_s);
    QObject::connect(quit, &QAction::triggered, window, &QDialog::reject);
    // Wide enough that no action hides behind the toolbar's overflow button.
    const int margins = window->width() - window->contentsRect().width() + 24;
    window->resize(std::max(720, toolbar->sizeHint().width() + margins), 760);
    return dialog;
}

void WidgetPreview::preview(const QString& html, const PaperSize& paper, const QString& title)
{
    const Printout printout(html, paper);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(printout.pageSizeMm(), QPageSize::Millimeter, u"Glidewarden"_s));
    // Zero margins, so the printout's page fills the whole paper.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(title);
    const std::unique_ptr<QPrintPreviewDialog> dialog =
        BuildPreviewDialog(printout, &printer, html, paper, title);
    // The dialog is declared after printout and printer, so it is destroyed first and the
    // references it holds stay valid.
    dialog->exec();
}

} // namespace gw
