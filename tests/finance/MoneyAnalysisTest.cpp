/*
 * Tests the money analysis functions against records written straight into MoneyTable.
 * LoadAnalysisGroups groups the records by one dimension under a book filter, a report filter and
 * a kind. AnalysisPoints picks the groups the chart shows, TotalsOf and AnalysisPrintData build
 * the footer and the printout, and FenText formats fen. init gives every test an empty database.
 * The helpers account and money add rows and abort with qFatal on any failure, and groups unwraps
 * the loaded list the same way. Amounts go in as yuan doubles and come back as integer fen, so
 * 45.5 yuan becomes 4550.
 */
#include "MoneyAnalysis.h"
#include "Accounts.h"
#include "Database.h"
#include "DateText.h"
#include "Rows.h"
#include "TestProgram.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Registers ChartPoint with the meta-type system so that QList<ChartPoint> can serve as a QTest
// data column.
Q_DECLARE_METATYPE(gw::ChartPoint)

// Which groups the money analysis finds, which of them it charts, and what
// the grid and the printout receive.
class MoneyAnalysisTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void twentyLargestBySizeUnderEachKind_data();
    void twentyLargestBySizeUnderEachKind();
    void zeroNetGroupIsListedButNotCharted();
    void eachDimensionGroupsByItsColumn_data();
    void eachDimensionGroupsByItsColumn();
    void bookAndReportFilterSelectTheRecords();
    void amountsAddUpInFen();
    void groupsWithoutANameComeFirstAmongEqualSums();
    void brokenFilterIsAnError();
    void printDataCarriesRowsAndTotals();
    void fenTexts_data();
    void fenTexts();

private:
    static int account(const QString& name, int type);
    // One record for money. The four trailing fields have defaults, so most tests give only
    // account, signed sum and customer, and records that share the defaults fall into one group
    // under the other dimensions.
    struct Money {
        int account;
        double sum;
        QString user;
        QString man = u"李四"_s;
        QString reason = u"门票"_s;
        QString type = u"现金"_s;
        QString token = u"收据"_s;
    };
    static void money(const Money& record);
    static QList<AnalysisGroup> groups(const AnalysisQuery& query);
    static QStringList labels(const QList<ChartPoint>& points);

    std::unique_ptr<TestProgram> program;
    // Book filter binding AccountType to 1. Passed as the book part of a query, it keeps the cash
    // account out in bookAndReportFilterSelectTheRecords.
    SqlText bankBook{u" And (AccountType = ?)"_s, {1}};
};

void MoneyAnalysisTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void MoneyAnalysisTest::cleanup()
{
    program.reset();
}

int MoneyAnalysisTest::account(const QString& name, int type)
{
    QString error;
    if (AddAccount({name, type, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    // Returns the new AccountIndex looked up by name, so account names must be unique within a
    // test.
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void MoneyAnalysisTest::money(const Money& record)
{
    // The sign picks the kind. A sum of zero or more is an income with MoneyIn = sum; a negative
    // sum is an expense with MoneyOut = -sum. For example, -45.5 stores MoneyOut 45.5 and MoneySum
    // -45.5.
    const bool income = record.sum >= 0;
    QString error;
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, income ? u"财务收入"_s : u"财务支出"_s},
                   {u"MoneyAccount"_s, record.account},
                   {u"MoneyCreateTime"_s, toDbText(QDate(2026, 12, 11))},
                   {u"MoneyUser"_s, record.user},
                   {u"MoneyIn"_s, income ? record.sum : 0.0},
                   {u"MoneyOut"_s, income ? 0.0 : -record.sum},
                   {u"MoneySum"_s, record.sum},
                   {u"MoneyMan"_s, record.man},
                   {u"MoneyReason"_s, record.reason},
                   {u"MoneyType"_s, record.type},
                   {u"MoneyToken"_s, record.token}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

QList<AnalysisGroup> MoneyAnalysisTest::groups(const AnalysisQuery& query)
{
    QString error;
    const std::optional<QList<AnalysisGroup>> loaded = LoadAnalysisGroups(query, &error);
    // qFatal is used because this helper returns a list, and the test macros' bare return would
    // not compile here.
    if (!loaded)
        qFatal("groups: %s", qPrintable(error));
    return *loaded;
}

QStringList MoneyAnalysisTest::labels(const QList<ChartPoint>& points)
{
    QStringList texts;
    for (const ChartPoint& point : points)
        texts << point.label;
    return texts;
}

void MoneyAnalysisTest::twentyLargestBySizeUnderEachKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<ChartPoint>>("points");
    QTest::addColumn<int>("listed");
    // Customer 收k paid k yuan, customer 付k was paid k + 0.5 yuan (k = 1..25):
    // by size the expenses and the incomes alternate from the top.
    QList<ChartPoint> both;
    QList<ChartPoint> incomes;
    QList<ChartPoint> expenses;
    // k runs from 25 down to 6, giving twenty incomes 25 to 6 and twenty expenses -25.5 to -6.5,
    // largest first.
    for (int k = 25; k >= 6; --k) {
        incomes.append({u"收%1"_s.arg(k), double(k)});
        expenses.append({u"付%1"_s.arg(k), -(k + 0.5)});
    }
    // Pairs 付k before 收k from k = 25 down to 16, so by size the values run 25.5, 25, 24.5, 24 and
    // so on, stopping at twenty points.
    for (int k = 25; both.size() < 20; --k) {
        both.append({u"付%1"_s.arg(k), -(k + 0.5)});
        both.append({u"收%1"_s.arg(k), double(k)});
    }
    // 平 earned and paid 30 and nets 0: it is listed under every kind but
    // charted only under a single kind, where it is the largest group.
    QTest::newRow("综合统计收支") << u"综合统计收支"_s << both << 51;
    // Under a single kind, 平's 30 outranks 收25 or 付25.5, so it goes first. The smallest charted
    // group, 收6 or 付6, drops off to keep twenty, and the list holds 25 + 1 = 26 groups.
    incomes.prepend({u"平"_s, 30});
    incomes.removeLast();
    expenses.prepend({u"平"_s, -30});
    expenses.removeLast();
    QTest::newRow("仅统计收入") << u"仅统计收入"_s << incomes << 26;
    // Not the twenty smallest expenses, as the largest signed nets would be.
    QTest::newRow("仅统计支出") << u"仅统计支出"_s << expenses << 26;
}

void MoneyAnalysisTest::twentyLargestBySizeUnderEachKind()
{
    QFETCH(QString, kind);
    QFETCH(QList<ChartPoint>, points);
    QFETCH(int, listed);
    const int bank = account(u"工行"_s, account::Bank);
    for (int k = 1; k <= 25; ++k) {
        money({bank, double(k), u"收%1"_s.arg(k)});
        money({bank, -(k + 0.5), u"付%1"_s.arg(k)});
    }
    money({bank, 30, u"平"_s});
    money({bank, -30, u"平"_s});

    // The kind text is the query's last member. The combined kind lists all 51 customers.
    const QList<AnalysisGroup> found = groups({AnalysisDimension::Customer, bankBook, {}, kind});
    QCOMPARE(found.size(), listed);
    // The grid keeps the largest net first.
    for (qsizetype i = 1; i < found.size(); ++i)
        QVERIFY2(found[i - 1].sumFen >= found[i].sumFen, qPrintable(found[i].name));
    QCOMPARE(AnalysisPoints(found), points);
}

void MoneyAnalysisTest::zeroNetGroupIsListedButNotCharted()
{
    const int bank = account(u"工行"_s, account::Bank);
    money({bank, 80, u"张三"_s});
    money({bank, 45.5, u"王五"_s});
    money({bank, -45.5, u"王五"_s});
    money({bank, -20, u"赵六"_s});
    const QList<AnalysisGroup> found = groups({AnalysisDimension::Customer, bankBook, {}, u"综合统计收支"_s});
    // Groups read {name, inFen, outFen, sumFen}. 王五's 45.5 in and 45.5 out give 4550, 4550 and a
    // net of 0.
    QCOMPARE(found,
             (QList<AnalysisGroup>{
                 {u"张三"_s, 8000, 0, 8000}, {u"王五"_s, 4550, 4550, 0}, {u"赵六"_s, 0, 2000, -2000}}));
    // 王五 nets zero, so the chart drops it while the grid keeps it.
    QCOMPARE(AnalysisPoints(found), (QList<ChartPoint>{{u"张三"_s, 80}, {u"赵六"_s, -20}}));
    // Totals add each column over all three groups: in 8000 + 4550 = 12550, out 4550 + 2000 =
    // 6550, net 8000 - 2000 = 6000.
    const AnalysisTotals totals = TotalsOf(found);
    QCOMPARE(totals.count, 3);
    QCOMPARE(totals.inFen, 12550);
    QCOMPARE(totals.outFen, 6550);
    QCOMPARE(totals.sumFen, 6000);
    QCOMPARE(GroupCountText(totals.count), u"共 3 条记录"_s);
}

void MoneyAnalysisTest::eachDimensionGroupsByItsColumn_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("names");
    // Each row pairs a choice text with the icon and the failure message DimensionInfo must
    // return, and with the two group names expected for that dimension's column.
    QTest::newRow("account") << u"按帐户分析"_s << u"Res/YellowTower.ico"_s << u"帐户获取失败"_s
                             << QStringList{u"工行"_s, u"农行"_s};
    QTest::newRow("customer") << u"按客户分析"_s << u"Res/Customer.ico"_s << u"客户获取失败"_s
                              << QStringList{u"甲"_s, u"乙"_s};
    QTest::newRow("salesman") << u"按业务员分析"_s << u"Res/Man.ico"_s << u"业务员获取失败"_s
                              << QStringList{u"李四"_s, u"周七"_s};
    QTest::newRow("reason") << u"按收支种类分析"_s << u"Res/Reason.ico"_s << u"收支种类获取失败"_s
                            << QStringList{u"门票"_s, u"维修"_s};
    QTest::newRow("type") << u"按款项类别分析"_s << u"Res/Type.ico"_s << u"款项类别获取失败"_s
                          << QStringList{u"现金"_s, u"转帐"_s};
    QTest::newRow("token") << u"按款项凭证分析"_s << u"Res/Token.ico"_s << u"款项凭证获取失败"_s
                           << QStringList{u"收据"_s, u"发票"_s};
}

void MoneyAnalysisTest::eachDimensionGroupsByItsColumn()
{
    QFETCH(QString, choice);
    QFETCH(QString, icon);
    QFETCH(QString, failure);
    QFETCH(QStringList, names);
    const int first = account(u"工行"_s, account::Bank);
    const int second = account(u"农行"_s, account::Bank);
    // Every column of the second record differs from the first.
    money({first, 50, u"甲"_s});
    money({first, 25, u"甲"_s});
    money({second, -10, u"乙"_s, u"周七"_s, u"维修"_s, u"转帐"_s, u"发票"_s});

    // The choice must be one of the listed texts and must map through AnalysisDimensionFromText
    // back to a DimensionInfo with the same choice.
    QCOMPARE(AnalysisDimensionChoices().indexOf(choice) >= 0, true);
    const AnalysisDimension dimension = AnalysisDimensionFromText(choice);
    QCOMPARE(DimensionInfo(dimension).choice, choice);
    QCOMPARE(DimensionInfo(dimension).icon, icon);
    QCOMPARE(DimensionInfo(dimension).failure, failure);
    const QList<AnalysisGroup> found = groups({dimension, bankBook, {}, u"综合统计收支"_s});
    QCOMPARE(found, (QList<AnalysisGroup>{{names[0], 7500, 0, 7500}, {names[1], 0, 1000, -1000}}));
}

void MoneyAnalysisTest::bookAndReportFilterSelectTheRecords()
{
    const int bank = account(u"工行"_s, account::Bank);
    const int other = account(u"农行"_s, account::Bank);
    const int cash = account(u"备用金"_s, account::Cash);
    // All three records belong to 甲 but sit in three accounts, so grouping by account shows which
    // ones each filter lets through.
    money({bank, 100, u"甲"_s});
    money({other, 60, u"甲"_s});
    money({cash, 40, u"甲"_s});
    // 100 comes before 60. 备用金 is absent because bankBook leaves out the cash account.
    QCOMPARE(labels(AnalysisPoints(groups({AnalysisDimension::Account, bankBook, {}, {}}))),
             (QStringList{u"工行"_s, u"农行"_s}));
    // A custom report on one account analysed by account: a single slice.
    const SqlText oneAccount(u" And (AccountName = ?)"_s, {u"农行"_s});
    QCOMPARE(AnalysisPoints(groups({AnalysisDimension::Account, bankBook, oneAccount, {}})),
             (QList<ChartPoint>{{u"农行"_s, 60}}));
    // A value that looks like SQL is a value, not a condition.
    const SqlText quoted(u" And (MoneyUser = ?)"_s, {u"甲' Or '1' = '1"_s});
    // The bound text matches no MoneyUser, so the result is empty rather than every record.
    QVERIFY(groups({AnalysisDimension::Customer, bankBook, quoted, {}}).isEmpty());
    // Every record of the book with no report made.
    QCOMPARE(groups({AnalysisDimension::Customer, {}, {}, {}}),
             (QList<AnalysisGroup>{{u"甲"_s, 20000, 0, 20000}}));
}

void MoneyAnalysisTest::amountsAddUpInFen()
{
    // 0.1 + 0.2 in floating point is not 0.3; the groups are summed in fen.
    const int bank = account(u"工行"_s, account::Bank);
    money({bank, 0.1, u"甲"_s});
    money({bank, 0.2, u"甲"_s});
    money({bank, -0.3, u"甲"_s});
    const QList<AnalysisGroup> found = groups({AnalysisDimension::Customer, bankBook, {}, {}});
    // In and out each total 30 fen, and the net is exactly 0.
    QCOMPARE(found, (QList<AnalysisGroup>{{u"甲"_s, 30, 30, 0}}));
    // A zero net keeps the group out of the chart.
    QVERIFY(AnalysisPoints(found).isEmpty());
}

void MoneyAnalysisTest::groupsWithoutANameComeFirstAmongEqualSums()
{
    // A file filled outside the program may hold records without a category
    // (NULL). Among groups of equal sums their group came first on SQLite and
    // last on PostgreSQL.
    const int bank = account(u"工行"_s, account::Bank);
    // Three categories net zero: 转帐 at ±20, 未定 (nulled below) at ±50 and empty text at ±30. 现金,
    // the default, takes 100 and heads the list.
    money({bank, 20, u"甲"_s, u"李四"_s, u"门票"_s, u"转帐"_s});
    money({bank, -20, u"甲"_s, u"李四"_s, u"门票"_s, u"转帐"_s});
    money({bank, 50, u"甲"_s, u"李四"_s, u"门票"_s, u"未定"_s});
    money({bank, -50, u"甲"_s, u"李四"_s, u"门票"_s, u"未定"_s});
    money({bank, 30, u"甲"_s, u"李四"_s, u"门票"_s, u""_s});
    money({bank, -30, u"甲"_s, u"李四"_s, u"门票"_s, u""_s});
    money({bank, 100, u"甲"_s});
    // Sets 未定's two rows to NULL with plain SQL. The count check confirms that both rows changed.
    QSqlQuery(Database::connection())
        .exec(u"Update MoneyTable Set MoneyType = Null Where MoneyType = '未定'"_s);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyType Is Null"_s), 2);
    // NULL and empty text stay separate groups, 5000 and 3000 fen, although both names compare
    // equal to QString(). Among the zero nets the NULL group comes first, then the empty text,
    // then 转帐.
    QCOMPARE(groups({AnalysisDimension::Type, bankBook, {}, {}}),
             (QList<AnalysisGroup>{{u"现金"_s, 10000, 0, 10000},
                                   {QString(), 5000, 5000, 0},
                                   {QString(), 3000, 3000, 0},
                                   {u"转帐"_s, 2000, 2000, 0}}));
}

void MoneyAnalysisTest::brokenFilterIsAnError()
{
    QString error;
    // An unknown column makes the query fail. The result is an empty optional with error filled
    // in, and no qFatal runs because groups is not used.
    QVERIFY(!LoadAnalysisGroups(
        {AnalysisDimension::Token, {}, SqlText(u" And (NoSuchColumn = ?)"_s, {1}), {}}, &error));
    QVERIFY(!error.isEmpty());
}

void MoneyAnalysisTest::printDataCarriesRowsAndTotals()
{
    // No database is involved: the printout comes only from the groups passed in.
    const QList<AnalysisGroup> found{{u"张三"_s, 8000, 0, 8000}, {u"赵六"_s, 0, 2050, -2050}};
    const QDateTime printed(QDate(2026, 12, 11), QTime(9, 30));
    const ReportData data = AnalysisPrintData(found, u"按客户分析"_s, u"综合统计收支"_s, printed);
    // The rows go in the list named Cake, one per group, in the given order.
    const QList<QVariantMap> rows = data.lists.value(u"Cake"_s);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].value(u"DataFieldName"_s).toString(), u"赵六"_s);
    // Fen become yuan, so 2050 fen reads as 20.5 out and -20.5 net.
    QCOMPARE(rows[1].value(u"MoneyOut"_s).toDouble(), 20.5);
    QCOMPARE(rows[1].value(u"MoneySum"_s).toDouble(), -20.5);
    QCOMPARE(data.variables.value(u"Dimension"_s).toString(), u"按客户分析"_s);
    QCOMPARE(data.variables.value(u"Kind"_s).toString(), u"综合统计收支"_s);
    QCOMPARE(data.variables.value(u"Count"_s).toInt(), 2);
    QCOMPARE(data.variables.value(u"InSum"_s).toDouble(), 80.0);
    QCOMPARE(data.variables.value(u"OutSum"_s).toDouble(), 20.5);
    // NetSum is 80 - 20.5 = 59.5, with totals taken over both rows.
    QCOMPARE(data.variables.value(u"NetSum"_s).toDouble(), 59.5);
    QCOMPARE(data.variables.value(u"PrintTime"_s).toDateTime(), printed);
}

void MoneyAnalysisTest::fenTexts_data()
{
    QTest::addColumn<qint64>("fen");
    QTest::addColumn<QString>("text");
    // Always two decimals. -5 fen keeps its minus although the yuan part is 0, and 123456789012
    // checks a value beyond the 32-bit range.
    QTest::newRow("zero") << qint64(0) << u"0.00"_s;
    QTest::newRow("cents") << qint64(5) << u"0.05"_s;
    QTest::newRow("negative cents") << qint64(-5) << u"-0.05"_s;
    QTest::newRow("large") << qint64(123456789012) << u"1234567890.12"_s;
    QTest::newRow("negative") << qint64(-2050) << u"-20.50"_s;
}

void MoneyAnalysisTest::fenTexts()
{
    QFETCH(qint64, fen);
    QFETCH(QString, text);
    QCOMPARE(FenText(fen), text);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MoneyAnalysisTest)
#include "MoneyAnalysisTest.moc"
