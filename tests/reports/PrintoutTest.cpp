/*
 * Checks the printing of long bill lists: the template's page-footer section, PDF output with a
 * column header and page number on every page, page lookup by text, wrapping of long names, and
 * the preview dialog's toolbar, find and exit. Bill HTML comes from billReportHtml, which fills a
 * report's bill list and summary variables and renders the BillReport.html template. Most tests
 * hand that HTML to a Printout or to RenderPdf. Each test gets a fresh TestProgram with the
 * program files copied, and a ScriptedMessages that collects message boxes; cleanup drops both.
 */
#include "PdfRenderer.h"
#include "ReportTemplate.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "WidgetPreview.h"

#include <QLineEdit>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Long printouts: pages with the column header on each, page numbers, and
// the preview's find.
class PrintoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageFooterKeepsItsPageMarks();
    void brokenPageFooters_data();
    void brokenPageFooters();
    void longBillListHasHeaderAndNumberOnEveryPage();
    void findLeadsToThePageOfTheText();
    void longNamesStayWithinThePage_data();
    void longNamesStayWithinThePage();
    void previewKeepsEveryActionVisible();
    void exitClosesThePreview();

private:
    // Renders BillReport.html for rows bills, all in the given room and each costing 10.5, so the
    // expected total is 10.5 × rows. Serials run from 260600001 upward: row 7 becomes 260600007,
    // because i is zero-padded to five digits.
    QString billReportHtml(int rows, const QString& roomName = QStringLiteral("花样区A"));
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
};

void PrintoutTest::init()
{
    // A new program folder for each test keeps files one test writes, such as bills.pdf, away from
    // the next.
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    messages = std::make_unique<ScriptedMessages>();
}

void PrintoutTest::cleanup()
{
    messages.reset();
    program.reset();
}

QString PrintoutTest::billReportHtml(int rows, const QString& roomName)
{
    ReportData data;
    QList<QVariantMap> bills;
    for (int i = 1; i <= rows; ++i)
        bills.append({{u"BillIndex"_s, i + 1},
                      {u"BillSerial"_s, u"2606%1"_s.arg(i, 5, 10, QLatin1Char('0'))},
                      {u"BillRoomName"_s, roomName},
                      {u"BillRoomUser"_s, u"张先生"_s},
                      {u"BillBeginTime"_s, u"2026-06-01 10:00:00"_s},
                      {u"BillEndTime"_s, u"2026-06-01 12:00:00"_s},
                      {u"BillTotalCost"_s, 10.5}});
    data.lists.insert(u"Bill"_s, bills);
    data.variables.insert(u"Filter"_s, u"当月记录：开始时间 2026-06-01 至 2026-06-30"_s);
    data.variables.insert(u"BillCount"_s, rows);
    data.variables.insert(u"BillTotal"_s, 10.5 * rows);
    // A fixed print time keeps the rendered text the same on every run.
    data.variables.insert(u"PrintTime"_s, QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    QString html;
    QString error;
    // A template failure aborts the whole run with qFatal instead of failing one test, since every
    // caller would otherwise go on with empty HTML.
    if (!RenderTemplateFile(u"BillReport.html"_s, data, &html, &error))
        qFatal("billReportHtml: %s", qPrintable(error));
    return html;
}

void PrintoutTest::pageFooterKeepsItsPageMarks()
{
    ReportData data;
    data.variables.insert(u"Title"_s, u"<列表>"_s);
    QString html;
    QString error;
    QVERIFY2(RenderTemplate(
                 u"a{{#pagefooter}}{{Title}} 第 {{ PageNumber }} 页 / 共 {{PageCount}} 页{{/pagefooter}}b"_s,
                 data, &html, &error),
             qPrintable(error));
    // The footer's own fields are filled and escaped at render time, so Title's <列表> becomes
    // &lt;列表&gt;. The page marks stay as bare {{PageNumber}} and {{PageCount}}, with the inner
    // spaces dropped, for the page layout to fill. The whole section is kept between gw:pagefooter
    // comment markers.
    QCOMPARE(
        html,
        u"a<!--gw:pagefooter-->&lt;列表&gt; 第 {{PageNumber}} 页 / 共 {{PageCount}} 页<!--/gw:pagefooter-->b"_s);
}

void PrintoutTest::brokenPageFooters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("unclosed") << u"{{#pagefooter}}x"_s << u"{{#pagefooter}} 没有对应的 {{/pagefooter}}"_s;
    QTest::newRow("page number outside")
        << u"{{PageNumber}}"_s << u"模板中的 {{PageNumber}} 没有对应的数据"_s;
    QTest::newRow("two footers") << u"{{#pagefooter}}1{{/pagefooter}}{{#pagefooter}}2{{/pagefooter}}"_s
                                 << u"模板中只能有一个 {{#pagefooter}}"_s;
}

void PrintoutTest::brokenPageFooters()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString html;
    QString problem;
    // Rendering with empty data must fail and report the row's exact message.
    QVERIFY(!RenderTemplate(text, {}, &html, &problem));
    QCOMPARE(problem, error);
}

void PrintoutTest::longBillListHasHeaderAndNumberOnEveryPage()
{
    // The page text can only be read back through pdftotext, so the test is skipped rather than
    // failed where it is missing.
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString pdf = program->appDir() + u"bills.pdf"_s;
    QString error;
    QVERIFY2(RenderPdf(billReportHtml(200), PaperSize{}, pdf, &error), qPrintable(error));

    QProcess extract;
    // -layout keeps the text in its printed layout, and "-" sends it to standard output.
    extract.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(extract.waitForFinished(30000));
    // pdftotext ends every page with a form feed. NFKC folds the CJK radicals back.
    QString text =
        QString::fromUtf8(extract.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // 页 comes back as the supplementary radical U+2EDA, which NFKC leaves alone.
    text.replace(QChar(0x2EDA), u'页');
    QStringList pages = text.split(u'\f');
    // The form feed after the last page leaves an empty final piece, which is not a page.
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    const int count = int(pages.size());
    // 200 rows must spread over at least three pages for the per-page header and numbering checks
    // to mean anything.
    QVERIFY2(count >= 3, qPrintable(u"only %1 pages"_s.arg(count)));
    static const QRegularExpression serial(u"\\b2606\\d{5}\\b"_s);
    QStringList serials;
    for (int i = 0; i < count; ++i) {
        const QString& page = pages[i];
        QVERIFY2(page.contains(u"记录号"_s) && page.contains(u"总金额"_s),
                 qPrintable(u"no column header on page %1:\n"_s.arg(i + 1) + page));
        // pdftotext drops the blanks between Chinese and digits.
        const QString number = u"第%1页/共%2页"_s.arg(i + 1).arg(count);
        QVERIFY2(page.contains(number), qPrintable(number + u" missing on:\n"_s + page));
        // The footer stands below the last row of the page, never among the rows.
        const qsizetype lastRow = page.lastIndexOf(serial);
        // A page without any serial passes; otherwise the last serial must come before the page
        // mark.
        QVERIFY(lastRow < 0 || lastRow < page.indexOf(number));
        for (auto it = serial.globalMatch(page); it.hasNext();)
            serials.append(it.next().captured());
    }
    // Every row once, in order, none lost at a page break.
    QStringList expected;
    for (int i = 1; i <= 200; ++i)
        expected.append(u"2606%1"_s.arg(i, 5, 10, QLatin1Char('0')));
    // Collecting the serials page by page and comparing them with 260600001 to 260600200 catches a
    // row lost or repeated at a break.
    QCOMPARE(serials, expected);
    // NFKC turns the full-width colon into ":".
    QVERIFY(QString(pages.last()).remove(u' ').contains(u"合计:200张帐单"_s));
    // 10.5 × 200 = 2100, printed with two decimals.
    QVERIFY(pages.last().contains(u"2100.00"_s));
    // The summary must not already show on the first page.
    QVERIFY(!pages.first().contains(u"合计"_s));
}

void PrintoutTest::findLeadsToThePageOfTheText()
{
    // findPage returns a zero-based page index. It starts at the given page, wraps round, and
    // gives -1 when the text is on no page.
    const Printout printout(billReportHtml(200), PaperSize{});
    QVERIFY(printout.pageCount() >= 3);
    QCOMPARE(printout.findPage(u"260600001"_s, 0), 0);
    const int last = printout.pageCount() - 1;
    QCOMPARE(printout.findPage(u"260600200"_s, 0), last);
    // Every row holds 张先生, so a search starting on page 1 stops on page 1 itself.
    QCOMPARE(printout.findPage(u"张先生"_s, 1), 1);
    QCOMPARE(printout.findPage(u"260600001"_s, 1), 0); // wraps round to the first page
    QCOMPARE(printout.findPage(u"nowhere"_s, 0), -1);
}

void PrintoutTest::longNamesStayWithinThePage_data()
{
    QTest::addColumn<QString>("roomName");
    QTest::newRow("Latin without a break") << QString(300, u'W');
    QTest::newRow("digits without a break") << QString(300, u'8');
    QTest::newRow("Chinese") << QString(300, QChar(0x51B0));
}

void PrintoutTest::longNamesStayWithinThePage()
{
    // A name with nowhere to break must wrap inside its cell: a column widened
    // by it would push the times and the money off the paper.
    QFETCH(QString, roomName);
    // Three rows are enough, since one over-wide cell is all it takes for the table to outgrow the
    // page.
    const Printout printout(billReportHtml(3, roomName), PaperSize{});
    QTextDocument* body = printout.body();
    QVERIFY2(
        body->size().width() <= body->pageSize().width(),
        qPrintable(u"%1 wide on a page of %2"_s.arg(body->size().width()).arg(body->pageSize().width())));
}

void PrintoutTest::previewKeepsEveryActionVisible()
{
    const QString html = billReportHtml(200);
    const Printout printout(html, PaperSize{});
    QPrinter printer(QPrinter::HighResolution);
    // The printer takes the printout's own page size in millimetres and no margins, so the
    // preview's pages can be matched one for one against the printout's.
    printer.setPageSize(QPageSize(printout.pageSizeMm(), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const std::unique_ptr<QPrintPreviewDialog> dialog =
        BuildPreviewDialog(printout, &printer, html, PaperSize{}, u"帐单列表"_s);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* toolbar = dialog->findChild<QToolBar*>();
    QVERIFY(toolbar);
    // An action pushed into the overflow has no visible widget at this size.
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget* widget = toolbar->widgetForAction(action);
        QVERIFY2(widget && widget->isVisible(), qPrintable(action->text() + u" is hidden"_s));
    }

    auto* pages = dialog->findChild<QPrintPreviewWidget*>();
    QVERIFY(pages);
    QCOMPARE(pages->pageCount(), printout.pageCount());
    dialog->findChild<QLineEdit*>(u"FindText"_s)->setText(u"260600200"_s);
    dialog->findChild<QAction*>(u"ActionFind"_s)->trigger();
    // QPrintPreviewWidget counts pages from 1, so the printout's last page is numbered
    // pageCount().
    QCOMPARE(pages->currentPage(), printout.pageCount());
    dialog->findChild<QLineEdit*>(u"FindText"_s)->setText(u"nowhere"_s);
    dialog->findChild<QAction*>(u"ActionFind"_s)->trigger();
    // A search with no hit shows a single message through ScriptedMessages.
    QCOMPARE(messages->texts(), QStringList{u"找不到“nowhere”"_s});
}

// The preview had no way out but the title bar: "退出" sits on the toolbar
// beside "查找" and closes the window.
void PrintoutTest::exitClosesThePreview()
{
    const QString html = billReportHtml(3);
    const Printout printout(html, PaperSize{});
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<QPrintPreviewDialog> dialog =
        BuildPreviewDialog(printout, &printer, html, PaperSize{}, u"帐单列表"_s);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* toolbar = dialog->findChild<QToolBar*>();
    QVERIFY(toolbar);
    QStringList texts;
    QAction* exit = nullptr;
    for (QAction* action : toolbar->actions()) {
        texts << action->text();
        if (action->text() == u"退出"_s)
            exit = action;
    }
    QVERIFY2(exit, qPrintable(texts.join(u", "_s)));
    QVERIFY(texts.indexOf(u"退出"_s) > texts.indexOf(u"查找"_s));
    QWidget* button = toolbar->widgetForAction(exit);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // Closing through 退出 leaves the dialog Rejected, as a cancel would.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

QTEST_MAIN(PrintoutTest)
#include "PrintoutTest.moc"
