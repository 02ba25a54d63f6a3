/*
 * Exercises the money record functions directly against a fresh database for each test: entry
 * checks and their order, how the kind sets the signs, edits, deletes, receivable paid amounts,
 * serial proposals, voucher data and repeated presses. init builds a TestProgram with a new
 * database, scripted messages and a fake clock fixed at 2026-12-11 09:30, then adds the bank
 * account 工行 and keeps its index in bank; cleanup destroys them in reverse order. Most tests start
 * from input(), which gives a complete valid record, change one or two fields and call
 * AddMoneyRecord, EditMoneyRecord or DeleteMoneyRecord. They then read MoneyTable, GetPay or
 * AuditLog back through scalar and countRows. changeRows stands in for a second desk writing
 * between a load and an edit.
 */
#include "MoneyRecords.h"
#include "Accounts.h"
#include "Amounts.h"
#include "Database.h"
#include "DateText.h"
#include "PdfRenderer.h"
#include "Query.h"
#include "ReportTemplate.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Serials.h"
#include "Settings.h"
#include "StoredMatch.h"
#include "TestProgram.h"
#include "Transaction.h"
#include "Transfer.h"
#include "Voucher.h"

#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// What another desk writes: the number of rows changed.
int changeRows(const QString& sql, const QVariantList& values = {})
{
    // The write goes through the program's own connection outside any record call. qFatal aborts
    // the whole run on a SQL error instead of failing one test.
    QSqlQuery query(Database::connection());
    QString error;
    if (!runQuery(query, SqlText(sql, values), &error))
        qFatal("changeRows: %s: %s", qPrintable(sql), qPrintable(error));
    // Callers compare this count with 1 to prove the single record was really changed.
    return query.numRowsAffected();
}

} // namespace

// The money record rules without a window: the entry checks in their order,
// the signs of each kind, edits, deletes, the paid amounts of receivables,
// the serial proposal and the voucher.
class MoneyRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void amountChecks_data();
    void amountChecks();
    void checksRunInTheirOrder_data();
    void checksRunInTheirOrder();
    void kindGivesTheSigns_data();
    void kindGivesTheSigns();
    void editingAnExpenseKeepsItsSigns();
    void editOfAGoneRecordWritesNothing();
    void recordWithoutReasonOrKindIsEdited_data();
    void recordWithoutReasonOrKindIsEdited();
    void recordWithoutReasonChangedMeanwhileIsRefused();
    void storedMatchIsNullSafe_data();
    void storedMatchIsNullSafe();
    void transferLegsAreNotEdited();
    void receivablePaidFollowsItsRecords();
    void serialsInBothModes_data();
    void serialsInBothModes();
    void voucherFenDigits_data();
    void voucherFenDigits();
    void voucherPdfHoldsTheRecord();
    void voucherWritesTheLargestAmountInFull();
    void pressingAgainAddsOnce();
    void unansweredCommitIsAnsweredByWhatLanded_data();
    void unansweredCommitIsAnsweredByWhatLanded();

private:
    // Returns a record that passes every entry check, with only the amount text left to the
    // caller.
    MoneyRecordInput input(const QString& amount) const;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    // Index of 工行, looked up in init. kindGivesTheSigns compares MoneyAccount with it.
    int bank = 0;
    // Passed as the entry day to every add. The fake clock starts on the same date.
    const QDate today{2026, 12, 11};
};

void MoneyRecordsTest::init()
{
    // The database has to exist before AddAccount below can write the account.
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(9, 30)));
    QString error;
    // Without this account no test can save a record, so the run stops instead of failing each
    // test separately.
    if (AddAccount({u"工行"_s, account::Bank, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account: %s", qPrintable(error));
    std::optional<AccountRecord> found;
    QVERIFY(FindAccount(u"工行"_s, &found, &error) && found);
    bank = found->index;
}

void MoneyRecordsTest::cleanup()
{
    // Reset in reverse order of creation, so the clock and messages go before the program and its
    // database.
    clock.reset();
    messages.reset();
    program.reset();
}

// The fields follow kindGivesTheSigns' columns: serial, account, user, voucher day 2026-12-09,
// reason, amount, category, token, man and remark.
MoneyRecordInput MoneyRecordsTest::input(const QString& amount) const
{
    return {u"SR26120901"_s, u"工行"_s, u"张三"_s, QDate(2026, 12, 9), u"会员卡"_s,
            amount,          u"现金"_s, u"收据"_s, u"李四"_s,          u"年卡"_s};
}

void MoneyRecordsTest::amountChecks_data()
{
    QTest::addColumn<QString>("amount");
    // An empty message means the amount was accepted. In that case stored is the MoneySum
    // expected; rejected rows leave it unused.
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<double>("stored");
    // tooPrecise is the message for more than two decimal places. notNumeric covers a sign, a
    // thousands comma or an empty text.
    const QString tooPrecise = u"金额内容可能有误，请重新输入"_s;
    const QString notNumeric = u"金额格式有误，请重新输入"_s;
    // 12.345 passes the form but has three decimals, so it is refused before any conversion.
    QTest::newRow("three places") << u"12.345"_s << tooPrecise << 0.0;
    QTest::newRow("two places") << u"12.34"_s << QString() << 12.34;
    QTest::newRow("one place") << u"12.3"_s << QString() << 12.3;
    // A trailing point with no decimals still counts as 12.
    QTest::newRow("trailing point") << u"12."_s << QString() << 12.0;
    QTest::newRow("whole") << u"12"_s << QString() << 12.0;
    QTest::newRow("minus") << u"-5"_s << notNumeric << 0.0;
    QTest::newRow("comma") << u"1,000"_s << notNumeric << 0.0;
    QTest::newRow("empty") << QString() << notNumeric << 0.0;
    // Numeric-looking texts that are no number stop with the conversion's text.
    QTest::newRow("point alone") << u"."_s << u"“.”不是有效的金额"_s << 0.0;
    QTest::newRow("two points") << u"1..2"_s << u"“1..2”不是有效的金额"_s << 0.0;
    // Beyond what a balance can count exactly.
    QTest::newRow("largest counted") << u"9999999999.99"_s << QString() << 9999999999.99;
    QTest::newRow("too large") << u"10000000000"_s << u"“10000000000”不是有效的金额"_s << 0.0;
    QTest::newRow("far too large") << u"99999999999999999999"_s << u"“99999999999999999999”不是有效的金额"_s
                                   << 0.0;
    // A 300-digit amount is quoted only up to its first 40 characters in the message.
    QTest::newRow("too large, quoted cut to 40 characters")
        << QString(300, u'9') << u"“"_s + QString(40, u'9') + u"”不是有效的金额"_s << 0.0;
}

void MoneyRecordsTest::amountChecks()
{
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(double, stored);
    // A receivable index of 0 links the record to no GetPay row.
    const MoneyRecordResult result = AddMoneyRecord(input(amount), QString::fromUtf16(IncomeKind), 0, today);
    QCOMPARE(MoneyRecordMessage(result), message);
    if (message.isEmpty()) {
        QCOMPARE(int(result.status), int(MoneyRecordResult::Status::Saved));
        QCOMPARE(scalar(u"Select MoneySum From MoneyTable Where MoneyIndex = ?"_s, {result.index}).toDouble(),
                 stored);
    } else {
        // Every rejected amount must leave MoneyTable empty, so no check writes before it refuses.
        QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    }
}

void MoneyRecordsTest::checksRunInTheirOrder_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("message");
    // The amount "x" would fail the format check, so an empty account must be reported before the
    // amount is looked at.
    QTest::newRow("nothing chosen") << QString() << QString() << u"x"_s << QString() << QString()
                                    << u"请选择一个帐户"_s;
    QTest::newRow("no kind") << u"工行"_s << QString() << u"x"_s << QString() << QString()
                             << u"请选择帐款项目"_s;
    // The amount format is checked before the category: with both wrong, the amount message wins.
    QTest::newRow("bad amount before category")
        << u"工行"_s << u"会员卡"_s << u"x"_s << QString() << QString() << u"金额格式有误，请重新输入"_s;
    QTest::newRow("no category") << u"工行"_s << u"会员卡"_s << u"5"_s << QString() << QString()
                                 << u"请选择帐款类别"_s;
    QTest::newRow("no voucher type") << u"工行"_s << u"会员卡"_s << u"5"_s << u"现金"_s << QString()
                                     << u"请选择帐款凭证"_s;
    // "." passes the format check but fails conversion, yet the missing account is reported. So
    // the account's existence is checked after the token and before the amount is converted.
    QTest::newRow("account gone") << u"农行"_s << u"会员卡"_s << u"."_s << u"现金"_s << u"收据"_s
                                  << u"找不到所需要的帐户"_s;
}

void MoneyRecordsTest::checksRunInTheirOrder()
{
    QFETCH(QString, account);
    QFETCH(QString, reason);
    QFETCH(QString, amount);
    QFETCH(QString, category);
    QFETCH(QString, token);
    QFETCH(QString, message);
    MoneyRecordInput entered = input(amount);
    entered.account = account;
    entered.reason = reason;
    entered.category = category;
    entered.token = token;
    // Every row is added as an expense, which does not change the order of the checks.
    QCOMPARE(MoneyRecordMessage(AddMoneyRecord(entered, QString::fromUtf16(ExpenseKind), 0, today)), message);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

void MoneyRecordsTest::kindGivesTheSigns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::addColumn<double>("sum");
    // Income puts the amount in MoneyIn with a positive MoneySum. Expense puts it in MoneyOut with
    // MoneySum negated, for example 100 becomes -100.
    QTest::newRow("income") << u"财务收入"_s << 100.0 << 0.0 << 100.0;
    QTest::newRow("expense") << u"财务支出"_s << 0.0 << 100.0 << -100.0;
}

void MoneyRecordsTest::kindGivesTheSigns()
{
    QFETCH(QString, kind);
    QFETCH(double, in);
    QFETCH(double, out);
    QFETCH(double, sum);
    // The kind comes from the row as plain text, not from the IncomeKind or ExpenseKind constants.
    const MoneyRecordResult result = AddMoneyRecord(input(u"100"_s), kind, 0, today);
    QCOMPARE(int(result.status), int(MoneyRecordResult::Status::Saved));
    QSqlQuery row(Database::connection());
    // The column order in this select fixes the value indexes compared below.
    QVERIFY(
        row.exec(u"Select MoneyKind, MoneyIn, MoneyOut, MoneySum, MoneyAccount, MoneyRecordTime, "
                 u"MoneyCreateTime, MoneyGetPay, MoneySerial, MoneyUser, MoneyReason, MoneyType, MoneyToken, "
                 u"MoneyMan, MoneyRemark, MoneyPower From MoneyTable"_s));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), kind);
    QCOMPARE(row.value(1).toDouble(), in);
    QCOMPARE(row.value(2).toDouble(), out);
    QCOMPARE(row.value(3).toDouble(), sum);
    QCOMPARE(row.value(4).toInt(), bank);
    // MoneyRecordTime holds the entry day passed in, not the day typed into the input.
    QCOMPARE(row.value(5).toString(), toDbText(QDate(2026, 12, 11))); // the day it was entered
    QCOMPARE(row.value(6).toString(), toDbText(QDate(2026, 12, 9)));  // the voucher's day
    // MoneyGetPay is 0 because no receivable was linked.
    QCOMPARE(row.value(7).toInt(), 0);
    const QStringList texts{row.value(8).toString(),  row.value(9).toString(),  row.value(10).toString(),
                            row.value(11).toString(), row.value(12).toString(), row.value(13).toString(),
                            row.value(14).toString(), row.value(15).toString()};
    // MoneyPower is stored empty, since the input does not carry it.
    QCOMPARE(texts, (QStringList{u"SR26120901"_s, u"张三"_s, u"会员卡"_s, u"现金"_s, u"收据"_s, u"李四"_s,
                                 u"年卡"_s, QString()}));
}

void MoneyRecordsTest::editingAnExpenseKeepsItsSigns()
{
    const int index = AddMoneyRecord(input(u"100"_s), QString::fromUtf16(ExpenseKind), 0, today).index;
    std::optional<MoneyRecordView> view;
    QString error;
    QVERIFY(LoadMoneyRecord(index, &view, &error));
    QVERIFY(view);
    // The view shows the amount without its sign, even though MoneySum holds -100.
    QCOMPARE(view->amountText, u"100"_s); // shown unsigned
    QCOMPARE(view->kind, u"财务支出"_s);
    MoneyRecordInput changed = view->input;
    changed.amountText = u"80.5"_s;
    changed.remark = u"退卡"_s;
    changed.day = QDate(2026, 12, 10);
    // The edit carries only the unsigned 80.5. The stored expense kind puts it in MoneyOut, giving
    // a sum of -80.5.
    const MoneyRecordResult result = EditMoneyRecord(index, changed);
    QCOMPARE(int(result.status), int(MoneyRecordResult::Status::Saved));
    // The table holds this one record, so the unconditioned selects read it.
    QCOMPARE(scalar(u"Select MoneyIn From MoneyTable"_s).toDouble(), 0.0);
    QCOMPARE(scalar(u"Select MoneyOut From MoneyTable"_s).toDouble(), 80.5);
    QCOMPARE(scalar(u"Select MoneySum From MoneyTable"_s).toDouble(), -80.5);
    QCOMPARE(scalar(u"Select MoneyRemark From MoneyTable"_s).toString(), u"退卡"_s);
    QCOMPARE(scalar(u"Select MoneyCreateTime From MoneyTable"_s).toString(), toDbText(QDate(2026, 12, 10)));
    // The day of entry and the kind stay as they were.
    QCOMPARE(scalar(u"Select MoneyRecordTime From MoneyTable"_s).toString(), toDbText(QDate(2026, 12, 11)));
    QCOMPARE(scalar(u"Select MoneyKind From MoneyTable"_s).toString(), u"财务支出"_s);
}

void MoneyRecordsTest::editOfAGoneRecordWritesNothing()
{
    const int index = AddMoneyRecord(input(u"100"_s), QString::fromUtf16(IncomeKind), 0, today).index;
    QString error;
    QCOMPARE(DeleteMoneyRecord(index, &error), DeleteMoneyOutcome::Deleted);
    QCOMPARE(MoneyRecordMessage(EditMoneyRecord(index, input(u"5"_s))), u"找不到要修改的记录"_s);
    // A second delete of the same index reports NotFound instead of Deleted.
    QCOMPARE(DeleteMoneyRecord(index, &error), DeleteMoneyOutcome::NotFound);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    // A conversion failure on edit writes nothing either.
    const int kept = AddMoneyRecord(input(u"100"_s), QString::fromUtf16(IncomeKind), 0, today).index;
    // "1..2" passes the format check and fails conversion, so the kept record's sum stays 100.
    QCOMPARE(MoneyRecordMessage(EditMoneyRecord(kept, input(u"1..2"_s))), u"“1..2”不是有效的金额"_s);
    QCOMPARE(scalar(u"Select MoneySum From MoneyTable"_s).toDouble(), 100.0);
}

void MoneyRecordsTest::recordWithoutReasonOrKindIsEdited_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::newRow("no reason") << u"MoneyReason = Null"_s;
    QTest::newRow("no kind") << u"MoneyKind = Null"_s;
    QTest::newRow("neither") << u"MoneyReason = Null, MoneyKind = Null"_s;
}

// Records from older files may lack a reason: editing one said "找不到要修改的记录".
void MoneyRecordsTest::recordWithoutReasonOrKindIsEdited()
{
    QFETCH(QString, emptied);
    const int index = AddMoneyRecord(input(u"100"_s), QString::fromUtf16(IncomeKind), 0, today).index;
    // The update has no condition, but the table holds only the one record just added.
    QCOMPARE(changeRows(u"Update MoneyTable Set "_s + emptied), 1);
    std::optional<MoneyRecordView> view;
    QString error;
    // The view is loaded after the NULLs are written, so the edit's check is made against NULL
    // values.
    QVERIFY(LoadMoneyRecord(index, &view, &error) && view);
    MoneyRecordInput changed = view->input;
    changed.reason = u"会员卡"_s;
    changed.amountText = u"80"_s;
    changed.remark = u"补录"_s;
    // The edit must find a row whose reason or kind it read as NULL and write the new values over
    // it.
    const MoneyRecordResult result = EditMoneyRecord(index, changed);
    QCOMPARE(MoneyRecordMessage(result), QString());
    QCOMPARE(int(result.status), int(MoneyRecordResult::Status::Saved));
    QCOMPARE(scalar(u"Select MoneyRemark From MoneyTable Where MoneyIndex = ?"_s, {index}).toString(), u"补录"_s);
    QCOMPARE(scalar(u"Select MoneyReason From MoneyTable Where MoneyIndex = ?"_s, {index}).toString(), u"会员卡"_s);
    // The magnitude alone is checked, since the sign follows the kind and the kind may have been
    // NULL.
    QCOMPARE(std::abs(scalar(u"Select MoneySum From MoneyTable Where MoneyIndex = ?"_s, {index}).toDouble()), 80.0);
}

// The edit still stops when another desk got there first.
void MoneyRecordsTest::recordWithoutReasonChangedMeanwhileIsRefused()
{
    const int index = AddMoneyRecord(input(u"100"_s), QString::fromUtf16(IncomeKind), 0, today).index;
    QCOMPARE(changeRows(u"Update MoneyTable Set MoneyReason = Null"_s), 1);
    std::optional<MoneyRecordView> view;
    QString error;
    // The view records the reason as NULL, as read.
    QVERIFY(LoadMoneyRecord(index, &view, &error) && view);
    MoneyRecordInput changed = view->input;
    changed.reason = u"会员卡"_s;
    changed.amountText = u"80"_s;
    // Made a transfer leg by another desk.
    QCOMPARE(changeRows(u"Update MoneyTable Set MoneyReason = ?"_s, {QString::fromUtf16(SameBookTransfer)}), 1);
    // The edit is refused as a transfer leg instead of overwriting the other desk's change.
    QCOMPARE(int(EditMoneyRecord(index, changed).status), int(MoneyRecordResult::Status::TransferLeg));
    // Deleted by another desk.
    QCOMPARE(DeleteMoneyRecord(index, &error), DeleteMoneyOutcome::Deleted);
    QCOMPARE(MoneyRecordMessage(EditMoneyRecord(index, changed)), u"找不到要修改的记录"_s);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
}

void MoneyRecordsTest::storedMatchIsNullSafe_data()
{
    // stored is what another desk leaves in MoneyKind; read is what the writer saw before it
    // wrote.
    QTest::addColumn<QVariant>("stored"); // what the row holds now
    QTest::addColumn<QVariant>("read");   // what the writer read before
    QTest::addColumn<int>("written");
    // A null QVariant of string type stands for a column read as NULL.
    const QVariant none(QMetaType::fromType<QString>());
    const QVariant income = QString::fromUtf16(IncomeKind);
    const QVariant expense = QString::fromUtf16(ExpenseKind);
    QTest::newRow("empty, read empty") << none << none << 1;
    QTest::newRow("set, read set") << income << income << 1;
    // A NULL read must not match a value set since, just as a value read must not match NULL.
    QTest::newRow("set meanwhile, read empty") << income << none << 0;
    QTest::newRow("emptied meanwhile") << none << income << 0;
    QTest::newRow("changed meanwhile") << expense << income << 0;
}

// The condition of a conditional write: a row read as NULL is found, a row
// another desk changed since is not.
void MoneyRecordsTest::storedMatchIsNullSafe()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, read);
    QFETCH(int, written);
    const int index = AddMoneyRecord(input(u"100"_s), QString::fromUtf16(IncomeKind), 0, today).index;
    // A bound null text is written as '' (Query.cpp): NULL is written as such.
    QCOMPARE(stored.isNull() ? changeRows(u"Update MoneyTable Set MoneyKind = Null"_s)
                             : changeRows(u"Update MoneyTable Set MoneyKind = ?"_s, {stored}),
             1);
    // The condition is built as an update with its fixed part first; EqualsStored then appends the
    // comparison for MoneyKind.
    SqlText update(u"Update MoneyTable Set MoneyRemark = ? Where (MoneyIndex = ?) And "_s, {u"改"_s, index});
    update += EqualsStored(u"MoneyKind"_s, read);
    QSqlQuery query(Database::connection());
    QString error;
    QVERIFY2(runQuery(query, update, &error), qPrintable(error));
    // One row changed means the row still holds what was read; none means another desk changed it.
    QCOMPARE(query.numRowsAffected(), written);
}

void MoneyRecordsTest::transferLegsAreNotEdited()
{
    QString error;
    // 现金 is the cash account every new database starts with.
    const TransferResult moved = RunTransfer({u"现金"_s, u"工行"_s, u"50"_s, today, {}}, today, true);
    QCOMPARE(int(moved.status), int(TransferResult::Status::Saved));
    // The leg with the negative sum is the one leaving 现金.
    const int leg = scalar(u"Select MoneyIndex From MoneyTable Where MoneySum < 0"_s).toInt();
    std::optional<MoneyRecordView> view;
    QVERIFY(LoadMoneyRecord(leg, &view, &error) && view);
    QVERIFY(view->isTransferLeg);
    MoneyRecordInput changed = view->input;
    changed.category = u"现金"_s;
    changed.token = u"收据"_s;
    changed.amountText = u"70"_s;
    // Even with a category, a token and a new amount filled in, the leg is refused and its sum
    // stays -50.
    QCOMPARE(int(EditMoneyRecord(leg, changed).status), int(MoneyRecordResult::Status::TransferLeg));
    QCOMPARE(scalar(u"Select MoneySum From MoneyTable Where MoneyIndex = ?"_s, {leg}).toDouble(), -50.0);
    // Deleting one leg leaves the other in place.
    QCOMPARE(DeleteMoneyRecord(leg, &error), DeleteMoneyOutcome::Deleted);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
}

void MoneyRecordsTest::receivablePaidFollowsItsRecords()
{
    QString error;
    // A receivable of 300 with nothing paid yet. GetPaySum2 holds the amount paid and GetPaySum3
    // the amount still owed.
    const qint64 getPay = insertRow(Database::connection(), u"GetPay"_s,
                                    {{u"GetPayUser"_s, u"张三"_s},
                                     {u"GetPayKind"_s, u"应收"_s},
                                     {u"GetPaySum"_s, 300.0},
                                     {u"GetPaySum2"_s, 0.0},
                                     {u"GetPaySum3"_s, 300.0}},
                                    &error);
    QVERIFY2(getPay > 1, qPrintable(error));
    // An 应收 row of 张三 is found for income records and not for expense records.
    std::optional<bool> has = HasGetPay(u"张三"_s, QString::fromUtf16(IncomeKind), &error);
    QVERIFY(has && *has);
    has = HasGetPay(u"张三"_s, QString::fromUtf16(ExpenseKind), &error);
    QVERIFY(has && !*has);

    const int first =
        AddMoneyRecord(input(u"100.10"_s), QString::fromUtf16(IncomeKind), int(getPay), today).index;
    const int second =
        AddMoneyRecord(input(u"0.2"_s), QString::fromUtf16(IncomeKind), int(getPay), today).index;
    // Both amounts are read as text, so a figure such as 100.3 is compared exactly instead of as a
    // drifting double.
    const auto paid = [&] {
        return QStringList{
            scalar(u"Select GetPaySum2 From GetPay Where GetPayIndex = ?"_s, {getPay}).toString(),
            scalar(u"Select GetPaySum3 From GetPay Where GetPayIndex = ?"_s, {getPay}).toString()};
    };
    // 100.10 plus 0.2 gives 100.3 paid, and 300 minus 100.3 leaves 199.7 owed.
    QCOMPARE(paid(), (QStringList{u"100.3"_s, u"199.7"_s}));
    MoneyRecordInput changed = input(u"50"_s);
    // The edited input names no receivable, yet the link stays: the paid amount is recounted as 50
    // + 0.2 = 50.2, leaving 249.8 owed.
    QCOMPARE(int(EditMoneyRecord(first, changed).status), int(MoneyRecordResult::Status::Saved));
    QCOMPARE(paid(), (QStringList{u"50.2"_s, u"249.8"_s}));
    QCOMPARE(DeleteMoneyRecord(first, &error), DeleteMoneyOutcome::Deleted);
    QCOMPARE(DeleteMoneyRecord(second, &error), DeleteMoneyOutcome::Deleted);
    // The last linked record gone: nothing paid, everything owed.
    QCOMPARE(paid(), (QStringList{u"0"_s, u"300"_s}));
}

void MoneyRecordsTest::serialsInBothModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date, income") << u"按日期生成编号"_s << u"财务收入"_s << u"SR26120903"_s;
    QTest::newRow("date, expense") << u"按日期生成编号"_s << u"财务支出"_s << u"ZC26120942"_s;
    QTest::newRow("number, income") << u"按数字生成编号"_s << u"财务收入"_s << u"SR000003"_s;
    QTest::newRow("number, expense") << u"按数字生成编号"_s << u"财务支出"_s << u"ZC000042"_s;
}

void MoneyRecordsTest::serialsInBothModes()
{
    QFETCH(QString, mode);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // The MoneyIndex setting chooses between date serials and plain number serials.
    QVERIFY(writeSetting(Setting::MoneyIndex, mode));
    const QString number = mode == u"按数字生成编号"_s ? u"number"_s : u"date"_s;
    // Two incomes and 41 expenses on the day, numbered the way the mode numbers them.
    for (int i = 1; i <= 43; ++i) {
        const QString recordKind = i <= 2 ? u"财务收入"_s : u"财务支出"_s;
        const int sequence = i <= 2 ? i : i - 2;
        const QString prefix = i <= 2 ? u"SR"_s : u"ZC"_s;
        MoneyRecordInput entered = input(u"1"_s);
        // Date serials put 261209, the voucher day 2026-12-09, between the prefix and a two-digit
        // sequence. Number serials use a six-digit sequence.
        entered.serial = number == u"number"_s ? prefix + ZeroPad(sequence, 6)
                                               : prefix + u"261209"_s + ZeroPad(sequence, 2);
        QCOMPARE(int(AddMoneyRecord(entered, recordKind, 0, today).status),
                 int(MoneyRecordResult::Status::Saved));
    }
    QString error;
    // On failure value_or shows the error text as the mismatching value.
    QCOMPARE(MakeMoneySerial(kind, QDate(2026, 12, 9), &error).value_or(error), expected);
}

void MoneyRecordsTest::voucherFenDigits_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("fen");
    // The digits are the amount in whole fen: 12.5 becomes 1250.
    QTest::newRow("one place") << 12.5 << u"1250"_s;
    QTest::newRow("whole") << 12.0 << u"1200"_s;
    QTest::newRow("two places") << 12.34 << u"1234"_s;
    // Zero still gives three digits, 000.
    QTest::newRow("zero") << 0.0 << u"000"_s;
    // 0.1 + 0.2 is a little above 0.3 as a double, and still gives 030 fen.
    QTest::newRow("a tenth and a fifth") << 0.1 + 0.2 << u"030"_s;
    QTest::newRow("ten million") << 12345678.9 << u"1234567890"_s;
    // The largest accepted amount gives twelve digits.
    QTest::newRow("largest accepted") << 9999999999.99 << u"999999999999"_s;
}

void MoneyRecordsTest::voucherFenDigits()
{
    QFETCH(double, amount);
    QFETCH(QString, fen);
    QCOMPARE(VoucherFenDigits(amount), fen);
}

void MoneyRecordsTest::voucherPdfHoldsTheRecord()
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    // The PDF text is read back with pdftotext, so without that tool the test is skipped.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    program->copyProgramFiles();
    // The rink name is expected among the texts of the rendered voucher.
    QVERIFY(writeSetting(Setting::RinkName, u"冰雪乐园"_s));
    const int index = AddMoneyRecord(input(u"12.5"_s), QString::fromUtf16(ExpenseKind), 0, today).index;
    ReportData data;
    QString error;
    QVERIFY2(LoadVoucherData(index, QString::fromUtf16(ExpenseKind), 12.5, &data, &error), qPrintable(error));
    // 12.5 is written as 壹拾 贰元 伍角 零分, each unit followed by a full-width blank.
    QCOMPARE(data.variables.value(u"MoneyCN"_s).toString(), u"壹拾　贰元　伍角　零分　"_s);
    // The voucher title is the kind followed by 单.
    QCOMPARE(data.variables.value(u"MoneyKind"_s).toString(), u"财务支出单"_s);
    QCOMPARE(data.records.value(u"Money"_s).value(u"MSum"_s).toDouble(), 12.5);
    QString html;
    QVERIFY2(RenderTemplateFile(QString::fromUtf16(VoucherTemplate), data, &html, &error), qPrintable(error));
    const QString pdf = program->appDir() + u"voucher.pdf"_s;
    // The paper size is given as 210 by 148.
    QVERIFY2(RenderPdf(html, PaperSize{210, 148}, pdf, &error), qPrintable(error));
    QProcess extract;
    // -layout keeps the page's line layout, and "-" sends the text to standard output.
    extract.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    // The extraction is given at most 30 seconds.
    QVERIFY(extract.waitForFinished(30000));
    // The CJK font shares glyphs between radicals and ideographs; NFKC folds the radicals back.
    const QString text =
        QString::fromUtf8(extract.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (const QString& expected :
         {u"冰雪乐园"_s, u"财务支出单"_s, u"SR26120901"_s, u"2026-12-09"_s, u"工行"_s, u"张三"_s, u"会员卡"_s,
          u"收据"_s, u"李四"_s, u"12.50"_s, u"年卡"_s})
        QVERIFY2(text.contains(expected), qPrintable(expected + u" missing in:\n"_s + text));
    // The capital amount's blanks are full-width; compare without them. NFKC
    // leaves the radical form of 角 (U+2EC6) that the font's glyph maps back to.
    QString squeezed = text;
    // Ordinary spaces and full-width U+3000 blanks are both removed before the amount words are
    // compared.
    squeezed.remove(u' ').remove(QChar(0x3000)).replace(QChar(0x2EC6), u'角');
    QVERIFY2(squeezed.contains(u"壹拾贰元伍角零分"_s), qPrintable(text));
}

// A voucher of the largest amount entry accepts once printed 9,999,999.99 in words.
void MoneyRecordsTest::voucherWritesTheLargestAmountInFull()
{
    // The largest amount entry accepts must still be saved.
    const int index = AddMoneyRecord(input(u"9999999999.99"_s), QString::fromUtf16(IncomeKind), 0, today).index;
    QVERIFY(index > 0);
    ReportData data;
    QString error;
    QVERIFY2(LoadVoucherData(index, QString::fromUtf16(IncomeKind), 9999999999.99, &data, &error),
             qPrintable(error));
    // All twelve digits appear, from 玖拾 before 亿 down to 玖分.
    QCOMPARE(data.variables.value(u"MoneyCN"_s).toString(),
             u"玖拾　玖亿　玖仟　玖佰　玖拾　玖万　玖仟　玖佰　玖拾　玖元　玖角　玖分　"_s);
}

// The same attempt pressed again (the window keeps its mark over a failed
// press) finds its record and adds none.
void MoneyRecordsTest::pressingAgainAddsOnce()
{
    MoneyRecordInput typed = input(u"25"_s);
    // The attempt mark identifies one press; both adds below pass the same mark.
    typed.attempt = NewAttemptMark();
    const MoneyRecordResult first = AddMoneyRecord(typed, QString::fromUtf16(IncomeKind), 0, today);
    QCOMPARE(first.status, MoneyRecordResult::Status::Saved);
    QVERIFY(!first.earlier);
    // The second add with the same mark finds the first record. It reports it as earlier, with the
    // same index and serial, and writes nothing new.
    const MoneyRecordResult again = AddMoneyRecord(typed, QString::fromUtf16(IncomeKind), 0, today);
    QCOMPARE(again.status, MoneyRecordResult::Status::Saved);
    QVERIFY(again.earlier);
    QCOMPARE(again.index, first.index);
    QCOMPARE(again.serial, first.serial);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyReason = ?"_s, {u"会员卡"_s}), 1);
    // Only one audit entry is written for the two presses.
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = ?"_s, {u"新增收支"_s}), 1);
    // Another attempt of the same input is another record.
    typed.attempt = NewAttemptMark();
    QCOMPARE(AddMoneyRecord(typed, QString::fromUtf16(IncomeKind), 0, today).status,
             MoneyRecordResult::Status::Saved);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyReason = ?"_s, {u"会员卡"_s}), 2);
}

void MoneyRecordsTest::unansweredCommitIsAnsweredByWhatLanded_data()
{
    QTest::addColumn<bool>("landed");
    // The server committed, and the line broke before its answer came.
    QTest::newRow("committed, answer lost") << true;
    // The line broke while the COMMIT was on its way: the server rolled back.
    QTest::newRow("broken before the commit") << false;
}

// A server restart during COMMIT used to report an add as failed that had in
// fact been saved, and the operator's second press stored it twice.
void MoneyRecordsTest::unansweredCommitIsAnsweredByWhatLanded()
{
    // Only a server connection can lose its commit answer; on a database file the test is skipped.
    if (!onPostgres())
        QSKIP("a database file answers every commit");
    QFETCH(bool, landed);
    // The second desk is a separate connection that can end the program's session from outside.
    QSqlDatabase desk = program->connectSecondDesk(u"secondDesk"_s);
    QVERIFY(desk.isOpen());
    bool dropped = false;
    // now is true at the Answered stage when landed is true, and at every stage before it when
    // landed is false. The first such stage ends the program's session through the second desk,
    // and the hook hands now back to the transaction.
    Transaction::setCommitHookForTests([&](Transaction::CommitStage stage) {
        const bool now = landed == (stage == Transaction::CommitStage::Answered);
        if (now && !dropped)
            dropped = dropProgramSession(desk).isValid();
        return now;
    });
    MoneyRecordInput typed = input(u"25"_s);
    typed.attempt = NewAttemptMark();
    const MoneyRecordResult result = AddMoneyRecord(typed, QString::fromUtf16(IncomeKind), 0, today);
    // The hook is cleared before the checks, so the reads and the second press below commit
    // normally.
    Transaction::setCommitHookForTests({});
    QVERIFY(dropped);
    // Records are counted by the attempt mark, which picks out this press alone.
    const int stored = countRows(u"Select * From MoneyTable Where MoneyAttempt = ?"_s, {typed.attempt});
    QCOMPARE(stored, landed ? 1 : 0);
    // When the commit landed, the add reports the record it finds as saved earlier. When it did
    // not land, the add reports failure with an error text.
    QCOMPARE(result.status, landed ? MoneyRecordResult::Status::Saved : MoneyRecordResult::Status::Failed);
    QCOMPARE(result.earlier, landed);
    if (landed) {
        QCOMPARE(result.index, scalar(u"Select MoneyIndex From MoneyTable Where MoneyAttempt = ?"_s, {typed.attempt})
                                   .toInt());
        QCOMPARE(result.serial, typed.serial);
    } else {
        QVERIFY(!result.error.isEmpty());
    }
    // The operator presses again: one record either way.
    const MoneyRecordResult again = AddMoneyRecord(typed, QString::fromUtf16(IncomeKind), 0, today);
    QCOMPARE(again.status, MoneyRecordResult::Status::Saved);
    QCOMPARE(again.earlier, landed);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyReason = ?"_s, {u"会员卡"_s}), 1);
    QCOMPARE(countRows(u"Select * From AuditLog Where AuditAction = ?"_s, {u"新增收支"_s}), 1);
}

QTEST_MAIN(MoneyRecordsTest)
#include "MoneyRecordsTest.moc"
