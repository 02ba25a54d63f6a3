/*
 * Drives the finance window's print actions offscreen against a fresh test database and checks the
 * HTML that the recording preview captured. Each case adds its accounts and money records through
 * the account and money helpers. It then opens the window through showWithBook, which answers the
 * book chooser. Dialogs that a print action opens are answered by whenModal callbacks registered
 * before the click or call that opens them. init and cleanup build and tear down the program,
 * message script, preview recorder, clock and window around every case, so no state passes from
 * one case to the next.
 */
#include "AccountBook.h"
#include "AccountChoseForm.h"
#include "Accounts.h"
#include "ChoseForm.h"
#include "Database.h"
#include "DateText.h"
#include "FinanceForm.h"
#include "MakeReportForm.h"
#include "ModalHelper.h"
#include "MoneyGrid.h"
#include "ProgressForm.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The finance window's printouts and its custom report, offscreen, with the
// previews recorded.
class FinanceFormPrintTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void monthSummaryOfTheTickedAccount();
    void monthSummaryCancelledPrintsNothing();
    void monthSummaryEndingBeforeItStartsPrintsNothing();
    void journalPrintoutCarriesTheLabels_data();
    void journalPrintoutCarriesTheLabels();
    void dailySummaryBeforeAnyCustomReport();
    void monthRecordsFillTheCustomReport();
    void dailySummaryWithoutRecordsPrintsNothing();
    void customReportReloadsTheList();
    void reportPrintoutFollowsTheList();

private:
    int account(const QString& name, int type, double base = 0);
    void money(int account, double sum, const QDate& on);
    void showWithBook(const QString& book);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> previews;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormFinance> form;
    // Fixed day that init hands to the fake clock, so the window's current day and month (December
    // 2026) never depend on the real date.
    const QDate today{2026, 12, 11};
};

void FinanceFormPrintTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // Removes the account a new database comes with, so each case's lists and sums hold only the
    // accounts it adds itself.
    QSqlQuery(Database::connection()).exec(u"Delete From Account Where AccountIndex = 2"_s);
    program->copyProgramFiles();
    messages = std::make_unique<ScriptedMessages>();
    previews = std::make_unique<RecordingPreview>();
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(9, 30)));
    // Built last, after the fake clock and the recorders, so the window sees them from
    // construction on.
    form = std::make_unique<TFormFinance>();
}

void FinanceFormPrintTest::cleanup()
{
    // Torn down in the reverse order of init: the window goes before the clock, recorders and
    // database it relies on.
    form.reset();
    clock.reset();
    previews.reset();
    messages.reset();
    program.reset();
}

int FinanceFormPrintTest::account(const QString& name, int type, double base)
{
    QString error;
    // qFatal stops the whole run when an account cannot be saved, since every later check in the
    // case would rest on it.
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    // Looks the new index up by name, so account names within one case must be distinct.
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void FinanceFormPrintTest::money(int accountIndex, double sum, const QDate& on)
{
    QString error;
    // The sign of sum picks the record kind, the reason and which of the in and out columns holds
    // the amount: -120 stores 0 in, 120 out and a sum of -120.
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

void FinanceFormPrintTest::showWithBook(const QString& book)
{
    // Registered before show, as the book chooser comes up modally while the window is first
    // shown.
    whenModal<TFormChose>([book](TFormChose* chose) { chose->Choose(book); });
    form->show();
}

void FinanceFormPrintTest::monthSummaryOfTheTickedAccount()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    account(u"农行"_s, account::Bank, 7);
    money(bank, 300, QDate(2026, 12, 2));
    money(bank, -120, QDate(2026, 12, 5));
    showWithBook(u"1"_s);
    // Ticks the account range and selects only the first listed account, so the summary covers one
    // of the two banks.
    whenModal<TFormAccountChose>([](TFormAccountChose* chose) {
        chose->accountRangeBox->setChecked(true);
        chose->accountList->item(0)->setSelected(true); // 工行
        chose->confirmButton->click();
    });
    form->monthCloseButton->click();
    QCOMPARE(previews->titles, QStringList{u"帐户月结"_s});
    const QString html = previews->shownHtml.first();
    QVERIFY(html.contains(u"<td>工行</td>"_s));
    QVERIFY(!html.contains(u"农行"_s));
    QVERIFY(html.contains(u"2026-12-01 至 2026-12-31"_s));
    QVERIFY(html.contains(u"<td>总合计</td>"_s));
    // Closing balance of the ticked bank: 1000 opening + 300 - 120 = 1180.
    QVERIFY(html.contains(u"1180"_s));
    // The progress window went through to the end and is gone again.
    QCOMPARE(form->FormProgress->progressBar->value(), 100);
    QVERIFY(form->FormProgress->isHidden());
}

void FinanceFormPrintTest::monthSummaryCancelledPrintsNothing()
{
    account(u"工行"_s, account::Bank, 1000);
    showWithBook(u"1"_s);
    // Cancelling the account chooser must stop the summary before any page row is written or any
    // preview is shown.
    whenModal<TFormAccountChose>([](TFormAccountChose* chose) { chose->cancelButton->click(); });
    form->ActionMoneyMonthExecute();
    QVERIFY(previews->titles.isEmpty());
    // No enabled PrintTable row may be left behind by the cancelled run.
    QCOMPARE(countRows(u"Select * From PrintTable Where PrintEnable = 1"_s), 0);
    QVERIFY(form->FormProgress->isHidden());
}

void FinanceFormPrintTest::monthSummaryEndingBeforeItStartsPrintsNothing()
{
    account(u"工行"_s, account::Bank, 1000);
    showWithBook(u"1"_s);
    whenModal<TFormAccountChose>([](TFormAccountChose* chose) {
        // A first day after the last day must be refused with a message while the chooser stays
        // open.
        chose->dateRangeBox->setChecked(true);
        chose->firstDayPicker->setDate(QDate(2026, 12, 31));
        chose->lastDayPicker->setDate(QDate(2026, 12, 1));
        chose->confirmButton->click();
        if (chose->isVisible()) // refused: the operator gives up
            chose->cancelButton->click();
    });
    form->ActionMoneyMonthExecute();
    QCOMPARE(messages->texts(), QStringList{u"开始日期不能晚于结束日期"_s});
    QVERIFY(previews->titles.isEmpty());
    QCOMPARE(countRows(u"Select * From PrintTable Where PrintEnable = 1"_s), 0);
}

void FinanceFormPrintTest::journalPrintoutCarriesTheLabels_data()
{
    // Each row pairs the stored print type text with whether that page is landscape.
    QTest::addColumn<QString>("printType");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << u"纵向打印"_s << false;
    QTest::newRow("landscape") << u"横向打印"_s << true;
}

void FinanceFormPrintTest::journalPrintoutCarriesTheLabels()
{
    QFETCH(QString, printType);
    QFETCH(bool, landscape);
    QVERIFY(writeSetting(Setting::PrintType, printType));
    const int bank = account(u"工行"_s, account::Bank, 1000);
    money(bank, 100, today);
    money(bank, -30, today);
    // Yesterday's 5 goes into the opening balance and not into the day's counts: 1000 + 5 = 1005
    // opening, 1005 + 100 - 30 = 1075 closing, with one income and one expense.
    money(bank, 5, today.addDays(-1));
    showWithBook(u"1"_s);
    form->printMoneyButton->click();
    QCOMPARE(previews->titles, QStringList{u"日记帐簿"_s});
    const QString html = previews->shownHtml.first();
    QVERIFY(html.contains(u"上日结余：1005 元"_s));
    QVERIFY(html.contains(u"本日结余：1075 元"_s));
    QVERIFY(html.contains(u"本日收入：共 1 笔～100 元"_s));
    QVERIFY(html.contains(u"本日支出：共 1 笔～30 元"_s));
    QVERIFY(html.contains(u"合计：2 条记录"_s));
    // Only the landscape page has room for the remark column.
    QCOMPARE(html.contains(u">备注</th>"_s), landscape);
    // The opening label is also written as the first value of PrintTable's first row, the same
    // text the page shows.
    QCOMPARE(scalar(u"Select PrintValue1 From PrintTable Where PrintIndex = 1"_s).toString(),
             u"上日结余：1005 元"_s);
}

void FinanceFormPrintTest::dailySummaryBeforeAnyCustomReport()
{
    // Every record of the book, opening with the book's accounts only.
    const int bank = account(u"工行"_s, account::Bank, 1000);
    // Added alongside the bank, yet with book 1 the expected opening is 1000 and the 12-03 row
    // shows only the bank's 100, so neither the cash 500 nor its 40 enters the summary.
    const int cash = account(u"现金"_s, account::Cash, 500);
    money(bank, 100, QDate(2026, 12, 3));
    money(cash, 40, QDate(2026, 12, 3));
    showWithBook(u"1"_s);
    form->ActionResearchReportExecute();
    QCOMPARE(previews->titles, QStringList{u"财务日结"_s});
    const QString html = previews->shownHtml.first();
    // The opening row leaves its count and amount cells empty and carries only the balance of
    // 1000.
    QVERIFY(html.contains(
        u"<td>前累计余额</td><td></td><td class=\"money\"></td><td></td><td class=\"money\"></td>"
        "<td class=\"money\">1000</td>"_s));
    // One income of 100 and no expense on 12-03, closing at 1000 + 100 = 1100.
    QVERIFY(html.contains(u"<td>2026-12-03</td><td>1</td><td class=\"money\">100</td><td>0</td>"
                          "<td class=\"money\">0</td><td class=\"money\">1100</td>"_s));
}

void FinanceFormPrintTest::monthRecordsFillTheCustomReport()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    const int other = account(u"农行"_s, account::Bank, 200);
    money(bank, 7, QDate(2026, 11, 30));
    money(bank, 3, QDate(2026, 12, 2));
    money(other, 9, QDate(2026, 12, 2));
    showWithBook(u"1"_s);
    // Pointing the custom report at one account's month fills the report's start date, its account
    // filter and the window's current report filter.
    form->ShowMonthRecords(u"工行"_s);
    QCOMPARE(form->FormMakeReport->StartDate, QDate(2026, 12, 1));
    QCOMPARE(form->FormMakeReport->AccountFilter, SqlText(u" And (AccountName = ?)"_s, {u"工行"_s}));
    QCOMPARE(form->FormMakeReport->ReportFilter, form->ReportFilter);
    // The daily summary now opens with that account's money before the month.
    form->ActionResearchReportExecute();
    const QString html = previews->shownHtml.value(0);
    // 1007 is the bank's 1000 plus the 11-30 record before the month, and 1010 adds the 3 of
    // 12-02; 1209 would show had the other bank's 200 and 9 been mixed in.
    QVERIFY(html.contains(u"<td class=\"money\">1007</td>"_s));
    QVERIFY(html.contains(u"<td class=\"money\">1010</td>"_s));
    QVERIFY(!html.contains(u"1209"_s));
}

void FinanceFormPrintTest::dailySummaryWithoutRecordsPrintsNothing()
{
    account(u"工行"_s, account::Bank, 1000);
    showWithBook(u"1"_s);
    form->ActionResearchReportExecute();
    QVERIFY(previews->titles.isEmpty());
    // With no records the summary is dropped quietly: no preview, no message and no enabled
    // PrintDay row.
    QVERIFY(messages->texts().isEmpty());
    QCOMPARE(countRows(u"Select * From PrintDay Where DayEnable = 1"_s), 0);
}

void FinanceFormPrintTest::customReportReloadsTheList()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    money(bank, 100, today);
    money(bank, -30, today);
    money(bank, -20, today);
    showWithBook(u"1"_s);
    // All three records of the day are listed before the report is changed.
    QCOMPARE(form->reportGrid->footer(0), u"3条"_s);
    whenModal<TFormMakeReport>([](TFormMakeReport* report) {
        // Choosing the expense direction makes the report filter keep negative sums only.
        report->directionCombo->setCurrentText(u"财务支出单"_s);
        report->confirmButton->click();
    });
    form->findChild<QPushButton*>(u"ActionMakeReport"_s)->click();
    QCOMPARE(form->ReportFilter, SqlText(u" And (MoneySum < 0)"_s));
    QCOMPARE(form->reportGrid->footer(0), u"2条"_s);
    // Footer column 7 sums the two expenses: -30 + -20 = -50.00.
    QCOMPARE(form->reportGrid->footer(7), u"-50.00"_s);
}

void FinanceFormPrintTest::reportPrintoutFollowsTheList()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    money(bank, 100, today);
    money(bank, -30, today);
    showWithBook(u"1"_s);
    // Sets the filter directly and reloads, so the printout is checked against the list as it
    // stands rather than against the report dialog.
    form->ReportFilter = SqlText(u" And (MoneySum > 0)"_s);
    form->LoadReportList();
    form->findChild<QPushButton*>(u"ActionPrintReport"_s)->click();
    QCOMPARE(previews->titles, QStringList{u"报表中心"_s});
    const QString html = previews->shownHtml.first();
    QVERIFY(html.contains(u"合计：1 条记录"_s));
    QVERIFY(html.contains(u"100.00"_s));
    // Only the 100 income passes the positive-sum filter, so the 30 expense must be absent from
    // the page.
    QVERIFY(!html.contains(u"30.00"_s));
}

QTEST_MAIN(FinanceFormPrintTest)
#include "FinanceFormPrintTest.moc"
