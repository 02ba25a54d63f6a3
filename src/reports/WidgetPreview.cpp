#include "WidgetPreview.h"

#include "FileDialogs.h"
#include "Messages.h"

#include <QAction>
#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace gw {

void WidgetPreview::preview(const QString& html, const PaperSize& paper, const QString& title)
{
    QTextDocument document;
    const QSizeF page = LayoutDocument(&document, html, paper);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(page, QPageSize::Millimeter, u"Glidewarden"_s));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(title);

    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.resize(720, 760);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* target) { document.print(target); });
    if (QToolBar* toolbar = dialog.findChild<QToolBar*>()) {
        QAction* savePdf = toolbar->addAction(u"保存PDF"_s);
        QObject::connect(savePdf, &QAction::triggered, &dialog, [&] {
            const QString path = fileDialogs().saveFileName(u"保存为PDF文件"_s, title + u".pdf"_s, u"PDF文件 (*.pdf)"_s);
            if (path.isEmpty())
                return;
            QString error;
            if (!RenderPdf(html, paper, path, &error))
                messages().information(error);
        });
    }
    dialog.exec();
}

} // namespace gw
