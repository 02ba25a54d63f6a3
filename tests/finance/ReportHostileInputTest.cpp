/*
 * Gives the custom report, the daily and month summaries and the print templates texts full of
 * LIKE wildcards, the '!' escape mark, quotes, statement text, HTML and template marks, and odd
 * amount texts. Each test then checks that these are matched, compared or printed literally.
 * money() writes one text into customer, remark and serial, so one set of rows serves all three
 * contains fields. init also copies the program files before any template is rendered. The last
 * test empties the print tables first to see that writes add the rows they need.
 */
#include "AccountBook.h"
#include "Accounts.h"
#include "DailySummary.h"
#include "Database.h"
#include "DateText.h"
#include "FinancePrintouts.h"
#include "Globals.h"
#include "MoneyJournal.h"
#include "MonthSummary.h"
#include "PdfRenderer.h"
#include "Query.h"
#include "ReportFilters.h"
#include "ReportTemplate.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "SearchFilters.h"
#include "TestProgram.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// What an operator (or a stored name) can throw at the custom report and the
// finance printouts: texts full of LIKE and SQL marks, odd amount bounds,
// names with HTML, and scratch tables emptied by hand.
class ReportHostileInputTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void containsTakesMarksLiterally_data();
    void containsTakesMarksLiterally();
    void oddBounds_data();
    void oddBounds();
    void htmlInNamesIsPrintedAsText();
    void emptyScratchTablesGrow();

private:
    int account(const QString& name, int type, double base = 0);
    int money(int account, double sum, const QString& text);
    QList<int> selected(const SqlText& filter);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    // Every record is dated this day, so a daily summary over them has a single day.
    const QDate day{2026, 12, 1};
};

void ReportHostileInputTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    program->copyProgramFiles();
    messages = std::make_unique<ScriptedMessages>();
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BothBooks)));
    QVERIFY(LoadAccountBook());
}

void ReportHostileInputTest::cleanup()
{
    messages.reset();
    program.reset();
}

int ReportHostileInputTest::account(const QString& name, int type, double base)
{
    QString error;
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account: %s", qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

// A record whose customer, remark and serial all hold `text`.
int ReportHostileInputTest::money(int accountIndex, double sum, const QString& text)
{
    QString error;
    const qint64 index = insertRow(Database::connection(), u"MoneyTable"_s,
                                   {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                                    {u"MoneyAccount"_s, accountIndex},
                                    {u"MoneyCreateTime"_s, toDbText(day)},
                                    {u"MoneyIn"_s, sum >= 0 ? sum : 0.0},
                                    {u"MoneyOut"_s, sum < 0 ? -sum : 0.0},
                                    {u"MoneySum"_s, sum},
                                    {u"MoneyReason"_s, u"销售收入"_s},
                                    {u"MoneyUser"_s, text},
                                    {u"MoneyRemark"_s, text},
                                    {u"MoneySerial"_s, text}},
                                   &error);
    if (index < 0)
        qFatal("money: %s", qPrintable(error));
    return int(index);
}

QList<int> ReportHostileInputTest::selected(const SqlText& filter)
{
    QSqlQuery query(Database::connection());
    QString error;
    if (!runQuery(query, ReportListSql(globals().AccountBookFilter, filter, u"按编号排"_s), &error))
        qFatal("report list: %s", qPrintable(error));
    QList<int> keys;
    while (query.next())
        keys.append(query.value(u"MoneyIndex"_s).toInt());
    return keys;
}

// In each row only the stored text that literally holds the typed text is found. x!y does not find
// x!!y, and !% finds a!%b but not a%b or a!b.
void ReportHostileInputTest::containsTakesMarksLiterally_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<int>>("found"); // positions in `stored`
    QTest::newRow("single quote") << u"O'B"_s << QStringList{u"O'Brien"_s, u"OBrien"_s} << QList<int>{0};
    QTest::newRow("double quote") << u"a\"b"_s << QStringList{u"a\"b"_s, u"ab"_s} << QList<int>{0};
    QTest::newRow("percent") << u"50%"_s << QStringList{u"50%off"_s, u"50xoff"_s, u"5"_s} << QList<int>{0};
    QTest::newRow("underscore") << u"a_b"_s << QStringList{u"a_b"_s, u"axb"_s} << QList<int>{0};
    QTest::newRow("escape mark") << u"x!y"_s << QStringList{u"x!y"_s, u"xy"_s, u"x!!y"_s} << QList<int>{0};
    QTest::newRow("escape and percent") << u"!%"_s << QStringList{u"a!%b"_s, u"a%b"_s, u"a!b"_s}
                                        << QList<int>{0};
    // PostgreSQL's own LIKE escape mark unless another is named.
    QTest::newRow("backslash") << u"a\\b"_s << QStringList{u"a\\b"_s, u"ab"_s} << QList<int>{0};
    // The typed text is bound as a value, so it finds only the record that stores that same text.
    QTest::newRow("statement text") << u"') Or 1=1 --"_s << QStringList{u"x"_s, u"') Or 1=1 --"_s}
                                    << QList<int>{1};
    // A typed text of exactly SearchTextMaxLength characters is accepted and finds the stored text
    // one character longer, but not the shorter one.
    QTest::newRow("longest typed text, CJK")
        << QString(SearchTextMaxLength, u'长') << QStringList{QString(SearchTextMaxLength + 1, u'长'),
                                                                QString(SearchTextMaxLength - 1, u'长')}
        << QList<int>{0};
    QTest::newRow("longest typed text, other case")
        << QString(SearchTextMaxLength, u'Z') << QStringList{QString(SearchTextMaxLength + 1, u'z'),
                                                              QString(SearchTextMaxLength - 1, u'Z')}
        << QList<int>{0};
}

void ReportHostileInputTest::containsTakesMarksLiterally()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, found);
    const int bank = account(u"工行"_s, account::Bank);
    QList<int> keys;
    for (const QString& text : stored)
        keys.append(money(bank, 1, text));
    QList<int> expected;
    for (int position : found)
        expected.append(keys[position]);
    // Pointers to members run the same typed text through each contains field in turn, each alone
    // in a fresh choice.
    for (const auto field : {&ReportChoice::customer, &ReportChoice::remark, &ReportChoice::serial}) {
        ReportChoice choice;
        choice.*field = typed;
        QVERIFY(!CheckReportChoice(choice));
        const ReportFilters filters = BuildReportFilters(choice);
        QCOMPARE(selected(filters.reportFilter), expected);
        // The daily summary counts the same records.
        QString error;
        // The summary gets the same report filter, account filter and start date. Every record is
        // income of 1 on one day and every found list has one entry, so incomeCount must equal the
        // number of keys found.
        const std::optional<DailySummary> summary = LoadDailySummary(
            globals().AccountBookFilter, filters.reportFilter, filters.accountFilter, filters.startDate, &error);
        QVERIFY2(summary, qPrintable(error));
        QCOMPARE(summary->days.size(), 1);
        QCOMPARE(summary->days[0].incomeCount, int(expected.size()));
    }
}

void ReportHostileInputTest::oddBounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("full-width digit") << u"５"_s << true;
    QTest::newRow("Arabic-Indic digit") << u"٥"_s << true;
    QTest::newRow("plus sign") << u"+5"_s << true;
    QTest::newRow("trailing blank") << u"5 "_s << true;
    QTest::newRow("thousands comma") << u"1,000"_s << true;
    QTest::newRow("inf") << u"inf"_s << true;
    QTest::newRow("nan") << u"nan"_s << true;
    QTest::newRow("minus and point") << u"-."_s << true;
    // 400 nines exceed the range of a double, so the text is refused.
    QTest::newRow("beyond a double") << QString(400, u'9') << true;
    QTest::newRow("minus, point, digit") << u"-.5"_s << false;
    QTest::newRow("leading zeros") << u"000.5"_s << false;
    QTest::newRow("minus zero") << u"-0"_s << false;
}

void ReportHostileInputTest::oddBounds()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    for (const bool lower : {true, false}) {
        ReportChoice choice;
        (lower ? choice.lowerText : choice.upperText) = text;
        const std::optional<ReportRefusal> refusal = CheckReportChoice(choice);
        QCOMPARE(refusal.has_value(), refused);
        if (refusal)
            QCOMPARE(*refusal, lower ? ReportRefusal::LowerBound : ReportRefusal::UpperBound);
    }
    if (refused)
        return;
    // An accepted bound is bound as a number the database compares.
    const int bank = account(u"工行"_s, account::Bank);
    // Absolute amounts are 0.25 and 3. With -.5 and -0 both exceed the bound; with 000.5, that is
    // 0.5, only 3 does.
    const int small = money(bank, -0.25, {});
    const int large = money(bank, 3, {});
    ReportChoice choice;
    choice.byAmounts = true;
    choice.lowerText = text;
    const ReportFilters filters = BuildReportFilters(choice);
    // The empty upper text adds no term, so the lower bound is the only value.
    QCOMPARE(filters.reportFilter.values.size(), 1);
    QCOMPARE(filters.reportFilter.values[0].typeId(), int(QMetaType::Double));
    const double bound = filters.reportFilter.values[0].toDouble();
    QList<int> expected;
    if (0.25 > bound)
        expected.append(small);
    expected.append(large);
    QCOMPARE(selected(filters.reportFilter), expected);
}

// The account name goes through the month summary into the print table and its template; the
// customer goes through the report print data into both report templates.
void ReportHostileInputTest::htmlInNamesIsPrintedAsText()
{
    // Markup, an entity, the renderer's own footer mark and a template mark.
    const QString name = u"<b>工</b>&amp;<!--gw:pagefooter-->{{PageCount}}"_s;
    const QString customer = u"<i>张</i><table>"_s;
    const int bank = account(name, account::Bank, 5);
    money(bank, 3, customer);
    QString error;
    const std::optional<QList<SummaryLine>> lines =
        LoadMonthSummary(globals().AccountBookFilter, SummaryAccountFilter(true, {name}), day,
                         day.addMonths(1).addDays(-1), &error);
    QVERIFY2(lines, qPrintable(error));
    QCOMPARE(lines->size(), 1);
    QVERIFY2(WriteMonthSummary(*lines, {}, &error), qPrintable(error));
    ReportData month;
    QVERIFY2(LoadMonthSummaryPrintData(day, day.addMonths(1).addDays(-1), &month, &error), qPrintable(error));
    QString html;
    QVERIFY2(RenderTemplateFile(QString::fromUtf16(MonthSummaryTemplate), month, &html, &error),
             qPrintable(error));
    // The name must appear once as an escaped table cell, and the footer mark must appear only
    // once, so the copy inside the name does not count as a second one.
    QVERIFY(html.contains(u"<td>"_s + name.toHtmlEscaped() + u"</td>"_s));
    QVERIFY(!html.contains(u"<b>工"_s));
    QCOMPARE(html.count(QString::fromUtf16(PageFooterStart)), 1);
    QVERIFY2(RenderPdf(html, PortraitPaper, program->appDir() + u"month.pdf"_s, &error), qPrintable(error));

    // Empty filter text, so the report print data holds every record, including the one with the
    // HTML customer.
    ReportData report;
    QVERIFY2(LoadReportPrintData(globals().AccountBookFilter, {}, u"按时间排"_s, &report, &error),
             qPrintable(error));
    for (const QString& file : {u"Report.html"_s, u"Report2.html"_s}) {
        QVERIFY2(RenderTemplateFile(file, report, &html, &error), qPrintable(error));
        QVERIFY(html.contains(u"<td>"_s + customer.toHtmlEscaped() + u"</td>"_s));
        QVERIFY(!html.contains(u"<i>张"_s));
        QCOMPARE(html.count(QString::fromUtf16(PageFooterStart)), 1);
    }
}

void ReportHostileInputTest::emptyScratchTablesGrow()
{
    // Both print tables are emptied first, so the summary writes below must add the rows they
    // need.
    QSqlQuery(Database::connection()).exec(u"Delete From PrintTable"_s);
    QSqlQuery(Database::connection()).exec(u"Delete From PrintDay"_s);
    // The new database's cash account would be summed too.
    QSqlQuery(Database::connection()).exec(u"Delete From Account Where AccountIndex = 2"_s);
    QCOMPARE(countRows(u"Select * From PrintTable"_s), 0);
    const int bank = account(u"工行"_s, account::Bank, 5);
    money(bank, 3, {});
    QString error;
    const std::optional<QList<SummaryLine>> lines =
        LoadMonthSummary(globals().AccountBookFilter, {}, day, day.addMonths(1).addDays(-1), &error);
    QVERIFY2(lines, qPrintable(error));
    QVERIFY2(WriteMonthSummary(*lines, {}, &error), qPrintable(error));
    QList<QVariantMap> rows;
    QVERIFY2(LoadEnabledPrintRows(&rows, &error), qPrintable(error));
    // Two rows: the account line and the 总合计 total line. PrintValue6 holds 8, the base of 5 plus
    // the record of 3.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(u"PrintValue1"_s).toString(), u"工行"_s);
    QCOMPARE(rows[0].value(u"PrintValue6"_s).toString(), u"8"_s);
    QCOMPARE(rows[1].value(u"PrintValue1"_s).toString(), u"总合计"_s);

    const std::optional<DailySummary> summary = LoadDailySummary(globals().AccountBookFilter, {}, {}, {}, &error);
    QVERIFY2(summary, qPrintable(error));
    QVERIFY2(WriteDailySummary(*summary, &error), qPrintable(error));
    QVERIFY2(LoadEnabledDayRows(&rows, &error), qPrintable(error));
    // Three day rows, and row 1 holds the balance of 8.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].value(u"DayBalance"_s).toString(), u"8"_s);

    // The journal heading takes row 1, which the summary wrote as its first line.
    QVERIFY2(WriteJournalHeading({u"a"_s, u"b"_s, u"c"_s, u"d"_s}, &error), qPrintable(error));
    // Exactly one row with index 1 remains after the heading, and its fourth value is the
    // heading's fourth text.
    QCOMPARE(countRows(u"Select * From PrintTable Where PrintIndex = 1"_s), 1);
    QCOMPARE(scalar(u"Select PrintValue4 From PrintTable Where PrintIndex = 1"_s).toString(), u"d"_s);
}

QTEST_MAIN(ReportHostileInputTest)
#include "ReportHostileInputTest.moc"
