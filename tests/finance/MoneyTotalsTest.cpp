/*
 * Checks that the stored running totals per account and month agree with a full recount of
 * MoneyTable after each kind of write. It also checks that balances, journal figures, month and
 * daily summaries, account tiles and the report footer read from those totals equal sums over the
 * raw records, exact to the fen. init opens a fresh database with a fake clock at 2026-12-11
 * 12:40:05. addAccount and money set up accounts and write raw rows straight into MoneyTable,
 * bypassing the entry checks. recountedBefore is the independent sum that the figures are compared
 * with, and storedMonthTotals against recountedMonthTotals compares the totals table with the
 * records.
 */
#include "MoneyTotals.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "Checkout.h"
#include "Database.h"
#include "DateText.h"
#include "MoneyJournal.h"
#include "AccountTiles.h"
#include "DailySummary.h"
#include "MonthSummary.h"
#include "Transaction.h"
#include "MoneyRecords.h"
#include "MoneyRecount.h"
#include "Query.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "SqlDialect.h"
#include "TestProgram.h"
#include "Transfer.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// Dialect::fenOf turns the column into fen in the connected database's dialect. Coalesce gives 0
// when no row matches instead of NULL.
QString fenSum(const QString& column)
{
    return u"Coalesce(Sum(%1), 0)"_s.arg(Dialect::fenOf(Database::connection(), column));
}

// What summing every record gives, the way the ledger counted before the
// running totals: the yardstick for every figure read from them.
qint64 recountedBefore(const QDate& day, const QString& accountCondition)
{
    // The bound is strict, so callers pass day + 1 to include a day. A record with a NULL create
    // time never passes the comparison and is never counted. accountCondition must start with "
    // And".
    return scalar(
               u"Select "_s + fenSum(u"MoneySum"_s) +
                   u" From Account, MoneyTable Where (AccountIndex = MoneyAccount) And (MoneyCreateTime < ?)"_s +
                   accountCondition,
               {toDbText(day)})
        .toLongLong();
}

} // namespace

// The running totals per account and month that balances, journal figures and
// the report list's footer are read from.
class MoneyTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void totalsFollowEveryKindOfWrite();
    void figuresEqualAFullRecount_data();
    void figuresEqualAFullRecount();
    void reportFooterOfTheWholeBookEqualsAFullRecount();
    void manyLargestRecordsAddUpExactly_data();
    void manyLargestRecordsAddUpExactly();

private:
    // Returns the new account's index, looked up by name. A failed add aborts the run.
    int addAccount(const QString& name, int type, double base);
    // The sign chooses the kind and whether the amount goes to MoneyIn or MoneyOut. createTime may
    // be a null QVariant for a record without a date.
    void money(int accountIndex, double sum, const QVariant& createTime);
    MoneyRecordInput input(const QString& account, const QDate& day, const QString& amount) const;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    const QDate today{2026, 12, 11};
};

void MoneyTotalsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(12, 40, 5)));
}

void MoneyTotalsTest::cleanup()
{
    clock.reset();
    messages.reset();
    program.reset();
}

int MoneyTotalsTest::addAccount(const QString& name, int type, double base)
{
    QString error;
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void MoneyTotalsTest::money(int accountIndex, double sum, const QVariant& createTime)
{
    QString error;
    // A negative result from insertRow is a failure.
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyCreateTime"_s, createTime},
                   {u"MoneyIn"_s, sum >= 0 ? sum : 0.0},
                   {u"MoneyOut"_s, sum < 0 ? -sum : 0.0},
                   {u"MoneySum"_s, sum},
                   {u"MoneyReason"_s, u"会员卡"_s}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

MoneyRecordInput MoneyTotalsTest::input(const QString& account, const QDate& day, const QString& amount) const
{
    // Every record gets the serial "SR" and no remark.
    return {u"SR"_s, account, u"张三"_s, day, u"会员卡"_s, amount, u"现金"_s, u"收据"_s, u"李四"_s, {}};
}

void MoneyTotalsTest::totalsFollowEveryKindOfWrite()
{
    // Each write path of the program, one after the other; a trigger that
    // missed one (an edit moving a record to another account and month, the
    // records deleted with their account) would leave a balance wrong for good.
    const int bank = addAccount(u"工行"_s, account::Bank, 100);
    // 农行 is expected to get index bank + 1, as the totals strings below assume.
    addAccount(u"农行"_s, account::Bank, 0);
    // Opening amounts do not appear in the month totals, so two accounts with no records give
    // none.
    QCOMPARE(storedMonthTotals(), QStringList());

    const MoneyRecordResult first = AddMoneyRecord(input(u"工行"_s, {2026, 11, 30}, u"0.1"_s), u"财务收入"_s, 0, today);
    QCOMPARE(int(first.status), int(MoneyRecordResult::Status::Saved));
    const MoneyRecordResult second = AddMoneyRecord(input(u"工行"_s, {2026, 12, 1}, u"0.2"_s), u"财务支出"_s, 0, today);
    QCOMPARE(int(second.status), int(MoneyRecordResult::Status::Saved));
    const MoneyRecordResult third = AddMoneyRecord(input(u"农行"_s, {2026, 10, 5}, u"25.5"_s), u"财务收入"_s, 0, today);
    QCOMPARE(int(third.status), int(MoneyRecordResult::Status::Saved));
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());
    // Each line reads account|month|count|in|out|sum, amounts in fen. For example, the 0.2 expense
    // gives 0 in, 20 out and -20 as the sum.
    QCOMPARE(storedMonthTotals(),
             (QStringList{u"%1|2026-11|1|10|0|10"_s.arg(bank), u"%1|2026-12|1|0|20|-20"_s.arg(bank),
                          u"%1|2026-10|1|2550|0|2550"_s.arg(bank + 1)}));

    // Another account, another month and another amount at once.
    QCOMPARE(int(EditMoneyRecord(first.index, input(u"农行"_s, {2026, 9, 15}, u"7.77"_s)).status),
             int(MoneyRecordResult::Status::Saved));
    // The edited record leaves 工行 in 2026-11 and lands on 农行 in 2026-09, so two months of two
    // accounts change at once.
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());

    QString error;
    QCOMPARE(DeleteMoneyRecord(second.index, &error), DeleteMoneyOutcome::Deleted);
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());

    // The transfer of 3.33 is dated 2026-12-10 and moves from 农行 to 工行.
    QCOMPARE(int(RunTransfer({u"农行"_s, u"工行"_s, u"3.33"_s, {2026, 12, 10}, {}}, today, true).status),
             int(TransferResult::Status::Saved));
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());

    // A timed room occupied from 10:00 to 12:30 on the test day.
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, QDateTime(today, QTime(10, 0)),
                             QDateTime(today, QTime(12, 30)));
    // The checkout of 60.05 writes one record on account index 2.
    QCOMPARE(int(RunCheckout(room, {50, 10.05, 60.05}, QDateTime(today, QTime(12, 40, 5))).status),
             int(CheckoutResult::Status::Done));
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAccount = 2"_s), 1);
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());

    // Deleting the account also deletes its records, and their month totals must go with them.
    QCOMPARE(DeleteAccount(bank + 1, u"农行"_s, &error), DeleteAccountOutcome::Deleted);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAccount = ?"_s, {bank + 1}), 0);
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());
    // The transfer leg carries its amount in MoneySum alone.
    QCOMPARE(storedMonthTotals(),
             (QStringList{u"2|2026-12|1|6005|0|6005"_s, u"%1|2026-12|1|0|0|333"_s.arg(bank)}));
}

void MoneyTotalsTest::figuresEqualAFullRecount_data()
{
    QTest::addColumn<QDate>("day");
    QTest::newRow("before every record") << QDate(2025, 1, 1);
    QTest::newRow("first of a month") << QDate(2026, 11, 1);
    QTest::newRow("last of a month") << QDate(2026, 11, 30);
    QTest::newRow("day after a month's last") << QDate(2026, 12, 1);
    QTest::newRow("middle of a month") << QDate(2026, 12, 10);
    QTest::newRow("first of a year") << QDate(2026, 1, 1);
    QTest::newRow("after every record") << QDate(2027, 3, 1);
}

void MoneyTotalsTest::figuresEqualAFullRecount()
{
    QFETCH(QDate, day);
    // Only the bank has an opening amount, 100.07; the other account starts at 0.
    const int bank = addAccount(u"工行"_s, account::Bank, 100.07);
    const int other = addAccount(u"零钱"_s, account::Cash, 0);
    // Records on both sides of month ends, one with a time of day late on a
    // month's last day, amounts that drift as doubles, and one without a date.
    const QList<std::pair<QString, double>> records = {
        {u"2025-12-31"_s, 0.1},          {u"2026-01-01"_s, 0.2},  {u"2026-10-31 23:59:59"_s, -12.34},
        {u"2026-11-01"_s, 1000000.01},   {u"2026-11-15"_s, -0.3}, {u"2026-11-30 23:59:59"_s, 0.7},
        {u"2026-12-01"_s, 5.55},         {u"2026-12-10"_s, -1.1}, {u"2026-12-10 18:00:00"_s, 2.2},
        {u"2026-12-11"_s, 3.3},          {u"2027-02-28"_s, 9.99},
    };
    // Records 0, 3, 6 and 9 go to the other account and the rest to the bank.
    for (int i = 0; i < records.size(); ++i)
        money(i % 3 == 0 ? other : bank, records[i].second, records[i].first);
    // An undated record of 77 on the bank is counted by no dated figure, neither here nor in the
    // recount.
    money(bank, 77, QVariant());
    QCOMPARE(storedMonthTotals(), recountedMonthTotals());

    QString error;
    // AccountMoneyUpTo includes the day itself, hence the recount up to day + 1.
    const std::optional<qint64> upTo = AccountMoneyUpTo(bank, day, &error);
    QVERIFY2(upTo, qPrintable(error));
    QCOMPARE(*upTo, recountedBefore(day.addDays(1), u" And (AccountIndex = %1)"_s.arg(bank)));

    const QDate monthStart(day.year(), day.month(), 1);
    // The month's movement runs from its first day to the given day, both included: the difference
    // of two recounts.
    const std::optional<qint64> between = AccountMoneyBetween(bank, monthStart, day, &error);
    QVERIFY2(between, qPrintable(error));
    QCOMPARE(*between, recountedBefore(day.addDays(1), u" And (AccountIndex = %1)"_s.arg(bank)) -
                           recountedBefore(monthStart, u" And (AccountIndex = %1)"_s.arg(bank)));

    // Book "5" covers account types 1 and 2, and book "2" covers type 2 alone, as the recount
    // conditions below show.
    const SqlText bothBooks = AccountBookFor(u"5"_s)->filter;
    // BookMoneyBefore leaves out the day itself, so the recount bound here is day and not day + 1.
    const std::optional<qint64> book = BookMoneyBefore(day, bothBooks, &error);
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(*book, recountedBefore(day, u" And (AccountType In (1, 2))"_s));
    const std::optional<qint64> cashBook = BookMoneyBefore(day, AccountBookFor(u"2"_s)->filter, &error);
    QVERIFY2(cashBook, qPrintable(error));
    QCOMPARE(*cashBook, recountedBefore(day, u" And (AccountType = 2)"_s));

    // The journal's balances: the opening amounts as stored plus the records.
    const std::optional<JournalDay> journal = LoadJournalDay(day, bothBooks, u"5"_s, &error);
    QVERIFY2(journal, qPrintable(error));
    // Only the bank's opening amount counts, since the other account's is 0.
    const Micros bases = ToMicros(100.07);
    // The opening balance is the opening amounts plus every record before the day; the closing
    // balance also includes the day.
    QCOMPARE(journal->openingMicros, bases + FenToMicros(recountedBefore(day, u" And (AccountType In (1, 2))"_s)));
    QCOMPARE(journal->closingMicros,
             bases + FenToMicros(recountedBefore(day.addDays(1), u" And (AccountType In (1, 2))"_s)));
}

void MoneyTotalsTest::reportFooterOfTheWholeBookEqualsAFullRecount()
{
    const int bank = addAccount(u"工行"_s, account::Bank, 0);
    const int cash = addAccount(u"零钱"_s, account::Cash, 0);
    // Forty records alternate between the accounts, with amounts from -3.33 to 3.33 in steps of
    // 1.11, spread over twelve months.
    for (int i = 0; i < 40; ++i)
        money(i % 2 ? bank : cash, (i % 7 - 3) * 1.11, toDbText(QDate(2026, 1 + i % 12, 1 + i % 28)));
    money(bank, -4.44, QVariant());
    QString error;
    for (const QString& bookValue : {u"1"_s, u"2"_s, u"5"_s}) {
        const SqlText book = AccountBookFor(bookValue)->filter;
        // With no extra filter the footer is read from the running totals.
        const std::optional<MoneyListTotals> fromTotals = LoadReportTotals(book, {}, &error);
        // A filter that holds for every record makes the footer count the rows themselves.
        const std::optional<MoneyListTotals> counted =
            LoadReportTotals(book, SqlText(u" And (MoneyIndex > ?)"_s, {0}), &error);
        QVERIFY2(fromTotals && counted, qPrintable(error));
        QCOMPARE(fromTotals->count, counted->count);
        QCOMPARE(fromTotals->inFen, counted->inFen);
        QCOMPARE(fromTotals->outFen, counted->outFen);
        QCOMPARE(fromTotals->sumFen, counted->sumFen);
    }
    const std::optional<MoneyListTotals> both = LoadReportTotals(AccountBookFor(u"5"_s)->filter, {}, &error);
    QVERIFY(both);
    // 41 counts the undated record too, so the footer includes records without a date.
    QCOMPARE(both->count, 41);
}

QTEST_GUILESS_MAIN(MoneyTotalsTest)
#include "MoneyTotalsTest.moc"

void MoneyTotalsTest::manyLargestRecordsAddUpExactly_data()
{
    // Each case writes this many records of 9999999999.99 on one day.
    QTest::addColumn<int>("records");
    // 923 such records passed what 64-bit millionths hold and showed a
    // balance of -9216744073718.78; 2000 give more digits than a double keeps.
    QTest::newRow("923 records") << 923;
    QTest::newRow("2000 records") << 2000;
}

// Records of the largest amount entry takes, with an opening amount of one
// fen: every balance, total and footer is exact to the fen.
void MoneyTotalsTest::manyLargestRecordsAddUpExactly()
{
    QFETCH(int, records);
    // The opening amount of 0.01 shows whether one fen survives next to sums this large.
    const int bank = addAccount(u"工行"_s, account::Bank, 0.01);
    const QDate day(2026, 12, 10);
    {
        // All the inserts share one transaction, and its commit must succeed before anything is
        // read.
        Transaction transaction(Database::connection());
        for (int i = 0; i < records; ++i)
            money(bank, 9999999999.99, toDbText(day));
        QVERIFY(transaction.commit());
    }
    // Written out from whole fen, apart from the code under test.
    const auto yuanText = [](qint64 fen) {
        QString text = QString::number(fen / 100);
        if (fen % 100 != 0)
            text += u'.' + QString::number(fen % 100).rightJustified(2, u'0');
        while (text.contains(u'.') && text.endsWith(u'0'))
            text.chop(1);
        return text;
    };
    // The count is widened to qint64 before multiplying; 2000 records give 1999999999998000 fen.
    const qint64 recordsFen = qint64(records) * 999999999999;
    const QString income = yuanText(recordsFen);
    const QString balance = yuanText(recordsFen + 1);

    QString error;
    const std::optional<JournalDay> journal = LoadJournalDay(day, {}, u"5"_s, &error);
    QVERIFY2(journal, qPrintable(error));
    // Before the day only the one-fen opening amount counts.
    QCOMPARE(OpeningText(*journal), u"上日结余：0.01 元"_s);
    QCOMPARE(ClosingText(*journal), u"本日结余："_s + balance + u" 元"_s);
    QCOMPARE(AccountSumText(*journal), u"总金额："_s + balance + u" 元"_s);
    QCOMPARE(DayIncomeText(*journal), u"共 %1 笔～"_s.arg(records) + income + u" 元"_s);
    const std::optional<JournalDay> nextDay = LoadJournalDay(day.addDays(1), {}, u"5"_s, &error);
    QVERIFY2(nextDay, qPrintable(error));
    // The next day opens with the first day's closing balance.
    QCOMPARE(OpeningText(*nextDay), u"上日结余："_s + balance + u" 元"_s);

    // With no filters the footer counts every record in the table.
    const std::optional<MoneyListTotals> footer = LoadReportTotals({}, {}, &error);
    QVERIFY2(footer, qPrintable(error));
    QCOMPARE(footer->count, records);
    QCOMPARE(footer->sumFen, recordsFen);
    QCOMPARE(footer->inFen, recordsFen);

    const SqlText onlyBank(u" And (AccountIndex = ?)"_s, {bank});
    // The tile page is restricted to the bank account, so exactly one tile is expected.
    const std::optional<AccountTilePage> tiles = LoadAccountTilePage(onlyBank, {}, 0, 0, 0, day, &error);
    QVERIFY2(tiles, qPrintable(error));
    QCOMPARE(tiles->tiles.size(), 1);
    QCOMPARE(MicrosText(tiles->tiles.at(0).balance), balance);
    QCOMPARE(BalanceIconFile(account::Bank, tiles->tiles.at(0).balance, tiles->tiles.at(0).movementFen),
             u"Res/Yellow+++.ico"_s);

    const std::optional<QList<SummaryLine>> month =
        LoadMonthSummary({}, onlyBank, {2026, 12, 1}, {2026, 12, 31}, &error);
    QVERIFY2(month, qPrintable(error));
    // The line reads account, opening amount, income, outgoings 0, movement and closing balance.
    QCOMPARE(SummaryLineTexts(month->at(0)),
             (QStringList{u"工行"_s, u"0.01"_s, income, u"0"_s, income, balance}));
    QCOMPARE(month->size(), 1);
    QCOMPARE(SummaryTotalTexts(*month).last(), balance);

    // The daily summary for 2026-12-11 ends its first line with the closing balance carried over
    // from the day before.
    const std::optional<DailySummary> daily = LoadDailySummary({}, {}, onlyBank, {2026, 12, 11}, &error);
    QVERIFY2(daily, qPrintable(error));
    QCOMPARE(DailySummaryTexts(*daily).first().last(), balance);
}
