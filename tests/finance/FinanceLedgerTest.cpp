/*
 * Tests the finance window's data functions directly against a fresh database for each case, with
 * no window involved. It covers account tiles (balance, icon, paging, sort), the day journal with
 * transfers in each book, report totals and row orders, ini-backed column widths and the red-sum
 * rule. init builds a new TestProgram and database before every case and cleanup drops it, so no
 * rows carry over between cases. The helpers account and money write accounts and MoneyTable rows
 * first. Each case then calls one loader with the fixed finance date and compares the numbers or
 * text it returns.
 */
#include "AccountBook.h"
#include "AccountTiles.h"
#include "Accounts.h"
#include "Amounts.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "IniFile.h"
#include "MoneyJournal.h"
#include "QueryRowSource.h"
#include "Rows.h"
#include "TestProgram.h"
#include "Transfer.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The figures of the finance window without the window: tile balances and
// icons, paging, the journal's day labels with transfers in each book, the
// report list's totals, the column widths and the red sums.
class FinanceLedgerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void balanceIconAndColour_data();
    void balanceIconAndColour();
    void monthMovementCoversTheWholeMonth();
    void paging_data();
    void paging();
    void searchPastTheLastPageKeepsThePage();
    void sortOrder_data();
    void sortOrder();
    void sortChoiceFromText_data();
    void sortChoiceFromText();
    void dayWithoutRecords();
    void transfersInEachBook_data();
    void transfersInEachBook();
    void zeroAmountCountsAsIncome();
    void reportTotalsAreExact();
    void reportOrders_data();
    void reportOrders();
    void columnWidths_data();
    void columnWidths();
    void redSums_data();
    void redSums();

private:
    // Adds an account through AddAccount and returns its AccountIndex, read back by name, so the
    // accounts in one case need distinct names.
    int account(const QString& name, int type, double base = 0);
    // Inserts one MoneyTable row directly. The sign of sum picks the kind text and whether MoneyIn
    // or MoneyOut carries the amount.
    void money(int account, double sum, const QDate& on, const QString& reason = u"收入"_s,
               const QString& user = {});
    // Owns the program and its database for one case; cleanup resets it, so each case starts from
    // a new database.
    std::unique_ptr<TestProgram> program;
    // The finance date given to every loader here; records dated after it stay out of balances and
    // movements.
    const QDate day{2026, 12, 9};
};

void FinanceLedgerTest::init()
{
    // A new TestProgram for every case keeps records and accounts from leaking between data rows
    // of the same test.
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // A new database comes with a cash account; each case sets up its own.
    QSqlQuery(Database::connection()).exec(u"Delete From Account Where AccountIndex = 2"_s);
}

void FinanceLedgerTest::cleanup()
{
    program.reset();
}

int FinanceLedgerTest::account(const QString& name, int type, double base)
{
    QString error;
    // QVERIFY cannot be used in a function returning int, so a failed add stops the whole run with
    // the error text.
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    // The index is found by name, so a second account with the same name in one case would make
    // this lookup ambiguous.
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void FinanceLedgerTest::money(int accountIndex, double sum, const QDate& on, const QString& reason,
                              const QString& user)
{
    QString error;
    // A zero sum counts as income here: kind is the income text and MoneyIn and MoneyOut are both
    // 0. A sum of -30 gives MoneyIn 0, MoneyOut 30 and MoneySum -30. A negative return from
    // insertRow means failure.
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyCreateTime"_s, toDbText(on)},
                   {u"MoneyIn"_s, sum >= 0 ? sum : 0.0},
                   {u"MoneyOut"_s, sum < 0 ? -sum : 0.0},
                   {u"MoneySum"_s, sum},
                   {u"MoneyUser"_s, user},
                   {u"MoneyReason"_s, reason}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

void FinanceLedgerTest::balanceIconAndColour_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("base");
    QTest::addColumn<QList<double>>("records");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("balance");

    // Each row pairs an account type, opening amount and record sums with the expected icon file
    // and balance text. Positive bank balances expect Yellow icons and positive cash ones Purple;
    // zero expects Money0 and below zero expects Money-.
    const int bank = account::Bank;
    const int cash = account::Cash;
    QTest::newRow("records take the opening amount to zero")
        << bank << 500.0 << QList<double>{-200, -300} << u"Res/Money0.ico"_s << u"0"_s;
    // 500 minus 500.01 leaves -0.01. A single fen below zero already picks the minus icon and
    // prints as -0.01.
    QTest::newRow("one fen below zero")
        << bank << 500.0 << QList<double>{-500.01} << u"Res/Money-.ico"_s << u"-0.01"_s;
    QTest::newRow("small positive bank")
        << bank << 0.0 << QList<double>{100} << u"Res/Yellow+.ico"_s << u"100"_s;
    // In doubles 0.1 + 0.2 is not exactly 0.3, so the expected text 0.3 shows the balance is added
    // in exact units before MicrosText formats it.
    QTest::newRow("small positive cash")
        << cash << 0.0 << QList<double>{0.1, 0.2} << u"Res/Purple+.ico"_s << u"0.3"_s;
    // With 30000 of records the icon keeps one plus, while 40000 gets two, so the second plus
    // needs more than 30000.
    QTest::newRow("records of exactly 30000 add no second plus")
        << bank << 0.0 << QList<double>{30000} << u"Res/Yellow+.ico"_s << u"30000"_s;
    QTest::newRow("records of 40000 give two plus")
        << bank << 0.0 << QList<double>{25000, 15000} << u"Res/Yellow++.ico"_s << u"40000"_s;
    QTest::newRow("records above 100000 give three plus")
        << cash << 0.0 << QList<double>{100000.01} << u"Res/Purple+++.ico"_s << u"100000.01"_s;
    // The plus signs follow the records, not the balance.
    QTest::newRow("large opening amount, small records")
        << bank << 200000.0 << QList<double>{10} << u"Res/Yellow+.ico"_s << u"200010"_s;
    // A balance of -1 picks the minus icon even though the 40000 of records would give two plus
    // signs on a positive balance.
    QTest::newRow("records of 40000 with a balance of -1")
        << bank << -40001.0 << QList<double>{40000} << u"Res/Money-.ico"_s << u"-1"_s;
}

void FinanceLedgerTest::balanceIconAndColour()
{
    QFETCH(int, type);
    QFETCH(double, base);
    QFETCH(QList<double>, records);
    QFETCH(QString, icon);
    QFETCH(QString, balance);
    const int index = account(u"工行"_s, type, base);
    for (double sum : records)
        money(index, sum, day);
    // A record after the finance date is not in the balance.
    money(index, 99999, day.addDays(1));

    QString error;
    // Loads with no search, sort 0 and direction 0, the first page, and day as the date up to
    // which records count.
    const std::optional<AccountTilePage> page = LoadAccountTilePage({}, {}, 0, 0, 0, day, &error);
    QVERIFY2(page, qPrintable(error));
    QCOMPARE(page->tiles.size(), 1);
    const AccountTile& tile = page->tiles[0];
    QCOMPARE(MicrosText(tile.balance), balance);
    // The icon is chosen from the tile's type, balance and movement in fen; the opening amount
    // only reaches it through the balance.
    QCOMPARE(BalanceIconFile(tile.type, tile.balance, tile.movementFen), icon);
}

void FinanceLedgerTest::monthMovementCoversTheWholeMonth()
{
    const int index = account(u"工行"_s, account::Bank, 50);
    money(index, 10, QDate(2026, 11, 30));
    money(index, 20, QDate(2026, 12, 1));
    money(index, 30, QDate(2026, 12, 31));
    money(index, 40, QDate(2027, 1, 1));
    QString error;
    // Records: 10 on the day before the month, 20 on its first day, 30 on its last day after the
    // finance date, and 40 on the day after the month.
    const std::optional<AccountTilePage> page = LoadAccountTilePage({}, {}, 0, 0, 0, day, &error);
    QVERIFY2(page, qPrintable(error));
    // monthFen 5000 is 20 + 30: every record in the finance date's month, including the one after
    // the date, and none from the neighbouring months. movementFen 3000 is 10 + 20, all records up
    // to the date. The balance 80 is the opening 50 plus those 30.
    QCOMPARE(page->tiles[0].monthFen, 5000);
    QCOMPARE(page->tiles[0].movementFen, 3000);
    QCOMPARE(MicrosText(page->tiles[0].balance), u"80"_s);
}

void FinanceLedgerTest::paging_data()
{
    QTest::addColumn<int>("accounts");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("prior");
    // Pages hold 15 tiles. Next is expected only while accounts remain beyond the current page,
    // and prior only on pages after the first.
    QTest::newRow("no account") << 0 << 0 << 0 << false << false;
    QTest::newRow("exactly 15") << 15 << 0 << 15 << false << false;
    QTest::newRow("16, first page") << 16 << 0 << 15 << true << false;
    QTest::newRow("16, second page") << 16 << 1 << 1 << false << true;
}

void FinanceLedgerTest::paging()
{
    QFETCH(int, accounts);
    QFETCH(int, page);
    QFETCH(int, shown);
    QFETCH(bool, next);
    QFETCH(bool, prior);
    for (int i = 0; i < accounts; ++i)
        account(u"帐户%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')), account::Bank);
    QString error;
    const std::optional<AccountTilePage> result = LoadAccountTilePage({}, {}, 0, 0, page, day, &error);
    QVERIFY2(result, qPrintable(error));
    QCOMPARE(result->accountCount, accounts);
    QCOMPARE(result->tiles.size(), shown);
    // NextTilePageEnabled needs the page and the account count; PriorTilePageEnabled needs only
    // the page.
    QCOMPARE(NextTilePageEnabled(page, accounts), next);
    QCOMPARE(PriorTilePageEnabled(page), prior);
    if (shown > 0)
        QCOMPARE(result->tiles[0].name, u"帐户%1"_s.arg(page * 15 + 1, 2, 10, QLatin1Char('0')));
}

void FinanceLedgerTest::searchPastTheLastPageKeepsThePage()
{
    for (int i = 0; i < 16; ++i)
        account(u"帐户%1"_s.arg(i + 1), account::Bank);
    QString error;
    // Page 1 is requested although all 8 matches fit on page 0. The loader returns an empty page
    // rather than moving back, while accountCount still reports all 8.
    const std::optional<AccountTilePage> result =
        LoadAccountTilePage(AccountSearchFilter(u"帐户1"_s, {}), {}, 0, 0, 1, day, &error);
    QVERIFY2(result, qPrintable(error));
    QCOMPARE(result->accountCount, 8); // 帐户1 and 帐户10 … 帐户16
    QCOMPARE(result->tiles.size(), 0);
    QVERIFY(PriorTilePageEnabled(1));
}

void FinanceLedgerTest::sortOrder_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("names");
    // Sort 0 is by key, 1 by type and 2 by name; direction 0 is ascending and 1 descending.
    // Accounts are created in the order b (bank), c (cash), a (bank), so key order is b, c, a.
    QTest::newRow("by key") << 0 << 0 << u" Order By AccountIndex Asc"_s
                            << QStringList{u"b"_s, u"c"_s, u"a"_s};
    QTest::newRow("by key, descending")
        << 0 << 1 << u" Order By AccountIndex Desc"_s << QStringList{u"a"_s, u"c"_s, u"b"_s};
    // Type descending expects the cash account c first. Its two bank accounts then fall back to
    // AccountIndex, which puts b before a.
    QTest::newRow("by type, descending")
        << 1 << 1 << u" Order By AccountType Desc, AccountIndex"_s << QStringList{u"c"_s, u"b"_s, u"a"_s};
    QTest::newRow("by name") << 2 << 0 << u" Order By AccountName Asc"_s
                             << QStringList{u"a"_s, u"b"_s, u"c"_s};
}

void FinanceLedgerTest::sortOrder()
{
    QFETCH(int, sort);
    QFETCH(int, direction);
    QFETCH(QString, order);
    QFETCH(QStringList, names);
    // The Order By text is checked before any account exists. The tiles loaded afterwards must
    // then come back in that order.
    QCOMPARE(AccountTileOrder(sort, direction).text, order);
    account(u"b"_s, account::Bank);
    account(u"c"_s, account::Cash);
    account(u"a"_s, account::Bank);
    QString error;
    const std::optional<AccountTilePage> page = LoadAccountTilePage({}, {}, sort, direction, 0, day, &error);
    QVERIFY2(page, qPrintable(error));
    QStringList shown;
    for (const AccountTile& tile : page->tiles)
        shown << tile.name;
    QCOMPARE(shown, names);
}

void FinanceLedgerTest::sortChoiceFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("choice");
    // With 3 choices only the whole numbers 0 to 2 are kept. Words, fractions, empty text, 3 and
    // negatives all fall back to 0.
    QTest::newRow("kept choice") << u"2"_s << 2;
    QTest::newRow("not a number") << u"按名称"_s << 0;
    QTest::newRow("not whole") << u"1.5"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("beyond the list") << u"3"_s << 0;
    QTest::newRow("negative") << u"-1"_s << 0;
}

void FinanceLedgerTest::sortChoiceFromText()
{
    QFETCH(QString, text);
    QFETCH(int, choice);
    QCOMPARE(SortChoiceFromText(text, 3), choice);
}

void FinanceLedgerTest::dayWithoutRecords()
{
    const int bank = account(u"工行"_s, account::Bank, 100.5);
    account(u"现金"_s, account::Cash, 7);
    money(bank, 20, day.addDays(-1));
    money(bank, 30, day.addDays(1));
    // Choosing and then loading the bank book sets globals().AccountBookFilter, which the journal
    // calls below take. The cash account's 7 therefore stays out of every figure.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    QString error;
    const std::optional<JournalDay> journal =
        LoadJournalDay(day, globals().AccountBookFilter, u"1"_s, &error);
    QVERIFY2(journal, qPrintable(error));
    // The opening 120.5 is the bank opening 100.5 plus the 20 recorded the day before. With
    // nothing on the day itself, the closing and account total equal the opening, and the 30 dated
    // after the day is in no figure.
    QCOMPARE(OpeningText(*journal), u"上日结余：120.5 元"_s);
    QCOMPARE(ClosingText(*journal), u"本日结余：120.5 元"_s);
    QCOMPARE(AccountSumText(*journal), u"总金额：120.5 元"_s);
    QCOMPARE(DayIncomeText(*journal), u"共 0 笔～0 元"_s);
    QCOMPARE(DayExpenseText(*journal), u"共 0 笔～0 元"_s);
    std::unique_ptr<QueryRowSource> list =
        QueryRowSource::open(JournalListSql(day, globals().AccountBookFilter), &error);
    QVERIFY2(list, qPrintable(error));
    // Even when up to 10 rows are requested, the list of the day's records is empty.
    QCOMPARE(list->next(10).size(), 0);
}

void FinanceLedgerTest::transfersInEachBook_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("closing");
    // The journal's own reading of the book option defaults to both books.
    QTest::newRow("bank to bank, bank book")
        << u"1"_s << u"农行"_s << u"共 1 笔～50 元"_s << u"共 0 笔～0 元"_s << u"本日结余：150 元"_s;
    // When both ends of the transfer lie inside the chosen book, it adds neither income nor
    // expense. Income is only the 50 record, and the closing is 100 + 50 = 150.
    QTest::newRow("bank to bank, both books")
        << u"5"_s << u"农行"_s << u"共 1 笔～50 元"_s << u"共 0 笔～0 元"_s << u"本日结余：150 元"_s;
    // When only one end is in the book, the transfer shows on that side: as one expense of 100 for
    // the bank book (closing 100 + 50 - 100 = 50), or as one income of 100 for the cash book (cash
    // opening 0 + 100).
    QTest::newRow("bank to cash, bank book")
        << u"1"_s << u"现金"_s << u"共 1 笔～50 元"_s << u"共 1 笔～100 元"_s << u"本日结余：50 元"_s;
    QTest::newRow("bank to cash, cash book")
        << u"2"_s << u"现金"_s << u"共 1 笔～100 元"_s << u"共 0 笔～0 元"_s << u"本日结余：100 元"_s;
    QTest::newRow("bank to cash, both books")
        << u"5"_s << u"现金"_s << u"共 1 笔～50 元"_s << u"共 0 笔～0 元"_s << u"本日结余：150 元"_s;
}

void FinanceLedgerTest::transfersInEachBook()
{
    QFETCH(QString, book);
    QFETCH(QString, destination);
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, closing);
    const int bank = account(u"工行"_s, account::Bank, 100);
    account(u"农行"_s, account::Bank);
    account(u"现金"_s, account::Cash);
    money(bank, 50, day);
    // Moves 100 out of the bank account, which holds its 100 opening plus 50 of income on the same
    // day. The transfer must be Saved before either book is read.
    const TransferResult transfer = RunTransfer({u"工行"_s, destination, u"100"_s, day, {}}, day, false);
    QCOMPARE(transfer.status, TransferResult::Status::Saved);
    QVERIFY(ChooseAccountBook(book));
    QVERIFY(LoadAccountBook());
    QString error;
    // The same option text picks the book and tells the journal which book it reads, so both agree
    // on which accounts are inside.
    const std::optional<JournalDay> journal = LoadJournalDay(day, globals().AccountBookFilter, book, &error);
    QVERIFY2(journal, qPrintable(error));
    QCOMPARE(DayIncomeText(*journal), income);
    QCOMPARE(DayExpenseText(*journal), expense);
    QCOMPARE(ClosingText(*journal), closing);
}

void FinanceLedgerTest::zeroAmountCountsAsIncome()
{
    const int bank = account(u"工行"_s, account::Bank);
    money(bank, 0, day);
    money(bank, -0.3, day);
    money(bank, -0.1, day);
    QString error;
    // The expected totals show that 0.3 + 0.1 is added exactly to 0.4, and that the zero record is
    // counted as one income of 0.
    const std::optional<JournalDay> journal = LoadJournalDay(day, {}, u"5"_s, &error);
    QVERIFY2(journal, qPrintable(error));
    QCOMPARE(DayIncomeText(*journal), u"共 1 笔～0 元"_s);
    QCOMPARE(DayExpenseText(*journal), u"共 2 笔～0.4 元"_s);
    QCOMPARE(ClosingText(*journal), u"本日结余：-0.4 元"_s);
}

void FinanceLedgerTest::reportTotalsAreExact()
{
    const int bank = account(u"工行"_s, account::Bank);
    const int cash = account(u"现金"_s, account::Cash);
    for (int i = 0; i < 10; ++i)
        money(bank, 0.1, day);
    money(bank, -0.3, day);
    money(cash, 5, day);
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    QString error;
    // Ten doubles of 0.1 do not add to exactly 1, so inFen 100 shows totals are kept in whole fen.
    // The cash record of 5 is outside the bank book, which leaves 11 records rather than 12.
    const std::optional<MoneyListTotals> totals = LoadReportTotals(globals().AccountBookFilter, {}, &error);
    QVERIFY2(totals, qPrintable(error));
    QCOMPARE(totals->count, 11);
    QCOMPARE(totals->inFen, 100);
    QCOMPARE(totals->outFen, 30);
    QCOMPARE(totals->sumFen, 70);
}

void FinanceLedgerTest::reportOrders_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("sums");
    // The rows built in reportOrders have sum 3 the day before, sum 1 on the day and sum 2 the day
    // after. So by time is oldest first, by amount is largest first, and by key follows insertion.
    // By customer expects the users a and b before 丙.
    QTest::newRow("by time") << u"按时间排"_s << QList<int>{3, 1, 2};
    QTest::newRow("by amount") << u"按金额排"_s << QList<int>{3, 2, 1};
    QTest::newRow("by key") << u"按编号排"_s << QList<int>{1, 2, 3};
    QTest::newRow("by customer") << u"按客户排"_s << QList<int>{2, 3, 1};
}

void FinanceLedgerTest::reportOrders()
{
    QFETCH(QString, order);
    QFETCH(QList<int>, sums);
    const int bank = account(u"工行"_s, account::Bank);
    money(bank, 1, day, u"收入"_s, u"丙"_s);
    money(bank, 2, day.addDays(1), u"收入"_s, u"a"_s);
    money(bank, 3, day.addDays(-1), u"收入"_s, u"b"_s);
    QString error;
    // No book or other filter is passed, so the list covers all three records of the single
    // account.
    std::unique_ptr<QueryRowSource> list = QueryRowSource::open(ReportListSql({}, {}, order), &error);
    QVERIFY2(list, qPrintable(error));
    QList<int> shown;
    for (const QVariantMap& row : list->next(10))
        shown << row.value(u"MoneySum"_s).toInt();
    QCOMPARE(shown, sums);
}

void FinanceLedgerTest::columnWidths_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("journal");
    QTest::addColumn<int>("report");
    // 128 is the default passed to MoneyColumnWidth. A value is written only to the journal
    // section, so the report section keeps the default. A value that is not a whole number also
    // falls back to it.
    QTest::newRow("missing") << QString() << 128 << 128;
    QTest::newRow("set for the journal only") << u"200"_s << 200 << 128;
    QTest::newRow("not a whole number") << u"200px"_s << 128 << 128;
    QTest::newRow("fraction") << u"12.5"_s << 128 << 128;
}

void FinanceLedgerTest::columnWidths()
{
    QFETCH(QString, value);
    QFETCH(int, journal);
    QFETCH(int, report);
    // A null value means nothing is written, which tests the missing-key case.
    if (!value.isNull())
        QVERIFY(WriteIniValue(u"日记帐簿"_s, u"MoneyRemark"_s, value, globals().IniPath));
    QCOMPARE(MoneyColumnWidth(u"日记帐簿"_s, u"MoneyRemark"_s, 128), journal);
    QCOMPARE(MoneyColumnWidth(u"报表中心"_s, u"MoneyRemark"_s, 128), report);
}

void FinanceLedgerTest::redSums_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("red");
    // The expected rows imply the sum is rounded to a whole number with halves to even, and only a
    // negative result is red. -0.5 rounds to 0 and is not red, while -0.6 rounds to -1 and is red.
    QTest::newRow("zero") << 0.0 << false;
    QTest::newRow("-0.4") << -0.4 << false;
    QTest::newRow("-0.5 rounds to even zero") << -0.5 << false;
    QTest::newRow("-0.6") << -0.6 << true;
    QTest::newRow("-1.5 rounds to -2") << -1.5 << true;
    QTest::newRow("-2.5 rounds to -2") << -2.5 << true;
    QTest::newRow("positive") << 0.6 << false;
}

void FinanceLedgerTest::redSums()
{
    QFETCH(double, value);
    QFETCH(bool, red);
    QCOMPARE(IsRedMoneySum(value), red);
}

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, since no widget is built here.
QTEST_GUILESS_MAIN(FinanceLedgerTest)
#include "FinanceLedgerTest.moc"
