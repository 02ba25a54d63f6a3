/*
 * Checks the printout layer: RenderTemplate filling placeholders from a ReportData, its error
 * texts for malformed templates, PreviewTemplate when the template file is absent,
 * RenderTemplateFile adding the rink name setting, and a full ticket run. The last test checks out
 * a room through RunCheckout, loads that bill's ticket data, renders the ticket template, writes a
 * PDF and reads its text back with pdftotext. The template tests share sampleData, whose
 * variables, records and lists are what plain names, dotted names and each blocks look up.
 */
#include "Checkout.h"
#include "CostEntries.h"
#include "Database.h"
#include "PdfRenderer.h"
#include "PrintPreview.h"
#include "ReportTemplate.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"
#include "Ticket.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The printout layer: templates filled with data, and the ticket as a PDF.
class TicketTest : public QObject {
    Q_OBJECT
private slots:
    void templatePlaceholders_data();
    void templatePlaceholders();
    void brokenTemplates_data();
    void brokenTemplates();
    void missingTemplateOnlyShowsAMessage();
    void everyPrintoutGetsTheRinkName();
    void ticketPdfHoldsTheBillAndItsLines();
};

void TicketTest::templatePlaceholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // A plain name is looked up among the variables; Record.Column reads one column of a named
    // record.
    QTest::newRow("variable") << u"<b>{{Rink}}</b>"_s << u"<b>锐滑</b>"_s;
    QTest::newRow("record column") << u"{{Bill.BillSerial}}"_s << u"261211001"_s;
    // money shows two decimals, amount shows the number as it is, so 80.0 gives 80.00 and 80.
    QTest::newRow("money") << u"{{Bill.BillTotalCost|money}}"_s << u"80.00"_s;
    QTest::newRow("amount") << u"{{Bill.BillTotalCost|amount}}"_s << u"80"_s;
    // The begin time is held as text, and the datetime and time filters must read it in that form.
    QTest::newRow("datetime from stored text") << u"{{Bill.BillBeginTime|datetime}}"_s << u"2026-12-11 10:00:00"_s;
    // Spaces inside the braces and around the pipe are allowed.
    QTest::newRow("time") << u"{{ Bill.BillBeginTime | time }}"_s << u"10:00:00"_s;
    // An each block repeats its body once per list row, with the names inside read from that row;
    // the row text <护具> must come out escaped, which the comparison supplies by replacement.
    QTest::newRow("rows") << u"{{#each Cost}}[{{CostReason}}={{CostMoney|money}}]{{/each}}"_s << u"[可乐=8.00][<护具>=12.50]"_s;
    QTest::newRow("no rows") << u"a{{#each Empty}}x{{/each}}b"_s << u"ab"_s;
    // Ampersand and angle brackets are escaped while the apostrophe stays as typed, hence the
    // replace on the expected text.
    QTest::newRow("escaped") << u"{{Quote}}"_s << u"O&#39;Brien &amp; &lt;Co&gt;"_s.replace(u"&#39;"_s, u"'"_s);
}

// Empty exists with no rows, so an each block over it renders nothing, whereas a list name that is
// absent is an error.
static ReportData sampleData()
{
    ReportData data;
    data.variables.insert(u"Rink"_s, u"锐滑"_s);
    data.variables.insert(u"Quote"_s, u"O'Brien & <Co>"_s);
    data.records.insert(u"Bill"_s, {{u"BillSerial"_s, u"261211001"_s},
                                    {u"BillTotalCost"_s, 80.0},
                                    {u"BillBeginTime"_s, u"2026-12-11 10:00:00"_s}});
    data.lists.insert(u"Cost"_s, {{{u"CostReason"_s, u"可乐"_s}, {u"CostMoney"_s, 8}},
                                  {{u"CostReason"_s, u"<护具>"_s}, {u"CostMoney"_s, 12.5}}});
    data.lists.insert(u"Empty"_s, {});
    return data;
}

void TicketTest::templatePlaceholders()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QString result;
    QString error;
    QVERIFY2(RenderTemplate(text, sampleData(), &result, &error), qPrintable(error));
    QCOMPARE(result, html.replace(u"<护具>"_s, u"&lt;护具&gt;"_s));
}

void TicketTest::brokenTemplates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown name") << u"{{Nothing}}"_s << u"模板中的 {{Nothing}} 没有对应的数据"_s;
    QTest::newRow("unknown column") << u"{{Bill.Nothing}}"_s << u"模板中的 {{Bill.Nothing}} 没有对应的数据"_s;
    QTest::newRow("unclosed block") << u"{{#each Cost}}x"_s << u"{{#each Cost}} 没有对应的 {{/each}}"_s;
    QTest::newRow("unknown list") << u"{{#each Nope}}x{{/each}}"_s << u"没有名为 Nope 的数据列表"_s;
    QTest::newRow("stray end") << u"x{{/each}}"_s << u"多余的结束标记 {{/each}}"_s;
}

void TicketTest::brokenTemplates()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString result;
    QString problem;
    // A broken template makes RenderTemplate return false, with the message in its last argument.
    QVERIFY(!RenderTemplate(text, sampleData(), &result, &problem));
    QCOMPARE(problem, error);
}

void TicketTest::missingTemplateOnlyShowsAMessage()
{
    TestProgram program;
    ScriptedMessages messages;
    RecordingPreview preview;
    // Without copyProgramFiles there is no Frf/Ticket.html, so the preview stops at a single
    // message and no HTML reaches the recording preview.
    QVERIFY(!PreviewTemplate(u"Ticket.html"_s, sampleData(), TicketPaper, u"小票打印"_s));
    QCOMPARE(messages.texts(), QStringList{u"找不到打印模板文件：Frf/Ticket.html"_s});
    QVERIFY(preview.shownHtml.isEmpty());
}

void TicketTest::everyPrintoutGetsTheRinkName()
{
    TestProgram program;
    // The template is written under Frf in the program folder, where RenderTemplateFile finds it
    // by file name alone.
    QVERIFY(QDir().mkpath(program.appDir() + u"Frf"_s));
    QFile heading(program.appDir() + u"Frf/AnyReport.html"_s);
    QVERIFY(heading.open(QIODevice::WriteOnly));
    heading.write(u"<h1>{{RinkName}}</h1>"_s.toUtf8());
    heading.close();
    QString html;
    QString error;
    // ReportData is empty, yet RinkName is filled: the file renderer supplies it from the
    // settings, first as the default name and, after writeSetting, as the saved name with its
    // angle brackets escaped.
    QVERIFY2(RenderTemplateFile(u"AnyReport.html"_s, ReportData(), &html, &error), qPrintable(error));
    QCOMPARE(html, u"<h1>锐滑溜冰场</h1>"_s);
    QVERIFY(writeSetting(Setting::RinkName, u"冰雪<乐园>"_s));
    QVERIFY2(RenderTemplateFile(u"AnyReport.html"_s, sampleData(), &html, &error), qPrintable(error));
    QCOMPARE(html, u"<h1>冰雪&lt;乐园&gt;</h1>"_s);
}

void TicketTest::ticketPdfHoldsTheBillAndItsLines()
{
    // The PDF can only be checked by reading it back with pdftotext, so the test is skipped where
    // that command is absent.
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestProgram program;
    program.copyProgramFiles();
    program.createAndOpenDatabase();
    const int room = addRoom(u"花样区A"_s, u"占用"_s, u"计时收费"_s, QDateTime(QDate(2026, 12, 11), QTime(10, 0)),
                             QDateTime(QDate(2026, 12, 11), QTime(12, 30)));
    QString error;
    QVERIFY(AddCost({0, 0, u"花样区A"_s, u"热巧克力"_s, 12, QString()}, &error));
    QVERIFY(AddCost({0, 0, u"花样区A"_s, u"冰刀打磨"_s, 15, QString()}, &error));
    QVERIFY(writeSetting(Setting::RinkName, u"冰雪乐园"_s));
    // The amounts satisfy 60 + 27 = 87, and 27 is the sum of the two costs added above.
    const CheckoutResult result = RunCheckout(room, {60, 27, 87}, QDateTime(QDate(2026, 12, 11), QTime(12, 40)));
    QCOMPARE(int(result.status), int(CheckoutResult::Status::Done));

    ReportData data;
    QVERIFY2(LoadTicketData(result.billIndex, &data, &error), qPrintable(error));
    QString html;
    QVERIFY2(RenderTemplateFile(QString::fromUtf16(TicketTemplate), data, &html, &error), qPrintable(error));
    const QString pdf = program.appDir() + u"ticket.pdf"_s;
    QVERIFY2(RenderPdf(html, TicketPaper, pdf, &error), qPrintable(error));

    QProcess extract;
    // -layout keeps printed columns side by side and - sends the text to standard output, which is
    // read after waiting at most 30 seconds.
    extract.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(extract.waitForFinished(30000));
    // The CJK font shares glyphs between radicals and ideographs; NFKC folds the radicals back.
    const QString text = QString::fromUtf8(extract.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Each expected piece only has to appear somewhere in the text; a miss prints the whole
    // extracted text to show what the PDF held.
    for (const QString& expected : {u"冰雪乐园"_s, u"261211001"_s, u"花样区A"_s, u"热巧克力"_s, u"12.00"_s, u"冰刀打磨"_s, u"15.00"_s,
                                    u"60.00"_s, u"87.00"_s, u"2026-12-11 12:40:00"_s})
        QVERIFY2(text.contains(expected), qPrintable(expected + u" missing in:\n"_s + text));
}

QTEST_MAIN(TicketTest)
#include "TicketTest.moc"
