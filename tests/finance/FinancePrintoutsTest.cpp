/*
 * Renders the finance printouts through their templates to PDF and compares the extracted text
 * with stored golden files. It also checks how the print type picks layout and paper, how the
 * journal heading scratch row is reused, and where NULL names land in report order. Before each
 * case init builds a fresh database with the program files copied and the bank book chosen. It
 * then creates two bank accounts and one cash account with a fixed set of records, so every golden
 * text rests on the same figures. compareWithGolden runs the same pipeline for every printout:
 * RenderTemplateFile to HTML, RenderPdf, then pdftotext, with the text normalised before
 * comparison.
 */
#include "FinancePrintouts.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "DailySummary.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "MonthSummary.h"
#include "PdfRenderer.h"
#include "ReportFilters.h"
#include "ReportTemplate.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The four finance printouts rendered to PDF, their text compared with small
// golden files in finance/golden (GW_UPDATE_GOLDEN=1 writes them anew).
class FinancePrintoutsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutFollowsPrintType_data();
    void layoutFollowsPrintType();
    void monthSummaryPrintout();
    void dailySummaryPrintout();
    void journalPrintout_data();
    void journalPrintout();
    void journalHeadingWithoutScratchRow();
    void reportPrintout_data();
    void reportPrintout();
    void reportOrderPutsMissingNamesFirst_data();
    void reportOrderPutsMissingNamesFirst();

private:
    int account(const QString& name, int type, double base = 0);
    void money(int account, double sum, const QDate& on, const QString& serial, const QString& user);
    // Renders templateName with data on the given paper and compares the text it yields with
    // golden.txt. It may rewrite that file first when GW_UPDATE_GOLDEN is 1.
    void compareWithGolden(const QString& templateName, const ReportData& data, const PaperSize& paper,
                           const QString& golden);
    std::unique_ptr<TestProgram> program;
    // Created after the program and reset before it in cleanup.
    std::unique_ptr<ScriptedMessages> messages;
    // Holds one fixed date and time for the whole case.
    std::unique_ptr<FakeClock> clock;
    // Indices of the two bank accounts made in init, kept for cases that add records of their own.
    int bank = 0;
    int other = 0;
};

void FinancePrintoutsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    program->copyProgramFiles();
    QSqlQuery(Database::connection()).exec(u"Delete From Account Where AccountIndex = 2"_s);
    messages = std::make_unique<ScriptedMessages>();
    // Pins the clock to a morning time inside the same month as the records, so every case sees
    // the same current moment.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 20), QTime(9, 30)));
    // The book is chosen before the accounts are made, and every printout below is filtered by the
    // bank book.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    bank = account(u"工行"_s, account::Bank, 800);
    other = account(u"农行"_s, account::Bank, 50.5);
    account(u"现金"_s, account::Cash, 300); // outside the bank book
    // Records: 200 on the bank account before the month, then 100 in and 30 out on one early-month
    // day. The other account gets 50 the next day. Income serials start SR and the expense one ZC.
    money(bank, 200, QDate(2026, 11, 30), u"SR26113001"_s, u"张三"_s);
    money(bank, 100, QDate(2026, 12, 3), u"SR26120301"_s, u"张三"_s);
    money(bank, -30, QDate(2026, 12, 3), u"ZC26120301"_s, u"李四"_s);
    money(other, 50, QDate(2026, 12, 4), u"SR26120401"_s, u"王五"_s);
}

void FinancePrintoutsTest::cleanup()
{
    // Resets in the reverse order of init, with the database-owning program last.
    clock.reset();
    messages.reset();
    program.reset();
}

int FinancePrintoutsTest::account(const QString& name, int type, double base)
{
    QString error;
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void FinancePrintoutsTest::money(int accountIndex, double sum, const QDate& on, const QString& serial,
                                 const QString& user)
{
    QString error;
    // Fills every column the printouts show. The reason follows the sign, the handler, type and
    // token texts are fixed, and the remark ends with the serial's last two characters, e.g.
    // SR26120301 gives a remark ending 01.
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                   {u"MoneySerial"_s, serial},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyUser"_s, user},
                   {u"MoneyCreateTime"_s, toDbText(on)},
                   {u"MoneyIn"_s, sum >= 0 ? sum : 0.0},
                   {u"MoneyOut"_s, sum < 0 ? -sum : 0.0},
                   {u"MoneySum"_s, sum},
                   {u"MoneyReason"_s, sum >= 0 ? u"销售收入"_s : u"房租"_s},
                   {u"MoneyMan"_s, u"赵六"_s},
                   {u"MoneyType"_s, u"现金"_s},
                   {u"MoneyToken"_s, u"收据"_s},
                   {u"MoneyRemark"_s, u"备注"_s + serial.right(2)}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

void FinancePrintoutsTest::compareWithGolden(const QString& templateName, const ReportData& data,
                                             const PaperSize& paper, const QString& golden)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    // With no pdftotext on the PATH the case is skipped rather than failed.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QString html;
    QString error;
    QVERIFY2(RenderTemplateFile(templateName, data, &html, &error), qPrintable(error));
    // The PDF is written into the program's directory under the golden name, so portrait and
    // landscape runs of one printout write separate files.
    const QString pdf = program->appDir() + golden + u".pdf"_s;
    QVERIFY2(RenderPdf(html, paper, pdf, &error), qPrintable(error));
    QProcess extract;
    // -layout keeps the columns on their lines, and "-" sends the text to standard output, which
    // is read below.
    extract.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    // Waits at most 30 seconds for pdftotext to finish.
    QVERIFY(extract.waitForFinished(30000));
    // The CJK font shares glyphs between radicals and ideographs; NFKC folds
    // most radicals back, 页 needs a hand, and 户 comes back as its variant 戶. Column spacing depends on the
    // font, so every run of blanks counts as one.
    QString text =
        QString::fromUtf8(extract.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    text.replace(QChar(0x2EDA), u'页').replace(QChar(0x6236), u'户');
    QStringList lines;
    // Blank lines are dropped as well, so only lines with text are compared, joined with single
    // newlines and ending in one newline.
    for (const QString& line : text.split(u'\n')) {
        const QString squeezed = line.simplified();
        if (!squeezed.isEmpty())
            lines.append(squeezed);
    }
    const QString actual = lines.join(u'\n') + u'\n';
    QFile file(QStringLiteral(GW_GOLDEN_DIR) + u'/' + golden + u".txt"_s);
    // When the variable is 1 the golden file is overwritten before it is read, so the comparison
    // that follows matches what was just written.
    if (qEnvironmentVariableIntValue("GW_UPDATE_GOLDEN") == 1) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
        file.close();
    }
    // A missing golden file fails here and names the file.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(actual, QString::fromUtf8(file.readAll()));
}

void FinancePrintoutsTest::layoutFollowsPrintType_data()
{
    QTest::addColumn<QString>("printType");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("report");
    QTest::addColumn<double>("width");
    // Only the portrait text picks the portrait templates and 210 mm wide paper. Landscape and any
    // other text, even an unknown one, get the landscape templates and 297 mm.
    QTest::newRow("portrait") << u"纵向打印"_s << u"Daily.html"_s << u"Report.html"_s << 210.0;
    QTest::newRow("landscape") << u"横向打印"_s << u"Daily2.html"_s << u"Report2.html"_s << 297.0;
    QTest::newRow("anything else") << u"x"_s << u"Daily2.html"_s << u"Report2.html"_s << 297.0;
}

void FinancePrintoutsTest::layoutFollowsPrintType()
{
    QFETCH(QString, printType);
    QFETCH(QString, journal);
    QFETCH(QString, report);
    QFETCH(double, width);
    QCOMPARE(JournalPrintout(printType).templateName, journal);
    QCOMPARE(ReportPrintout(printType).templateName, report);
    QCOMPARE(JournalPrintout(printType).paper.widthMm, width);
    QCOMPARE(ReportPrintout(printType).paper.widthMm, width);
}

void FinancePrintoutsTest::monthSummaryPrintout()
{
    const QDate first(2026, 12, 1);
    const QDate last(2026, 12, 31);
    QString error;
    // The month summary covers only the bank book, so the cash account's 300 appears in no line.
    const std::optional<QList<SummaryLine>> lines =
        LoadMonthSummary(globals().AccountBookFilter, {}, first, last, &error);
    QVERIFY2(lines, qPrintable(error));
    // LoadMonthSummaryPrintData reads the scratch rows that WriteMonthSummary leaves, so the load,
    // write and print-data steps must run in this order.
    QVERIFY2(WriteMonthSummary(*lines, {}, &error), qPrintable(error));
    ReportData data;
    QVERIFY2(LoadMonthSummaryPrintData(first, last, &data, &error), qPrintable(error));
    compareWithGolden(QString::fromUtf16(MonthSummaryTemplate), data, PortraitPaper, u"AccountMonth"_s);
}

void FinancePrintoutsTest::dailySummaryPrintout()
{
    ReportChoice choice;
    choice.byDates = true;
    choice.firstDay = QDate(2026, 12, 1);
    choice.lastDay = QDate(2026, 12, 31);
    // The month's date range turns into the report filter, account filter and start date that
    // LoadDailySummary takes.
    const ReportFilters filters = BuildReportFilters(choice);
    QString error;
    const std::optional<DailySummary> summary = LoadDailySummary(
        globals().AccountBookFilter, filters.reportFilter, filters.accountFilter, filters.startDate, &error);
    QVERIFY2(summary, qPrintable(error));
    // The daily printout is built from the rows WriteDailySummary stores, so writing must come
    // before LoadDailySummaryPrintData.
    QVERIFY2(WriteDailySummary(*summary, &error), qPrintable(error));
    ReportData data;
    QVERIFY2(LoadDailySummaryPrintData(&data, &error), qPrintable(error));
    compareWithGolden(QString::fromUtf16(DailySummaryTemplate), data, PortraitPaper, u"MonthCount"_s);
}

void FinancePrintoutsTest::journalPrintout_data()
{
    QTest::addColumn<QString>("printType");
    QTest::addColumn<QString>("golden");
    QTest::newRow("portrait") << u"纵向打印"_s << u"Daily"_s;
    QTest::newRow("landscape") << u"横向打印"_s << u"Daily2"_s;
}

void FinancePrintoutsTest::journalPrintout()
{
    QFETCH(QString, printType);
    QFETCH(QString, golden);
    QString error;
    // The heading texts agree with the fixture. 800 + 200 + 50.5 = 1050.5 before the day, and
    // adding 100 and subtracting 30 gives 1120.5.
    QVERIFY2(WriteJournalHeading({u"上日结余：1050.5 元"_s, u"本日结余：1120.5 元"_s,
                                  u"本日收入：共 1 笔～100 元"_s, u"本日支出：共 1 笔～30 元"_s},
                                 &error),
             qPrintable(error));
    ReportData data;
    // Only the day's two bank records, the 100 in and the 30 out, are listed in this printout.
    QVERIFY2(LoadJournalPrintData(QDate(2026, 12, 3), globals().AccountBookFilter, &data, &error),
             qPrintable(error));
    const PrintoutLayout layout = JournalPrintout(printType);
    compareWithGolden(layout.templateName, data, layout.paper, golden);
}

void FinancePrintoutsTest::journalHeadingWithoutScratchRow()
{
    // With PrintTable empty, the first write has to add the heading row. The second write has to
    // update that row rather than add another, so exactly one row holds the second set of texts.
    QSqlQuery(Database::connection()).exec(u"Delete From PrintTable"_s);
    QString error;
    QVERIFY2(WriteJournalHeading({u"a"_s, u"b"_s, u"c"_s, u"d"_s}, &error), qPrintable(error));
    QVERIFY2(WriteJournalHeading({u"e"_s, u"f"_s, u"g"_s, u"h"_s}, &error), qPrintable(error));
    QCOMPARE(countRows(u"Select * From PrintTable"_s), 1);
    ReportData data;
    QVERIFY2(LoadJournalPrintData(QDate(2026, 12, 3), globals().AccountBookFilter, &data, &error),
             qPrintable(error));
    // The fourth heading text lands in PrintValue4.
    QCOMPARE(data.records.value(u"Print"_s).value(u"PrintValue4"_s).toString(), u"h"_s);
    QCOMPARE(data.lists.value(u"Money"_s).size(), 2);
    // SumSum is the day's 100 minus 30.
    QCOMPARE(data.variables.value(u"SumSum"_s).toDouble(), 70.0);
}

void FinancePrintoutsTest::reportPrintout_data()
{
    QTest::addColumn<QString>("printType");
    QTest::addColumn<QString>("golden");
    QTest::newRow("portrait") << u"纵向打印"_s << u"Report"_s;
    QTest::newRow("landscape") << u"横向打印"_s << u"Report2"_s;
}

void FinancePrintoutsTest::reportPrintout()
{
    QFETCH(QString, printType);
    QFETCH(QString, golden);
    ReportChoice choice;
    choice.byDates = true;
    choice.firstDay = QDate(2026, 12, 1);
    choice.lastDay = QDate(2026, 12, 31);
    QString error;
    ReportData data;
    // Ordered by amount, the report lists the month's three records in the bank book; the record
    // before the month is left out by the date filter.
    QVERIFY2(LoadReportPrintData(globals().AccountBookFilter, BuildReportFilters(choice).reportFilter,
                                 u"按金额排"_s, &data, &error),
             qPrintable(error));
    const PrintoutLayout layout = ReportPrintout(printType);
    compareWithGolden(layout.templateName, data, layout.paper, golden);
}

void FinancePrintoutsTest::reportOrderPutsMissingNamesFirst_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("serials");
    // The expected order is the NULL-name record, then the empty-name one, then the month's three
    // records from init. The record from before the month is filtered out.
    const QStringList missingFirst{u"SR26120501"_s, u"SR26120601"_s, u"SR26120301"_s, u"ZC26120301"_s,
                                   u"SR26120401"_s};
    QTest::newRow("by customer") << u"按客户排"_s << missingFirst;
    // All records from init share one MoneyMan, and by salesman the expected list keeps them in
    // key order.
    QTest::newRow("by salesman") << u"按业务员"_s << missingFirst;
}

void FinancePrintoutsTest::reportOrderPutsMissingNamesFirst()
{
    // A file filled outside the program may hold records without a customer
    // or salesman (NULL). Ordered by either, the printout listed them first on
    // SQLite and last on PostgreSQL.
    QFETCH(QString, order);
    QFETCH(QStringList, serials);
    struct Unnamed {
        QString serial;
        QString name;
        int day;
    };
    for (const auto& [serial, name, day] :
         {Unnamed{u"SR26120501"_s, u"未定"_s, 5}, Unnamed{u"SR26120601"_s, u""_s, 6}}) {
        QString error;
        // Here insertRow must return a positive value, which is stricter than the helper's check
        // for a negative one.
        QVERIFY2(insertRow(Database::connection(), u"MoneyTable"_s,
                           {{u"MoneyKind"_s, u"财务收入"_s},
                            {u"MoneySerial"_s, serial},
                            {u"MoneyAccount"_s, bank},
                            {u"MoneyUser"_s, name},
                            {u"MoneyMan"_s, name},
                            {u"MoneyCreateTime"_s, toDbText(QDate(2026, 12, day))},
                            {u"MoneyIn"_s, 10.0},
                            {u"MoneySum"_s, 10.0}},
                           &error) > 0,
                 qPrintable(error));
    }
    QSqlQuery(Database::connection())
        .exec(u"Update MoneyTable Set MoneyUser = Null, MoneyMan = Null Where MoneyUser = '未定'"_s);
    // Only the placeholder record became NULL; the empty-string record keeps its empty names.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyUser Is Null And MoneyMan Is Null"_s), 1);
    ReportChoice choice;
    choice.byDates = true;
    choice.firstDay = QDate(2026, 12, 1);
    choice.lastDay = QDate(2026, 12, 31);
    QString error;
    ReportData data;
    QVERIFY2(LoadReportPrintData(globals().AccountBookFilter, BuildReportFilters(choice).reportFilter, order,
                                 &data, &error),
             qPrintable(error));
    QStringList shown;
    for (const QVariantMap& row : data.lists.value(u"Money"_s))
        shown << row.value(u"MoneySerial"_s).toString();
    QCOMPARE(shown, serials);
}

// QTEST_MAIN sets up a full application object for this test, unlike the GUI-less main of the
// ledger test.
QTEST_MAIN(FinancePrintoutsTest)
#include "FinancePrintoutsTest.moc"
