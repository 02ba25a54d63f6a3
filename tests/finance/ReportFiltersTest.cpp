/*
 * Checks how the custom report turns a ReportChoice, the state of its form, into SQL.
 * CheckReportChoice returns a refusal or nothing, and BuildReportFilters returns ReportFilters:
 * reportFilter text with bound values, a separate accountFilter, and startDate. Some tests compare
 * that text and those values directly. Others insert MoneyTable rows through money() and run
 * ReportListSql through selected() to see which MoneyIndex keys come back. init gives each test
 * function a fresh TestProgram and database with the account book chosen and loaded, and cleanup
 * releases them in reverse order.
 */
#include "ReportFilters.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "LetterRulesDatabase.h"
#include "MoneyJournal.h"
#include "Query.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "Transfer.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The custom report's condition: its terms, their order and bound values,
// the amount checks, and what the condition selects in a real database.
class ReportFiltersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void untouchedChoiceFiltersNothing();
    void everyTermInItsOrder();
    void listTerms_data();
    void listTerms();
    void amountBounds_data();
    void amountBounds();
    void refusedBoundsTickedOrNot_data();
    void refusedBoundsTickedOrNot();
    void boundsAreExclusiveOnTheUnsignedAmount();
    void negativeLowerBoundKeepsEveryRecord();
    void expenseOnlyTransfersAreTheOutLegs();
    void exceptTransfersKeepsRecordsWithoutKind();
    void dateRangeHoldsBothDays();
    void containsIgnoresLatinCase();
    void containsFindsItsOwnLetters_data();
    void containsFindsItsOwnLetters();
    void accountTermSelectsTheChosenAccounts();

private:
    // Adds the account and returns its AccountIndex; qFatal stops the whole run, so no later test
    // works on a half-built database.
    int account(const QString& name, int type, double base = 0);
    // Writes one MoneyTable row dated on, or stamped with createTime when that is given, with kind
    // and in/out split chosen by the sign of sum.
    int money(int account, double sum, const QDate& on, const QString& reason = u"销售收入"_s,
              const QString& user = {}, const QString& createTime = {});
    QList<int> selected(const ReportFilters& filters);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    // A fixed day keeps every default record date and every date text the same on each run.
    const QDate today{2026, 12, 11};
};

void ReportFiltersTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BothBooks)));
    QVERIFY(LoadAccountBook());
}

void ReportFiltersTest::cleanup()
{
    messages.reset();
    program.reset();
}

int ReportFiltersTest::account(const QString& name, int type, double base)
{
    QString error;
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    // AddAccount reports only an outcome, so the new key is read back by name.
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

int ReportFiltersTest::money(int accountIndex, double sum, const QDate& on, const QString& reason,
                             const QString& user, const QString& createTime)
{
    QString error;
    // The row goes straight into the table so the test sets every column itself; for sum -250 the
    // row gets 财务支出, MoneyIn 0, MoneyOut 250 and MoneySum -250.
    const qint64 index = insertRow(Database::connection(), u"MoneyTable"_s,
                                   {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                                    {u"MoneyAccount"_s, accountIndex},
                                    {u"MoneyCreateTime"_s, createTime.isEmpty() ? toDbText(on) : createTime},
                                    {u"MoneyIn"_s, sum >= 0 ? sum : 0.0},
                                    {u"MoneyOut"_s, sum < 0 ? -sum : 0.0},
                                    {u"MoneySum"_s, sum},
                                    {u"MoneyReason"_s, reason},
                                    {u"MoneyUser"_s, user}},
                                   &error);
    // A negative index is insertRow's failure result.
    if (index < 0)
        qFatal("money: %s", qPrintable(error));
    return int(index);
}

// The keys of the records the report list shows with these filters.
QList<int> ReportFiltersTest::selected(const ReportFilters& filters)
{
    QSqlQuery query(Database::connection());
    QString error;
    // 按编号排 orders the rows by key, which is insert order here, so the tests can compare whole key
    // lists exactly.
    if (!runQuery(query, ReportListSql(globals().AccountBookFilter, filters.reportFilter, u"按编号排"_s),
                  &error))
        qFatal("report list: %s", qPrintable(error));
    QList<int> keys;
    while (query.next())
        keys.append(query.value(u"MoneyIndex"_s).toInt());
    return keys;
}

// No refusal is expected because 100 and 500 are valid bounds, yet with byAmounts and byDates
// unticked and 所有 current in both lists no term is built, the account filter is empty and
// startDate stays null.
void ReportFiltersTest::untouchedChoiceFiltersNothing()
{
    // Every control at its initial state, the amounts typed but not ticked.
    ReportChoice choice;
    choice.firstDay = today;
    choice.lastDay = today;
    choice.lowerText = u"100"_s;
    choice.upperText = u"500"_s;
    choice.accounts = {u"所有"_s, {}};
    choice.kinds = {u"所有"_s, {}};
    QVERIFY(!CheckReportChoice(choice));
    const ReportFilters filters = BuildReportFilters(choice);
    QCOMPARE(filters.reportFilter, SqlText());
    QCOMPARE(filters.accountFilter, SqlText());
    QVERIFY(filters.startDate.isNull());
}

// Every control is set at once to pin the order of the terms, which differs from the order the
// fields are set in, and to check that each value lines up with its placeholder.
void ReportFiltersTest::everyTermInItsOrder()
{
    ReportChoice choice;
    choice.direction = u"财务支出单"_s;
    choice.transfers = u"除平调单据"_s;
    choice.byDates = true;
    choice.firstDay = QDate(2026, 12, 1);
    choice.lastDay = QDate(2026, 12, 31);
    choice.byAmounts = true;
    choice.lowerText = u"-20"_s;
    choice.upperText = u"500.5"_s;
    choice.serial = u"ZC"_s;
    choice.accounts = {u"工行"_s, {u"工行"_s, u"现金"_s}};
    choice.kinds = {u"房租"_s, {u"房租"_s}};
    choice.category = u"现金"_s;
    choice.voucher = u"收据"_s;
    choice.customer = u"Zhang"_s;
    choice.salesman = u"李四"_s;
    choice.remark = u"50%_off"_s;
    const ReportFilters filters = BuildReportFilters(choice);
    // Exact fields (category to MoneyType, voucher to MoneyToken, salesman to MoneyMan) use =, the
    // contains fields use Lower and Like with '!' as escape, the expense direction becomes
    // MoneySum < 0, and 除平调单据 becomes Not Like on the reason.
    QCOMPARE(filters.reportFilter.text, u" And (MoneyCreateTime >= ? And MoneyCreateTime < ?)"
                                        " And (ABS(MoneySum) > ?) And (ABS(MoneySum) < ?)"
                                        " And AccountName In (?,?)"
                                        " And MoneyReason In (?)"
                                        " And (MoneyType = ?) And (MoneyToken = ?)"
                                        " And (Lower(MoneyUser) Like ? Escape '!')"
                                        " And (MoneyMan = ?)"
                                        " And (MoneySum < 0)"
                                        " And (Coalesce(MoneyReason, '') Not Like ? Escape '!')"
                                        " And (Lower(MoneyRemark) Like ? Escape '!')"
                                        " And (Lower(MoneySerial) Like ? Escape '!')"_s);
    // The last day 2026-12-31 is bound as the next midnight, 2027-01-01 00:00:00, with <, so the
    // whole last day is kept. Contains texts are lowercased and wrapped in %, and a % or _ typed
    // by the user gets '!' before it: 50%_off becomes %50!%!_off%.
    const QVariantList expected{u"2026-12-01 00:00:00"_s,
                                u"2027-01-01 00:00:00"_s,
                                -20.0,
                                500.5,
                                u"工行"_s,
                                u"现金"_s,
                                u"房租"_s,
                                u"现金"_s,
                                u"收据"_s,
                                u"%zhang%"_s,
                                u"李四"_s,
                                u"%平调%"_s,
                                u"%50!%!_off%"_s,
                                u"%zc%"_s};
    QCOMPARE(filters.reportFilter.values, expected);
    // The account filter repeats only the account term and its values, apart from the rest of the
    // report filter.
    QCOMPARE(filters.accountFilter, SqlText(u" And AccountName In (?,?)"_s, {u"工行"_s, u"现金"_s}));
    QCOMPARE(filters.startDate, QDate(2026, 12, 1));
    // The negative bound is bound as a number, not as text.
    QCOMPARE(filters.reportFilter.values[2].typeId(), int(QMetaType::Double));
}

// Each row feeds the same current item and chosen list to both the accounts and the kinds list, so
// one table covers the AccountName and MoneyReason terms.
void ReportFiltersTest::listTerms_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("A and B in list order") << u"B"_s << QStringList{u"A"_s, u"B"_s}
                                           << u" And AccountName In (?,?)"_s << QVariantList{u"A"_s, u"B"_s};
    QTest::newRow("one account") << u"A"_s << QStringList{u"A"_s} << u" And AccountName In (?)"_s
                                 << QVariantList{u"A"_s};
    // "所有" as the current item overrides whatever else is selected.
    QTest::newRow("所有 current") << u"所有"_s << QStringList{u"A"_s, u"B"_s} << QString() << QVariantList{};
    // A 所有 that is selected but not current is dropped, and the other names are kept in list
    // order.
    QTest::newRow("所有 selected beside A")
        << u"A"_s << QStringList{u"所有"_s, u"A"_s} << u" And AccountName In (?)"_s << QVariantList{u"A"_s};
    QTest::newRow("所有 alone selected, not current")
        << u"A"_s << QStringList{u"所有"_s} << QString() << QVariantList{};
    // An empty selection builds no term, even though A is current.
    QTest::newRow("nothing selected") << u"A"_s << QStringList{} << QString() << QVariantList{};
}

void ReportFiltersTest::listTerms()
{
    QFETCH(QString, current);
    QFETCH(QStringList, chosen);
    QFETCH(QString, term);
    QFETCH(QVariantList, values);
    ReportChoice choice;
    choice.accounts = {current, chosen};
    choice.kinds = {current, chosen};
    const ReportFilters filters = BuildReportFilters(choice);
    QCOMPARE(filters.accountFilter, SqlText(term, values));
    // The kind term is the account term with the column renamed, and the report filter holds the
    // account term first and then the kind term, the same order as in everyTermInItsOrder.
    QString kindTerm = term;
    kindTerm.replace(u"AccountName"_s, u"MoneyReason"_s);
    QCOMPARE(filters.reportFilter, SqlText(term, values) + SqlText(kindTerm, values));
}

// The accepted rows take an optional single leading minus, digits and at most one point with a
// digit on either side of it. Signs elsewhere, a lone point or minus, an exponent and blanks are
// refused. Empty is its own outcome, not a refusal.
void ReportFiltersTest::amountBounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("check");
    QTest::addColumn<double>("value");
    const int empty = int(BoundCheck::Empty), number = int(BoundCheck::Number),
              refused = int(BoundCheck::Refused);
    QTest::newRow("empty") << u""_s << empty << 0.0;
    QTest::newRow("whole") << u"100"_s << number << 100.0;
    QTest::newRow("minus twenty") << u"-20"_s << number << -20.0;
    QTest::newRow("decimals") << u"12.25"_s << number << 12.25;
    QTest::newRow("trailing point") << u"5."_s << number << 5.0;
    QTest::newRow("leading point") << u".5"_s << number << 0.5;
    QTest::newRow("two points") << u"1.2.3"_s << refused << 0.0;
    QTest::newRow("point alone") << u"."_s << refused << 0.0;
    QTest::newRow("minus alone") << u"-"_s << refused << 0.0;
    QTest::newRow("two minus signs") << u"--5"_s << refused << 0.0;
    QTest::newRow("exponent") << u"1e5"_s << refused << 0.0;
    QTest::newRow("blank") << u" 5"_s << refused << 0.0;
    QTest::newRow("minus inside") << u"5-"_s << refused << 0.0;
}

void ReportFiltersTest::amountBounds()
{
    QFETCH(QString, text);
    QFETCH(int, check);
    QFETCH(double, value);
    // Starting at 0 lets the refused and empty rows check that the bound ends as 0.
    double bound = 0;
    QCOMPARE(int(CheckAmountBound(text, &bound)), check);
    QCOMPARE(bound, value);
}

// A bad bound is refused whether or not byAmounts is ticked, and when both bounds are bad the
// lower one is named, because it is checked first.
void ReportFiltersTest::refusedBoundsTickedOrNot_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<int>("refusal");
    const int lower = int(ReportRefusal::LowerBound), upper = int(ReportRefusal::UpperBound);
    QTest::newRow("lower, ticked") << true << u"1.2.3"_s << u"5"_s << lower;
    QTest::newRow("lower, not ticked") << false << u"1.2.3"_s << u""_s << lower;
    QTest::newRow("upper, ticked") << true << u""_s << u"1.2.3"_s << upper;
    QTest::newRow("upper, not ticked") << false << u"-20"_s << u"1.2.3"_s << upper;
    QTest::newRow("both: the lower first") << true << u"x"_s << u"1.2.3"_s << lower;
}

void ReportFiltersTest::refusedBoundsTickedOrNot()
{
    QFETCH(bool, ticked);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(int, refusal);
    ReportChoice choice;
    choice.byAmounts = ticked;
    choice.lowerText = lower;
    choice.upperText = upper;
    const std::optional<ReportRefusal> refused = CheckReportChoice(choice);
    QVERIFY(refused);
    QCOMPARE(int(*refused), refusal);
}

// Bounds 100 and 500 are strict and compare ABS(MoneySum): 100, 500 and -500 sit on a bound and
// are dropped, 20 is below, and 100.01, -250 (absolute 250) and 499.99 are kept.
void ReportFiltersTest::boundsAreExclusiveOnTheUnsignedAmount()
{
    const int bank = account(u"工行"_s, account::Bank);
    money(bank, 100, today);
    const int justAbove = money(bank, 100.01, today);
    const int middle = money(bank, -250, today);
    const int justBelow = money(bank, 499.99, today);
    money(bank, 500, today);
    money(bank, -500, today);
    money(bank, 20, today);
    ReportChoice choice;
    choice.byAmounts = true;
    choice.lowerText = u"100"_s;
    choice.upperText = u"500"_s;
    QCOMPARE(selected(BuildReportFilters(choice)), (QList<int>{justAbove, middle, justBelow}));
    // Unticked, the same bounds select every record.
    choice.byAmounts = false;
    QCOMPARE(selected(BuildReportFilters(choice)).size(), 7);
}

// An absolute amount is never below 0, so a lower bound of -20 keeps all three records. Adding 10
// as the upper bound keeps 0 and -5 (absolute 5) and drops 30.
void ReportFiltersTest::negativeLowerBoundKeepsEveryRecord()
{
    const int bank = account(u"工行"_s, account::Bank);
    const QList<int> all{money(bank, 0, today), money(bank, -5, today), money(bank, 30, today)};
    ReportChoice choice;
    choice.byAmounts = true;
    choice.lowerText = u"-20"_s;
    QCOMPARE(selected(BuildReportFilters(choice)), all);
    choice.upperText = u"10"_s;
    QCOMPARE(selected(BuildReportFilters(choice)), (QList<int>{all[0], all[1]}));
}

void ReportFiltersTest::expenseOnlyTransfersAreTheOutLegs()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    account(u"农行"_s, account::Bank, 1000);
    money(bank, -40, today, u"房租"_s);
    money(bank, 60, today, u"销售收入"_s);
    QCOMPARE(RunTransfer({u"工行"_s, u"农行"_s, u"100"_s, today, {}}, today, false).status,
             TransferResult::Status::Saved);
    QCOMPARE(RunTransfer({u"工行"_s, u"现金"_s, u"30"_s, today, {}}, today, false).status,
             TransferResult::Status::Saved);
    // The expected keys are read from the table itself: rows whose reason ends in 平调 and whose sum
    // is negative, one per transfer, so two in all.
    QList<int> outLegs;
    QSqlQuery legs(Database::connection());
    legs.exec(u"Select MoneyIndex From MoneyTable Where MoneyReason Like '%平调' And MoneySum < 0 "
              "Order By MoneyIndex"_s);
    while (legs.next())
        outLegs.append(legs.value(0).toInt());
    QCOMPARE(outLegs.size(), 2);
    ReportChoice choice;
    choice.direction = u"财务支出单"_s;
    choice.transfers = u"仅平调单据"_s;
    // The -40 rent record is an expense too, but 仅平调单据 keeps only the transfer out-legs.
    QCOMPARE(selected(BuildReportFilters(choice)), outLegs);
}

void ReportFiltersTest::exceptTransfersKeepsRecordsWithoutKind()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    const int plain = money(bank, 10, today, u"销售收入"_s);
    const int noKind = money(bank, 20, today, QString());
    // Setting the reason to Null directly makes a record with no kind; the Coalesce in the term
    // treats it as '' so Not Like keeps it, where a bare NULL Not Like would drop it.
    QSqlQuery(Database::connection())
        .exec(u"Update MoneyTable Set MoneyReason = Null Where MoneyIndex = %1"_s.arg(noKind));
    money(bank, -30, today, u"帐户平调"_s);
    money(bank, 30, today, u"帐簿平调"_s);
    ReportChoice choice;
    choice.transfers = u"除平调单据"_s;
    // Both 帐户平调 and 帐簿平调 contain 平调, so both are dropped.
    QCOMPARE(selected(BuildReportFilters(choice)), (QList<int>{plain, noKind}));
}

void ReportFiltersTest::dateRangeHoldsBothDays()
{
    const int bank = account(u"工行"_s, account::Bank);
    money(bank, 1, QDate(2026, 11, 30));
    const int first = money(bank, 2, QDate(2026, 12, 1));
    // An empty date makes money() use the given timestamp, a second before the exclusive upper
    // bound.
    const int lastWithTime = money(bank, 3, {}, u"销售收入"_s, {}, u"2026-12-31 23:59:59"_s);
    money(bank, 4, QDate(2027, 1, 1));
    ReportChoice choice;
    choice.byDates = true;
    choice.firstDay = QDate(2026, 12, 1);
    choice.lastDay = QDate(2026, 12, 31);
    const ReportFilters filters = BuildReportFilters(choice);
    // 2026-11-30 falls before the first day and 2027-01-01 hits the exclusive bound, so only the
    // records of both end days remain.
    QCOMPARE(selected(filters), (QList<int>{first, lastWithTime}));
    QCOMPARE(filters.startDate, QDate(2026, 12, 1));
}

// Both sides go through Lower, so zHaNg becomes %zhang% and matches Zhang San and MR ZHANG but not
// Li Si.
void ReportFiltersTest::containsIgnoresLatinCase()
{
    const int bank = account(u"工行"_s, account::Bank);
    const int zhang = money(bank, 1, today, u"销售收入"_s, u"Zhang San"_s);
    money(bank, 2, today, u"销售收入"_s, u"Li Si"_s);
    const int shouting = money(bank, 3, today, u"销售收入"_s, u"MR ZHANG"_s);
    ReportChoice choice;
    choice.customer = u"zHaNg"_s;
    QCOMPARE(selected(BuildReportFilters(choice)), (QList<int>{zhang, shouting}));
}

// Each row lists only the stored names it must find. Émile finds Émile Zola but not émile, ÉMILE
// still finds Émile Zola, and full-width ＡＢＣ matches as stored.
void ReportFiltersTest::containsFindsItsOwnLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("accented as stored") << u"Émile"_s << QStringList{u"Émile Zola"_s};
    QTest::newRow("Latin case of the rest") << u"ÉMILE"_s << QStringList{u"Émile Zola"_s};
    QTest::newRow("other accent case") << u"émile"_s << QStringList{u"émile"_s};
    QTest::newRow("full-width as stored") << u"ＡＢＣ"_s << QStringList{u"ＡＢＣ公司"_s};
    QTest::newRow("plain Latin") << u"o'brien"_s << QStringList{u"O'Brien"_s};
}

void ReportFiltersTest::containsFindsItsOwnLetters()
{
    // A customer name with a letter outside A-Z was not found by itself on a
    // server whose database folds such letters (the typed text went through
    // the server's Lower(), the stored name through the column's).
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // Held for the whole test function, so it lasts until every query here has run.
    const LetterRulesDatabase letters(*program);
    const int bank = account(u"工行"_s, account::Bank);
    // Maps each inserted key to its name so the selected keys can be compared as names.
    QMap<int, QString> users;
    for (const QString& user : {u"Émile Zola"_s, u"émile"_s, u"ＡＢＣ公司"_s, u"O'Brien"_s})
        users.insert(money(bank, 1, today, u"销售收入"_s, user), user);
    ReportChoice choice;
    choice.customer = typed;
    QStringList shown;
    for (const int key : selected(BuildReportFilters(choice)))
        shown << users.value(key);
    QCOMPARE(shown, found);
}

// Current A with A and B chosen selects the records of both chosen accounts. B is a cash account
// and A a bank one, so the account type plays no part; the record in C is left out.
void ReportFiltersTest::accountTermSelectsTheChosenAccounts()
{
    const int a = account(u"A"_s, account::Bank);
    const int b = account(u"B"_s, account::Cash);
    const int c = account(u"C"_s, account::Bank);
    const int inA = money(a, 1, today);
    const int inB = money(b, 2, today);
    money(c, 3, today);
    ReportChoice choice;
    choice.accounts = {u"A"_s, {u"A"_s, u"B"_s}};
    QCOMPARE(selected(BuildReportFilters(choice)), (QList<int>{inA, inB}));
}

QTEST_MAIN(ReportFiltersTest)
#include "ReportFiltersTest.moc"
