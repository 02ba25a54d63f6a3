/*
 * Tests RunTransfer, which moves an amount between two named accounts by writing an out leg and an
 * in leg to MoneyTable. Each test starts on a new database from init, creates accounts through
 * account(), seeds dated income rows through money(), and reads the written legs back as
 * slash-joined texts through legs(). The cases cover the refusal statuses and their window
 * messages, the over-balance status that a second call with a last argument of true gets past, the
 * undoing of the first leg when the second fails, and the attempt mark that lets a repeated
 * request find its earlier legs instead of moving the money twice.
 */
#include "Transfer.h"
#include "Accounts.h"
#include "Database.h"
#include "DateText.h"
#include "FailingWrites.h"
#include "RowTexts.h"
#include "Rows.h"
#include "TestProgram.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

using Status = TransferResult::Status;
// Status is used as a QTest data column and fetched with QFETCH, and both need it registered as a
// metatype.
Q_DECLARE_METATYPE(gw::TransferResult::Status)

// Transfers as a rule: the checks in the order the window reports them, the
// over-balance question, and both legs landing together or not at all.
class TransferTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cashToBankWritesBothLegs();
    void reasonTellsTheBooksApart_data();
    void reasonTellsTheBooksApart();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void overBalanceAsksFirst_data();
    void overBalanceAsksFirst();
    void failedSecondLegLeavesNoLoneFirstLeg();
    void pressingAgainMovesOnce();
    void unansweredCommitIsAnsweredByWhatLanded_data();
    void unansweredCommitIsAnsweredByWhatLanded();

private:
    // Aborts the whole run through qFatal when setup fails, since no case means anything without
    // its accounts.
    int account(const QString& name, int type, double base = 0);
    // Inserts a bare income row dated on the given day; it has no MoneyReason, so legs() never
    // returns it.
    void money(int account, double sum, const QDate& day);
    QStringList legs();
    std::unique_ptr<TestProgram> program;
    // Passed as the record time, while day is the transfer's own date, two days earlier, so the
    // test can tell the two columns apart.
    const QDate today{2026, 12, 11};
    const QDate day{2026, 12, 9};
};

void TransferTest::init()
{
    // A new program and database for every test function and data row, so the row counts start
    // from zero.
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void TransferTest::cleanup()
{
    program.reset();
}

int TransferTest::account(const QString& name, int type, double base)
{
    QString error;
    if (AddAccount({name, type, base, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    // AddAccount reports only an outcome, so the new index is looked up by the account's name.
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void TransferTest::money(int accountIndex, double sum, const QDate& on)
{
    QString error;
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, u"财务收入"_s},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyCreateTime"_s, toDbText(on)},
                   {u"MoneySum"_s, sum}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

// Every transfer leg as "kind/account/user/sum/reason".
QStringList TransferTest::legs()
{
    // The Like filter keeps only transfer legs, whose reasons both end in 平调, and leaves out
    // income seeded by money(). Ordering by index puts the out leg before the in leg.
    return rowTexts(u"Select MoneyKind, MoneyAccount, MoneyUser, MoneySum, MoneyReason "
                    u"From MoneyTable Where MoneyReason Like '%平调' Order By MoneyIndex"_s);
}

void TransferTest::cashToBankWritesBothLegs()
{
    // 现金 is never created here, yet the transfer saves while an unknown name gives SourceMissing,
    // so the new database already holds it. The expected out leg names it as account 2.
    const int bank = account(u"工行"_s, account::Bank);
    // The last argument, true, answers the over-balance question in advance (see
    // overBalanceAsksFirst), so the balance of 现金 cannot stop this transfer.
    const TransferResult result =
        RunTransfer({u"现金"_s, u"工行"_s, u"300.00"_s, day, u"存入银行"_s}, today, true);
    QCOMPARE(result.status, Status::Saved);
    // The out leg carries the negated sum and names the destination in MoneyUser; the in leg names
    // the source. Both legs carry the same reason.
    QCOMPARE(legs(), (QStringList{u"财务支出/2/调出->工行/-300.0/帐簿平调"_s,
                                  u"财务收入/%1/现金->调入/300.0/帐簿平调"_s.arg(bank)}));
    QSqlQuery query(Database::connection());
    QVERIFY(query.exec(u"Select * From MoneyTable Order By MoneyIndex"_s));
    // Both rows must carry today as the record time, the request's day as the create time and its
    // last field as the remark.
    while (query.next()) {
        QCOMPARE(query.value(u"MoneyRecordTime"_s).toString(), u"2026-12-11 00:00:00"_s);
        QCOMPARE(query.value(u"MoneyCreateTime"_s).toString(), u"2026-12-09 00:00:00"_s);
        QCOMPARE(query.value(u"MoneyRemark"_s).toString(), u"存入银行"_s);
        // No serial, no income or expense column, no link: the columns keep their defaults.
        QCOMPARE(query.value(u"MoneySerial"_s).toString(), QString());
        QCOMPARE(query.value(u"MoneyIn"_s).toDouble(), 0.0);
        QCOMPARE(query.value(u"MoneyOut"_s).toDouble(), 0.0);
        QCOMPARE(query.value(u"MoneyGetPay"_s).toInt(), 0);
    }
}

void TransferTest::reasonTellsTheBooksApart_data()
{
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<int>("destinationType");
    QTest::addColumn<QString>("reason");
    // Only a pair of different account types gets the 帐簿平调 reason; two accounts of the same type
    // get 帐户平调.
    QTest::newRow("bank to bank") << account::Bank << account::Bank << u"帐户平调"_s;
    QTest::newRow("cash to cash") << account::Cash << account::Cash << u"帐户平调"_s;
    QTest::newRow("bank to cash") << account::Bank << account::Cash << u"帐簿平调"_s;
}

void TransferTest::reasonTellsTheBooksApart()
{
    QFETCH(int, sourceType);
    QFETCH(int, destinationType);
    QFETCH(QString, reason);
    // A base of 1000 keeps the 10 within the balance, so a last argument of false still saves.
    const int from = account(u"甲"_s, sourceType, 1000);
    const int to = account(u"乙"_s, destinationType);
    QCOMPARE(RunTransfer({u"甲"_s, u"乙"_s, u"10"_s, day, {}}, today, false).status, Status::Saved);
    QCOMPARE(legs(), (QStringList{u"财务支出/%1/调出->乙/-10.0/%2"_s.arg(from).arg(reason),
                                  u"财务收入/%1/甲->调入/10.0/%2"_s.arg(to).arg(reason)}));
}

void TransferTest::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    // The checks run in this order: source, destination, same account, amount, then whether each
    // account exists. Unknown names are refused only after a valid amount, and a sign or a
    // thousands separator counts as not numeric.
    QTest::newRow("no source") << QString() << u"工行"_s << u"1"_s << Status::NoSource << u"请选择调出帐户"_s;
    QTest::newRow("no destination") << u"现金"_s << QString() << u"1"_s << Status::NoDestination
                                    << u"请选择调入帐户"_s;
    QTest::newRow("same account") << u"工行"_s << u"工行"_s << u"1"_s << Status::SameAccount
                                  << u"调出帐户和调入帐户不能相同"_s;
    QTest::newRow("same account in another case")
        << u"Bank"_s << u"BANK"_s << u"1"_s << Status::SameAccount << u"调出帐户和调入帐户不能相同"_s;
    // "x" would fail the amount check, so getting SameAccount shows the account comparison runs
    // first.
    QTest::newRow("same account before the amount")
        << u"工行"_s << u"工行"_s << u"x"_s << Status::SameAccount << u"调出帐户和调入帐户不能相同"_s;
    QTest::newRow("empty amount") << u"现金"_s << u"工行"_s << QString() << Status::AmountNotNumeric
                                  << u"金额格式有误，请重新输入"_s;
    QTest::newRow("negative") << u"现金"_s << u"工行"_s << u"-5"_s << Status::AmountNotNumeric
                              << u"金额格式有误，请重新输入"_s;
    QTest::newRow("thousands separator")
        << u"现金"_s << u"工行"_s << u"1,000"_s << Status::AmountNotNumeric << u"金额格式有误，请重新输入"_s;
    QTest::newRow("three decimals") << u"现金"_s << u"工行"_s << u"12.345"_s << Status::AmountTooPrecise
                                    << u"金额内容可能有误，请重新输入"_s;
    QTest::newRow("point alone") << u"现金"_s << u"工行"_s << u"."_s << Status::AmountNoNumber
                                 << u"“.”不是有效的金额"_s;
    QTest::newRow("two points") << u"现金"_s << u"工行"_s << u"1..2"_s << Status::AmountNoNumber
                                << u"“1..2”不是有效的金额"_s;
    QTest::newRow("too large") << u"现金"_s << u"工行"_s << u"10000000000"_s << Status::AmountNoNumber
                               << u"“10000000000”不是有效的金额"_s;
    QTest::newRow("unknown source") << u"招行"_s << u"工行"_s << u"1"_s << Status::SourceMissing
                                    << u"找不到调出帐户"_s;
    QTest::newRow("unknown destination")
        << u"现金"_s << u"招行"_s << u"1"_s << Status::DestinationMissing << u"找不到调入帐户"_s;
}

void TransferTest::refusalsWriteNothing()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, amount);
    QFETCH(Status, status);
    QFETCH(QString, message);
    // Bank lets the mixed-case row name one existing account two ways. Every row passes true, so
    // the over-balance question never decides the outcome, and a row count of zero shows each
    // refusal wrote nothing.
    account(u"工行"_s, account::Bank, 1000);
    account(u"Bank"_s, account::Bank, 1000);
    const TransferResult result = RunTransfer({source, destination, amount, day, {}}, today, true);
    QCOMPARE(result.status, status);
    QCOMPARE(TransferMessage(result), message);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

void TransferTest::overBalanceAsksFirst_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<QList<double>>("records");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("asks");
    // Opening 100 and records of 50 up to the day; the later 1000 does not count.
    QTest::newRow("exactly the balance") << 100.0 << QList<double>{20, 30} << u"150"_s << false;
    QTest::newRow("one fen above") << 100.0 << QList<double>{20, 30} << u"150.01"_s << true;
    QTest::newRow("one fen below") << 100.0 << QList<double>{20, 30} << u"149.99"_s << false;
    // 0.1 + 0.2 holds 0.3 exactly, not a hair more or less.
    QTest::newRow("0.1 + 0.2, all of it") << 0.0 << QList<double>{0.1, 0.2} << u"0.3"_s << false;
    QTest::newRow("0.1 + 0.2, a fen more") << 0.0 << QList<double>{0.1, 0.2} << u"0.31"_s << true;
    QTest::newRow("0.7 + 0.1, all of it") << 0.0 << QList<double>{0.7, 0.1} << u"0.8"_s << false;
    // "12." reads as 12, equal to the opening balance, so no question.
    QTest::newRow("trailing point") << 12.0 << QList<double>{} << u"12."_s << false;
    QTest::newRow("empty account") << 0.0 << QList<double>{} << u"0.01"_s << true;
}

void TransferTest::overBalanceAsksFirst()
{
    QFETCH(double, base);
    QFETCH(QList<double>, records);
    QFETCH(QString, amount);
    QFETCH(bool, asks);
    const int from = account(u"甲"_s, account::Bank, base);
    account(u"乙"_s, account::Bank);
    // Records dated the day before count toward the balance; the 1000 dated the day after must
    // not, or every row would stay under it.
    for (const double sum : records)
        money(from, sum, day.addDays(-1));
    money(from, 1000, day.addDays(1));
    const int before = countRows(u"Select * From MoneyTable"_s);
    const TransferRequest request{u"甲"_s, u"乙"_s, amount, day, {}};

    // Without a yes the over-balance row writes nothing; the same request with true then saves.
    QCOMPARE(RunTransfer(request, today, false).status, asks ? Status::OverBalance : Status::Saved);
    if (asks) {
        QCOMPARE(countRows(u"Select * From MoneyTable"_s), before);
        // The operator answered Yes.
        QCOMPARE(RunTransfer(request, today, true).status, Status::Saved);
    }
    // Both accounts are Bank, so both legs get the 帐户平调 reason, and they sum to zero: minus the
    // amount plus the amount.
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), before + 2);
    QCOMPARE(
        scalar(u"Select Sum(MoneySum) From MoneyTable Where MoneyReason = ?"_s, {u"帐户平调"_s}).toDouble(),
        0.0);
}

void TransferTest::failedSecondLegLeavesNoLoneFirstLeg()
{
    account(u"工行"_s, account::Bank, 1000);
    QString blocked;
    // Asks failWrites to refuse inserts into MoneyTable whose MoneySum is positive, with the text
    // "disk full". The negative out leg can go in, so a table left empty afterwards shows the out
    // leg was undone with the in leg.
    QVERIFY2(failWrites(u"NoIncome"_s, u"Insert"_s, u"MoneyTable"_s, u"New.MoneySum > 0"_s, u"disk full"_s, &blocked),
             qPrintable(blocked));
    const TransferResult result = RunTransfer({u"工行"_s, u"现金"_s, u"10"_s, day, {}}, today, false);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(u"disk full"_s), qPrintable(result.error));
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

// The same attempt run again (the window keeps its mark over a failed press)
// finds its legs and moves nothing more; another attempt is another transfer.
void TransferTest::pressingAgainMovesOnce()
{
    account(u"备用金"_s, account::Cash, 500);
    account(u"工行"_s, account::Bank);
    TransferRequest request{u"备用金"_s, u"工行"_s, u"300"_s, day, {}};
    // Both legs record this mark followed by /out or /in, and a second run with the same mark is
    // answered from those rows.
    request.attempt = NewAttemptMark();
    const TransferResult first = RunTransfer(request, today, false);
    QCOMPARE(first.status, Status::Saved);
    QVERIFY(!first.earlier);
    QCOMPARE(rowTexts(u"Select MoneySum, MoneyAttempt From MoneyTable Order By MoneyIndex"_s),
             (QStringList{u"-300.0/"_s + request.attempt + u"/out"_s, u"300.0/"_s + request.attempt + u"/in"_s}));
    // Found before the balance, which now holds only 200.
    const TransferResult again = RunTransfer(request, today, false);
    QCOMPARE(again.status, Status::Saved);
    QVERIFY(again.earlier);
    QCOMPARE(legs().size(), 2);
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = ?"_s, {u"转帐"_s}), 1);
    // A new mark is a new transfer: 200 is exactly what is left, so it saves without asking and
    // adds two legs.
    request.attempt = NewAttemptMark();
    request.amountText = u"200"_s;
    QCOMPARE(RunTransfer(request, today, false).status, Status::Saved);
    QCOMPARE(legs().size(), 4);
}

void TransferTest::unansweredCommitIsAnsweredByWhatLanded_data()
{
    QTest::addColumn<bool>("landed");
    // The server committed, and the line broke before its answer came.
    QTest::newRow("committed, answer lost") << true;
    // The line broke while the COMMIT was on its way: the server rolled back.
    QTest::newRow("broken before the commit") << false;
}

// A server restart during COMMIT reported a transfer as failed that had been
// made, and pressing again moved the amount twice.
void TransferTest::unansweredCommitIsAnsweredByWhatLanded()
{
    // Dropping a live session from a second connection is only possible on the server database.
    if (!onPostgres())
        QSKIP("a database file answers every commit");
    QFETCH(bool, landed);
    account(u"备用金"_s, account::Cash, 300);
    account(u"工行"_s, account::Bank);
    // A second connection, used to end the program's own session while a commit is under way.
    QSqlDatabase desk = program->connectSecondDesk(u"secondDesk"_s);
    QVERIFY(desk.isOpen());
    bool dropped = false;
    // With landed true the hook acts only at the Answered stage, after the server has committed;
    // with landed false it acts at every other stage, before the commit gets through. The dropped
    // flag makes the session end at most once.
    Transaction::setCommitHookForTests([&](Transaction::CommitStage stage) {
        const bool now = landed == (stage == Transaction::CommitStage::Answered);
        if (now && !dropped)
            dropped = dropProgramSession(desk).isValid();
        return now;
    });
    TransferRequest request{u"备用金"_s, u"工行"_s, u"300"_s, day, {}};
    request.attempt = NewAttemptMark();
    const TransferResult result = RunTransfer(request, today, false);
    // Cleared before the checks so that the repeat run further down commits normally.
    Transaction::setCommitHookForTests({});
    QVERIFY(dropped);
    // When the commit landed, the result is Saved with earlier set, found from the legs on the
    // server rather than from the lost answer; otherwise no legs exist and the error is filled in.
    QCOMPARE(legs().size(), landed ? 2 : 0);
    QCOMPARE(result.status, landed ? Status::Saved : Status::Failed);
    QCOMPARE(result.earlier, landed);
    if (!landed)
        QVERIFY(!result.error.isEmpty());
    // The operator presses again: one transfer either way, and the whole
    // balance moved once is not asked about as over it.
    const TransferResult again = RunTransfer(request, today, false);
    QCOMPARE(again.status, Status::Saved);
    QCOMPARE(again.earlier, landed);
    QCOMPARE(legs().size(), 2);
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = ?"_s, {u"转帐"_s}), 1);
}

// The transfer code needs no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TransferTest)
#include "TransferTest.moc"
