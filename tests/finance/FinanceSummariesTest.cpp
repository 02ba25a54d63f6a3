/*
 * Checks the month account summary and the daily summary. It covers the figures LoadMonthSummary
 * and LoadDailySummary compute, the text lines formatted from them, and the PrintTable and
 * PrintDay scratch rows that WriteMonthSummary and WriteDailySummary enable. Each case starts from
 * a fresh database with the bank book chosen, so cash accounts fall outside every figure.
 * enabledPrintRows and enabledDayRows read back only the enabled scratch rows as text, so a case
 * can compare what a later printout would see with an expected list. Cases cover writing fewer
 * lines than there are scratch rows, writing more, and a short write after a long one.
 */
#include "AccountBook.h"
#include "Accounts.h"
#include "DailySummary.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "MonthSummary.h"
#include "ReportFilters.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The monthly account summary and the daily summary: their figures, the
// scratch rows they leave for the printouts, and the accounts they cover.
class FinanceSummariesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void accountLineOfAPeriod();
    void periodEndingBeforeItStartsIsRefused();
    void threeAccountsInTenScratchRows();
    void moreAccountsThanScratchRows();
    void onlyTheTickedAccounts_data();
    void onlyTheTickedAccounts();
    void twoDayDailySummary();
    void dailyOpeningFollowsTheBook();
    void dailyOpeningOfTheChosenAccountsBeforeTheStart();
    void dailySummaryBeforeAnyCustomReport();
    void dailySummaryKeepsOnlyItsOwnRowsEnabled();
    void balancesRoundHalvesToEven_data();
    void balancesRoundHalvesToEven();

private:
    int account(const QString& name, int type, double base = 0);
    void money(int account, double sum, const QDate& on);
    // The first seven PrintValue columns of each enabled PrintTable row, in the order
    // LoadEnabledPrintRows returns them.
    QList<QStringList> enabledPrintRows();
    // The name, income count and sum, expense count and sum, and balance of each enabled PrintDay
    // row.
    QList<QStringList> enabledDayRows();
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    // The period most cases summarise; records before first feed the opening, and records after
    // last appear in no figure.
    const QDate first{2026, 12, 1};
    const QDate last{2026, 12, 31};
};

void FinanceSummariesTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // A new database comes with a cash account; each case sets up its own.
    QSqlQuery(Database::connection()).exec(u"Delete From Account Where AccountIndex = 2"_s);
    messages = std::make_unique<ScriptedMessages>();
    // Choosing and loading the bank book sets globals().AccountBookFilter, which every summary
    // call here receives.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
}

void FinanceSummariesTest::cleanup()
{
    messages.reset();
    program.reset();
}

int FinanceSummariesTest::account(const QString& name, int type, double base)
{
    QString error;
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void FinanceSummariesTest::money(int accountIndex, double sum, const QDate& on)
{
    QString error;
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyCreateTime"_s, toDbText(on)},
                   {u"MoneyIn"_s, sum >= 0 ? sum : 0.0},
                   {u"MoneyOut"_s, sum < 0 ? -sum : 0.0},
                   {u"MoneySum"_s, sum},
                   {u"MoneyReason"_s, sum >= 0 ? u"销售收入"_s : u"房租"_s}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

QList<QStringList> FinanceSummariesTest::enabledPrintRows()
{
    QList<QVariantMap> rows;
    QString error;
    if (!LoadEnabledPrintRows(&rows, &error))
        qFatal("print rows: %s", qPrintable(error));
    QList<QStringList> texts;
    for (const QVariantMap& row : rows) {
        QStringList line;
        for (int i = 1; i <= 7; ++i)
            line.append(row.value(u"PrintValue%1"_s.arg(i)).toString());
        texts.append(line);
    }
    return texts;
}

QList<QStringList> FinanceSummariesTest::enabledDayRows()
{
    QList<QVariantMap> rows;
    QString error;
    if (!LoadEnabledDayRows(&rows, &error))
        qFatal("day rows: %s", qPrintable(error));
    QList<QStringList> texts;
    for (const QVariantMap& row : rows) {
        QStringList line;
        for (const QString& column :
             {u"DayName"_s, u"DayGetNum"_s, u"DayGetSum"_s, u"DayPayNum"_s, u"DayPaySum"_s, u"DayBalance"_s})
            line.append(row.value(column).toString());
        texts.append(line);
    }
    return texts;
}

void FinanceSummariesTest::accountLineOfAPeriod()
{
    // Opening 1000 (800 plus 200 before the period), income 300, expense 120.
    const int bank = account(u"工行"_s, account::Bank, 800);
    money(bank, 200, first.addDays(-1));
    money(bank, 200, first);
    money(bank, 100, last);
    money(bank, -120, QDate(2026, 12, 15));
    money(bank, 999, last.addDays(1)); // after the period: in no figure
    QString error;
    const std::optional<QList<SummaryLine>> lines =
        LoadMonthSummary(globals().AccountBookFilter, {}, first, last, &error);
    QVERIFY2(lines, qPrintable(error));
    QCOMPARE(lines->size(), 1);
    // The columns are name, opening, income, expense, income less expense (300 - 120 = 180), and
    // closing (1000 + 180 = 1180).
    QCOMPARE(SummaryLineTexts(lines->first()),
             (QStringList{u"工行"_s, u"1000"_s, u"300"_s, u"120"_s, u"180"_s, u"1180"_s}));
    QVERIFY2(WriteMonthSummary(*lines, {}, &error), qPrintable(error));
    // With a single account the total line repeats its figures.
    QCOMPARE(enabledPrintRows(), (QList<QStringList>{
                                     {u"工行"_s, u"1000"_s, u"300"_s, u"120"_s, u"180"_s, u"1180"_s, {}},
                                     {u"总合计"_s, u"1000"_s, u"300"_s, u"120"_s, u"180"_s, u"1180"_s, {}},
                                 }));
}

void FinanceSummariesTest::periodEndingBeforeItStartsIsRefused()
{
    const int bank = account(u"工行"_s, account::Bank, 800);
    money(bank, 200, first);
    money(bank, 100, last);
    QString error;
    // Swapped dates give no result and an error text. A one-day period is still accepted.
    QVERIFY(!LoadMonthSummary(globals().AccountBookFilter, {}, last, first, &error));
    QCOMPARE(error, u"开始日期不能晚于结束日期"_s);
    // One day is a period.
    const std::optional<QList<SummaryLine>> oneDay =
        LoadMonthSummary(globals().AccountBookFilter, {}, first, first, &error);
    QVERIFY2(oneDay, qPrintable(error));
    // For the first day alone the opening is just 800, income is the 200 of that day, and the 100
    // on the last day is left out, so the closing is 1000.
    QCOMPARE(SummaryLineTexts(oneDay->first()),
             (QStringList{u"工行"_s, u"800"_s, u"200"_s, u"0"_s, u"200"_s, u"1000"_s}));
}

void FinanceSummariesTest::threeAccountsInTenScratchRows()
{
    // Leaves exactly ten scratch rows, more than the four lines this summary needs.
    QSqlQuery(Database::connection()).exec(u"Delete From PrintTable Where PrintIndex > 10"_s);
    const int a = account(u"甲"_s, account::Bank, 10);
    const int b = account(u"乙"_s, account::Bank, 20.5);
    account(u"丙"_s, account::Bank);
    account(u"现金"_s, account::Cash, 1000); // outside the bank book
    money(a, -4, first);
    money(b, 6, last);
    QString error;
    const std::optional<QList<SummaryLine>> lines =
        LoadMonthSummary(globals().AccountBookFilter, {}, first, last, &error);
    QVERIFY2(lines, qPrintable(error));
    QList<int> told;
    QVERIFY2(WriteMonthSummary(
                 *lines, [&told](int position) { told.append(position); }, &error),
             qPrintable(error));
    // The callback is called once, with the value 75.
    QCOMPARE(told, QList<int>{75});
    // The total line adds the three bank lines: openings 10 + 20.5 + 0 = 30.5, income 6, expense
    // 4, net 2, closing 32.5. The cash account's 1000 is not in it.
    QCOMPARE(enabledPrintRows(), (QList<QStringList>{
                                     {u"甲"_s, u"10"_s, u"0"_s, u"4"_s, u"-4"_s, u"6"_s, {}},
                                     {u"乙"_s, u"20.5"_s, u"6"_s, u"0"_s, u"6"_s, u"26.5"_s, {}},
                                     {u"丙"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, {}},
                                     {u"总合计"_s, u"30.5"_s, u"6"_s, u"4"_s, u"2"_s, u"32.5"_s, {}},
                                 }));
    // No rows are added when enough exist. The four lines reuse rows 1 to 4 in index order, and
    // the other six stay disabled.
    QCOMPARE(countRows(u"Select * From PrintTable"_s), 10);
    QCOMPARE(countRows(u"Select * From PrintTable Where PrintEnable = 1 And PrintIndex <= 4"_s), 4);
}

void FinanceSummariesTest::moreAccountsThanScratchRows()
{
    const int scratchRows = countRows(u"Select * From PrintTable"_s);
    // Three more accounts than scratch rows, plus the total line, forces WriteMonthSummary to add
    // rows.
    const int accounts = scratchRows + 3;
    for (int i = 1; i <= accounts; ++i)
        money(account(u"帐户%1"_s.arg(i, 3, 10, QLatin1Char('0')), account::Bank, i), 1, first);
    QString error;
    const std::optional<QList<SummaryLine>> lines =
        LoadMonthSummary(globals().AccountBookFilter, {}, first, last, &error);
    QVERIFY2(lines, qPrintable(error));
    QVERIFY2(WriteMonthSummary(*lines, {}, &error), qPrintable(error));
    const QList<QStringList> rows = enabledPrintRows();
    // Every account gets its line and the total follows them all.
    QCOMPARE(rows.size(), accounts + 1);
    QCOMPARE(rows[accounts - 1].first(), u"帐户%1"_s.arg(accounts, 3, 10, QLatin1Char('0')));
    QCOMPARE(rows[accounts - 1][5], QString::number(accounts + 1));
    // The openings add up as 1 + 2 + … + n = n(n + 1)/2; with 3 accounts that would be 6. Income
    // and net are both n, one record of 1 per account.
    const int openings = accounts * (accounts + 1) / 2;
    QCOMPARE(rows.last(), (QStringList{u"总合计"_s,
                                       QString::number(openings),
                                       QString::number(accounts),
                                       u"0"_s,
                                       QString::number(accounts),
                                       QString::number(openings + accounts),
                                       {}}));
    // The table now holds one row per line, the accounts plus the total.
    QCOMPARE(countRows(u"Select * From PrintTable"_s), accounts + 1);
    // A shorter summary afterwards disables the added rows again.
    const std::optional<QList<SummaryLine>> one = LoadMonthSummary(
        globals().AccountBookFilter, SummaryAccountFilter(true, {u"帐户001"_s}), first, last, &error);
    QVERIFY2(one, qPrintable(error));
    QVERIFY2(WriteMonthSummary(*one, {}, &error), qPrintable(error));
    // Only the chosen account and the total stay enabled after the shorter write.
    QCOMPARE(enabledPrintRows().size(), 2);
}

void FinanceSummariesTest::onlyTheTickedAccounts_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("names");
    // With the box ticked, only the chosen accounts are summed and printed. Ticked with none
    // chosen means every account, and a cleared box ignores the choice entirely.
    QTest::newRow("two ticked") << true << QStringList{u"甲"_s, u"丙"_s}
                                << QStringList{u"甲"_s, u"丙"_s, u"总合计"_s};
    QTest::newRow("none ticked") << true << QStringList{}
                                 << QStringList{u"甲"_s, u"乙"_s, u"丙"_s, u"总合计"_s};
    QTest::newRow("box cleared") << false << QStringList{u"乙"_s}
                                 << QStringList{u"甲"_s, u"乙"_s, u"丙"_s, u"总合计"_s};
}

void FinanceSummariesTest::onlyTheTickedAccounts()
{
    QFETCH(bool, ticked);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, names);
    account(u"甲"_s, account::Bank);
    account(u"乙"_s, account::Bank);
    account(u"丙"_s, account::Bank);
    QString error;
    const std::optional<QList<SummaryLine>> lines = LoadMonthSummary(
        globals().AccountBookFilter, SummaryAccountFilter(ticked, chosen), first, last, &error);
    QVERIFY2(lines, qPrintable(error));
    QVERIFY2(WriteMonthSummary(*lines, {}, &error), qPrintable(error));
    QStringList printed;
    for (const QStringList& row : enabledPrintRows())
        printed.append(row.first());
    QCOMPARE(printed, names);
}

void FinanceSummariesTest::twoDayDailySummary()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    money(bank, 100, QDate(2026, 12, 3));
    money(bank, -30, QDate(2026, 12, 3));
    money(bank, 50, QDate(2026, 12, 4));
    QString error;
    // With no filters and no start date, the opening is just the 1000 opening amount.
    const std::optional<DailySummary> summary =
        LoadDailySummary(globals().AccountBookFilter, {}, {}, {}, &error);
    QVERIFY2(summary, qPrintable(error));
    // Each line holds a date, income count and sum, expense count and sum, and balance, and the
    // opening line holds only the balance. 1000 + 100 - 30 = 1070, then + 50 = 1120. The total
    // line has no balance.
    const QList<QStringList> expected{
        {u"前累计余额"_s, {}, {}, {}, {}, u"1000"_s},
        {u"2026-12-03"_s, u"1"_s, u"100"_s, u"1"_s, u"30"_s, u"1070"_s},
        {u"2026-12-04"_s, u"1"_s, u"50"_s, u"0"_s, u"0"_s, u"1120"_s},
        {u"合计"_s, u"2"_s, u"150"_s, u"1"_s, u"30"_s, {}},
    };
    QCOMPARE(DailySummaryTexts(*summary), expected);
    QVERIFY2(WriteDailySummary(*summary, &error), qPrintable(error));
    // The rows written to PrintDay must match the text lines exactly.
    QCOMPARE(enabledDayRows(), expected);
}

void FinanceSummariesTest::dailyOpeningFollowsTheBook()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    const int cash = account(u"现金"_s, account::Cash, 500);
    money(bank, 10, QDate(2026, 11, 30));
    money(cash, 70, QDate(2026, 11, 30));
    money(bank, 5, first);
    money(cash, 9, first);
    ReportChoice choice;
    choice.byDates = true;
    choice.firstDay = first;
    choice.lastDay = last;
    const ReportFilters filters = BuildReportFilters(choice);
    QString error;
    // The bank book's summary starts from the bank accounts' money alone.
    const std::optional<DailySummary> summary = LoadDailySummary(
        globals().AccountBookFilter, filters.reportFilter, filters.accountFilter, filters.startDate, &error);
    QVERIFY2(summary, qPrintable(error));
    // The opening 1010 is the bank opening 1000 plus the 10 recorded before the start, leaving out
    // the cash 500 and 70. Adding the 5 on the first day gives 1015.
    QCOMPARE(DailySummaryTexts(*summary), (QList<QStringList>{
                                              {u"前累计余额"_s, {}, {}, {}, {}, u"1010"_s},
                                              {u"2026-12-01"_s, u"1"_s, u"5"_s, u"0"_s, u"0"_s, u"1015"_s},
                                              {u"合计"_s, u"1"_s, u"5"_s, u"0"_s, u"0"_s, {}},
                                          }));
}

void FinanceSummariesTest::dailyOpeningOfTheChosenAccountsBeforeTheStart()
{
    const int a = account(u"甲"_s, account::Bank, 100);
    const int b = account(u"乙"_s, account::Bank, 200);
    money(a, 1, QDate(2026, 11, 30));
    money(b, 2, QDate(2026, 11, 30));
    money(a, 4, first);
    money(b, 8, first);
    ReportChoice choice;
    choice.byDates = true;
    choice.firstDay = first;
    choice.lastDay = last;
    // Narrows the report to 乙, so both its opening and its records are taken from that account
    // alone.
    choice.accounts = {u"乙"_s, {u"乙"_s}};
    const ReportFilters filters = BuildReportFilters(choice);
    QString error;
    const std::optional<DailySummary> summary = LoadDailySummary(
        globals().AccountBookFilter, filters.reportFilter, filters.accountFilter, filters.startDate, &error);
    QVERIFY2(summary, qPrintable(error));
    // 200 plus the 2 recorded before the start gives 202, and the 8 on the first day brings it to
    // 210; the other account's amounts appear nowhere.
    QCOMPARE(DailySummaryTexts(*summary), (QList<QStringList>{
                                              {u"前累计余额"_s, {}, {}, {}, {}, u"202"_s},
                                              {u"2026-12-01"_s, u"1"_s, u"8"_s, u"0"_s, u"0"_s, u"210"_s},
                                              {u"合计"_s, u"1"_s, u"8"_s, u"0"_s, u"0"_s, {}},
                                          }));
}

void FinanceSummariesTest::dailySummaryBeforeAnyCustomReport()
{
    // Every record of the book, opening with the book's opening amounts only.
    const int a = account(u"甲"_s, account::Bank, 100);
    const int b = account(u"乙"_s, account::Bank, 50);
    const int cash = account(u"现金"_s, account::Cash, 500);
    money(a, 10, QDate(2026, 1, 5));
    money(b, -3, QDate(2026, 12, 7));
    money(cash, 70, QDate(2026, 12, 7));
    QString error;
    const std::optional<DailySummary> summary =
        LoadDailySummary(globals().AccountBookFilter, {}, {}, {}, &error);
    QVERIFY2(summary, qPrintable(error));
    // The opening 150 is the two bank openings 100 + 50. The early record adds 10 for 160, and the
    // expense of 3 leaves 157. The cash 500 and 70 are outside the bank book.
    QCOMPARE(DailySummaryTexts(*summary), (QList<QStringList>{
                                              {u"前累计余额"_s, {}, {}, {}, {}, u"150"_s},
                                              {u"2026-01-05"_s, u"1"_s, u"10"_s, u"0"_s, u"0"_s, u"160"_s},
                                              {u"2026-12-07"_s, u"0"_s, u"0"_s, u"1"_s, u"3"_s, u"157"_s},
                                              {u"合计"_s, u"1"_s, u"10"_s, u"1"_s, u"3"_s, {}},
                                          }));
}

void FinanceSummariesTest::dailySummaryKeepsOnlyItsOwnRowsEnabled()
{
    // More days than the database's first scratch rows, then a short summary.
    const int bank = account(u"工行"_s, account::Bank);
    // Two more days than the database's PrintDay rows, one record of 1 on each consecutive day.
    const int days = countRows(u"Select * From PrintDay"_s) + 2;
    for (int i = 0; i < days; ++i)
        money(bank, 1, QDate(2026, 1, 1).addDays(i));
    QString error;
    std::optional<DailySummary> summary = LoadDailySummary(globals().AccountBookFilter, {}, {}, {}, &error);
    QVERIFY2(summary, qPrintable(error));
    QVERIFY2(WriteDailySummary(*summary, &error), qPrintable(error));
    QList<QStringList> rows = enabledDayRows();
    // The rows are the opening line, one line per day, and the total line: days + 2.
    QCOMPARE(rows.size(), days + 2);
    // rows[days] is the last day's line, and with an opening of 0 its balance equals the number of
    // days.
    QCOMPARE(rows[days], (QStringList{ShortDateText(QDate(2026, 1, 1).addDays(days - 1)), u"1"_s, u"1"_s,
                                      u"0"_s, u"0"_s, QString::number(days)}));
    QCOMPARE(rows.last(),
             (QStringList{u"合计"_s, QString::number(days), QString::number(days), u"0"_s, u"0"_s, {}}));

    ReportChoice choice;
    choice.byDates = true;
    choice.firstDay = QDate(2026, 1, 2);
    choice.lastDay = QDate(2026, 1, 2);
    const ReportFilters filters = BuildReportFilters(choice);
    summary = LoadDailySummary(globals().AccountBookFilter, filters.reportFilter, filters.accountFilter,
                               filters.startDate, &error);
    QVERIFY2(summary, qPrintable(error));
    QVERIFY2(WriteDailySummary(*summary, &error), qPrintable(error));
    // For the second day alone, the first day's record of 1 becomes the opening and the day adds 1
    // for a balance of 2. Only these three rows may stay enabled, even though many more were
    // filled before.
    QCOMPARE(enabledDayRows(), (QList<QStringList>{
                                   {u"前累计余额"_s, {}, {}, {}, {}, u"1"_s},
                                   {u"2026-01-02"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"2"_s},
                                   {u"合计"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s, {}},
                               }));
}

void FinanceSummariesTest::balancesRoundHalvesToEven_data()
{
    QTest::addColumn<qint64>("openingMicros");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("balance");
    // One record of 0.10 on the day.
    QTest::newRow("half down to even") << qint64(5000) << u"0"_s << u"0.1"_s;
    // 0.015 rounds up to the even 0.02, and 0.115 rounds to 0.12.
    QTest::newRow("half up to even") << qint64(15000) << u"0.02"_s << u"0.12"_s;
    QTest::newRow("below half") << qint64(14999) << u"0.01"_s << u"0.11"_s;
    // -0.015 rounds to -0.02, and -0.015 + 0.10 = 0.085 rounds down to the even 0.08.
    QTest::newRow("negative half") << qint64(-15000) << u"-0.02"_s << u"0.08"_s;
}

void FinanceSummariesTest::balancesRoundHalvesToEven()
{
    QFETCH(qint64, openingMicros);
    QFETCH(QString, opening);
    QFETCH(QString, balance);
    DailySummary summary;
    summary.openingMicros = openingMicros;
    // One day with one income of 10 fen and no expense, following the column order of the text
    // lines.
    summary.days.append({first, 1, 10, 0, 0});
    const QList<QStringList> texts = DailySummaryTexts(summary);
    QCOMPARE(texts[0][5], opening);
    QCOMPARE(texts[1][5], balance);
}

QTEST_MAIN(FinanceSummariesTest)
#include "FinanceSummariesTest.moc"
