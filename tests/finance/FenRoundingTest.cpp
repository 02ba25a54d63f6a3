#include "Accounts.h"
#include "DailySummary.h"
#include "Database.h"
#include "MoneyAnalysis.h"
#include "MoneyJournal.h"
#include "MoneyRecount.h"
#include "MoneyTotals.h"
#include "MonthSummary.h"
#include "Rows.h"
#include "SqlDialect.h"
#include "TestProgram.h"

#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Every money figure counts each record in whole fen, half a fen away from
// zero, as the program rounds a typed amount (std::llround) and as a SQLite
// file's Round does. A server that rounded half a fen to the even fen would
// show a month total, a journal total and a balance a fen off the same
// records in a file, and off the journal's own footer, which adds in C++.
class FenRoundingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void amountToFen_data();
    void amountToFen();
    void everyFigureCountsTheSameFen_data();
    void everyFigureCountsTheSameFen();

private:
    void money(double sum, const QString& createTime);
    std::unique_ptr<TestProgram> program;
    const QString accountName = u"零钱柜"_s;
    int accountIndex = 0;
};

void FenRoundingTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    QString error;
    QCOMPARE(int(AddAccount({accountName, account::Cash, 0, {}}, &error)), int(SaveAccountOutcome::Saved));
    accountIndex = scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {accountName}).toInt();
    QVERIFY(accountIndex > 1);
}

void FenRoundingTest::cleanup()
{
    program.reset();
}

// The side a record does not use is left empty (NULL), as rows of older
// programs may have it: it counts as no money.
void FenRoundingTest::money(double sum, const QString& createTime)
{
    QString error;
    QVERIFY2(insertRow(Database::connection(), u"MoneyTable"_s,
                       {{u"MoneyKind"_s, sum >= 0 ? u"财务收入"_s : u"财务支出"_s},
                        {u"MoneyAccount"_s, accountIndex},
                        {u"MoneyCreateTime"_s, createTime},
                        {u"MoneyIn"_s, sum >= 0 ? QVariant(sum) : QVariant()},
                        {u"MoneyOut"_s, sum < 0 ? QVariant(-sum) : QVariant()},
                        {u"MoneySum"_s, sum},
                        {u"MoneyReason"_s, u"会员卡"_s}},
                       &error) > 0,
             qPrintable(error));
}

namespace {

void addAmounts()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("fen");
    // Half a fen exactly in binary: away from zero, never to the even fen.
    QTest::newRow("0.125") << 0.125 << qint64(13);
    QTest::newRow("-0.125") << -0.125 << qint64(-13);
    QTest::newRow("10.125") << 10.125 << qint64(1013);
    QTest::newRow("0.375") << 0.375 << qint64(38);
    QTest::newRow("0.005") << 0.005 << qint64(1);
    // Not exact in binary: the amount times 100 is a hair off the half
    // (100.49999999999999 for 1.005, exactly 267.5 for 2.675), and every
    // engine and the program round that same number the same way.
    QTest::newRow("0.285") << 0.285 << qint64(28);
    QTest::newRow("1.005") << 1.005 << qint64(100);
    QTest::newRow("2.675") << 2.675 << qint64(268);
    QTest::newRow("-2.675") << -2.675 << qint64(-268);
    QTest::newRow("1.115") << 1.115 << qint64(112);
}

} // namespace

void FenRoundingTest::amountToFen_data()
{
    addAmounts();
    QTest::newRow("NULL") << qQNaN() << qint64(0);
}

// The expression itself, on the engine under test, against the C++ rounding.
void FenRoundingTest::amountToFen()
{
    QFETCH(double, amount);
    QFETCH(qint64, fen);
    const bool null = std::isnan(amount);
    if (!null)
        QCOMPARE(qint64(std::llround(amount * 100)), fen);
    QSqlQuery query(Database::connection());
    QVERIFY(query.prepare(u"Select "_s +
                          Dialect::fenOf(Database::connection(), u"Cast(? As Double Precision)"_s)));
    // The expression names its amount twice on the server, once on SQLite.
    const int uses = int(query.lastQuery().count(u'?'));
    for (int i = 0; i < uses; ++i)
        query.addBindValue(null ? QVariant() : QVariant(amount));
    QVERIFY2(query.exec() && query.next(), qPrintable(query.lastQuery()));
    QCOMPARE(query.value(0).isNull(), null);
    if (!null)
        QCOMPARE(query.value(0).toLongLong(), fen);
}

void FenRoundingTest::everyFigureCountsTheSameFen_data()
{
    addAmounts();
}

// One record last month and one this month: whole months come from the
// running totals the triggers keep, the part of a month from the records.
void FenRoundingTest::everyFigureCountsTheSameFen()
{
    QFETCH(double, amount);
    QFETCH(qint64, fen);
    money(amount, u"2026-11-05 00:00:00"_s);
    money(amount, u"2026-12-05 00:00:00"_s);
    const qint64 inFen = fen > 0 ? fen : 0;
    const qint64 outFen = fen < 0 ? -fen : 0;
    const auto month = [&](const QString& key) {
        return QStringList{
            QString::number(accountIndex), key, u"1"_s, QString::number(inFen), QString::number(outFen),
            QString::number(fen)}
            .join(u'|');
    };
    QCOMPARE(storedMonthTotals(), QStringList({month(u"2026-11"_s), month(u"2026-12"_s)}));

    QString error;
    const std::optional<qint64> upToNov = AccountMoneyUpTo(accountIndex, {2026, 11, 30}, &error);
    QVERIFY2(upToNov, qPrintable(error));
    QCOMPARE(*upToNov, fen);
    const std::optional<qint64> partOfDec =
        AccountMoneyBetween(accountIndex, {2026, 12, 1}, {2026, 12, 10}, &error);
    QVERIFY2(partOfDec, qPrintable(error));
    QCOMPARE(*partOfDec, fen);
    const std::optional<double> balance = AccountBalance(accountIndex, {2026, 12, 10}, &error);
    QVERIFY2(balance, qPrintable(error));
    QCOMPARE(ToMicros(*balance), FenToMicros(2 * fen));

    // The report list's footer: the whole book from the running totals, a
    // filtered list from the records.
    const std::optional<MoneyListTotals> book = LoadReportTotals({}, {}, &error);
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(book->count, 2);
    QCOMPARE(book->inFen, 2 * inFen);
    QCOMPARE(book->outFen, 2 * outFen);
    QCOMPARE(book->sumFen, 2 * fen);
    const std::optional<MoneyListTotals> filtered =
        LoadReportTotals({}, SqlText(u" And (MoneyAccount = ?)"_s, {accountIndex}), &error);
    QVERIFY2(filtered, qPrintable(error));
    QCOMPARE(filtered->count, 2);
    QCOMPARE(filtered->inFen, 2 * inFen);
    QCOMPARE(filtered->outFen, 2 * outFen);
    QCOMPARE(filtered->sumFen, 2 * fen);

    const std::optional<JournalDay> day = LoadJournalDay({2026, 12, 5}, {}, u"5"_s, &error);
    QVERIFY2(day, qPrintable(error));
    QCOMPARE(day->incomeFen + day->expenseFen, fen);
    QCOMPARE(day->closingMicros - day->openingMicros, FenToMicros(fen));

    const std::optional<DailySummary> daily = LoadDailySummary(
        {}, {}, SqlText(u" And (AccountIndex = ?)"_s, {accountIndex}), {2026, 12, 1}, &error);
    QVERIFY2(daily, qPrintable(error));
    QCOMPARE(daily->openingMicros, FenToMicros(fen));
    // The day lines are the records the report filter passes, here both.
    QCOMPARE(daily->days.size(), 2);
    for (const DailyLine& line : daily->days) {
        QCOMPARE(line.incomeFen, inFen);
        QCOMPARE(line.expenseFen, outFen);
    }

    const auto lines = LoadMonthSummary({}, SqlText(u" And (AccountIndex = ?)"_s, {accountIndex}),
                                        {2026, 12, 1}, {2026, 12, 31}, &error);
    QVERIFY2(lines, qPrintable(error));
    QCOMPARE(lines->size(), 1);
    QCOMPARE(lines->at(0).openingMicros, FenToMicros(fen));
    QCOMPARE(lines->at(0).incomeFen, inFen);
    QCOMPARE(lines->at(0).expenseFen, outFen);

    const auto groups = LoadAnalysisGroups({AnalysisDimension::Account, {}, {}, u"综合统计收支"_s}, &error);
    QVERIFY2(groups, qPrintable(error));
    QCOMPARE(groups->size(), 1);
    QCOMPARE(groups->at(0), (AnalysisGroup{accountName, 2 * inFen, 2 * outFen, 2 * fen}));
}

QTEST_MAIN(FenRoundingTest)
#include "FenRoundingTest.moc"
