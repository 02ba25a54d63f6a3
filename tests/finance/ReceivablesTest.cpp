/*
 * Tests the receivable (应收) and payable (应付) functions on a fresh database with one bank account,
 * checking their return values and querying the GetPay and MoneyTable tables directly. The helpers
 * addGetPay and pay create a receivable and a money record linked to it, and stop the run on any
 * failure. The figures helper reads the stored due, paid and owed columns. failWrites blocks
 * deletes from MoneyTable, which shows that a delete or a discard keeps both tables unchanged when
 * either write fails. The filter tests check both the generated SQL with its bound values and the
 * rows it selects, including quotes, LIKE wildcards and markup that must match only as literal
 * text.
 */
#include "Receivables.h"
#include "Accounts.h"
#include "Database.h"
#include "MoneyRecords.h"
#include "FailingWrites.h"
#include "RowTexts.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Registers the filter input type so that a QTest data column can hold it.
Q_DECLARE_METATYPE(gw::GetPayFilterInput)

// The receivable and payable rules without a window: saving with the paid
// amount recounted, the deletes with and without their money records, each
// in one transaction, the cancel clean-up, the filter terms and the lists.
class ReceivablesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void amountChecks_data();
    void amountChecks();
    void newReceivableStartsUnpaid();
    void editKeepsPaidAndRecountsOwed();
    void editOfAGoneRecordWritesNothing();
    void deleteWithItsMoneyRecords();
    void deleteKeepingItsMoneyRecords();
    void deleteIsAllOrNothing();
    void deleteOnlyOfTheListedKind();
    void discardRemovesTheRecordAndItsPayments();
    void discardIsAllOrNothing();
    void filterTermsInTheirOrder();
    void emptyFilterListsEverything();
    void filterNarrowsTheList_data();
    void filterNarrowsTheList();
    void listsByRecordCustomerAndDay();
    void choicesOfOneCustomerAndKind();
    void hostileTextsMatchThemselvesOnly();

private:
    int addGetPay(const QString& kind, const QString& user, const QDate& day, const QString& amount,
                  const QString& reason = {}, const QString& man = {}, const QString& remark = {});
    int pay(int getPay, const QString& kind, const QString& amount);
    QStringList figures(int getPay) const;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    const QDate today{2026, 12, 11};
};

void ReceivablesTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    QString error;
    // If the account cannot be added, the whole run stops and prints the error.
    if (AddAccount({u"工行"_s, account::Bank, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account: %s", qPrintable(error));
}

void ReceivablesTest::cleanup()
{
    messages.reset();
    program.reset();
}

int ReceivablesTest::addGetPay(const QString& kind, const QString& user, const QDate& day,
                               const QString& amount, const QString& reason, const QString& man,
                               const QString& remark)
{
    // Passing UnsavedGetPay as the index asks for a new row. The struct takes remark before man,
    // which is the reverse of this helper's parameters.
    const GetPayResult result = SaveGetPay(UnsavedGetPay, kind, {day, user, amount, reason, remark, man});
    if (result.status != GetPayResult::Status::Saved)
        qFatal("receivable: %s", qPrintable(result.error));
    return result.index;
}

// A money record of `kind` ("财务收入"/"财务支出") paying `getPay`.
int ReceivablesTest::pay(int getPay, const QString& kind, const QString& amount)
{
    // Every record gets the same serial, and the save accepts this.
    const MoneyRecordInput input{u"SR26121101"_s, u"工行"_s, u"张三"_s, today, u"销售收入"_s,
                                 amount,          u"现金"_s, u"收据"_s, {},    {}};
    // The fourth argument links the record to the receivable, and the paid figure is counted from
    // these links.
    const MoneyRecordResult result = AddMoneyRecord(input, kind, getPay, today);
    if (result.status != MoneyRecordResult::Status::Saved)
        qFatal("record: %s", qPrintable(result.error));
    return result.index;
}

// Due, paid and owed as stored.
QStringList ReceivablesTest::figures(int getPay) const
{
    QSqlQuery query(Database::connection());
    query.prepare(u"Select GetPaySum, GetPaySum2, GetPaySum3 From GetPay Where GetPayIndex = ?"_s);
    query.addBindValue(getPay);
    // A missing row gives an empty list, so a comparison with three figures fails visibly.
    if (!query.exec() || !query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
}

void ReceivablesTest::amountChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const auto notNumeric = int(GetPayResult::Status::AmountNotNumeric);
    const auto tooPrecise = int(GetPayResult::Status::AmountTooPrecise);
    // Three decimals are refused as too precise. A sign, a thousands comma or an empty text are
    // refused as not numeric.
    QTest::newRow("12.345") << u"12.345"_s << tooPrecise << u"金额内容可能有误，请重新输入"_s;
    QTest::newRow("-5") << u"-5"_s << notNumeric << u"金额格式有误，请重新输入"_s;
    QTest::newRow("1,000") << u"1,000"_s << notNumeric << u"金额格式有误，请重新输入"_s;
    QTest::newRow("empty") << QString() << notNumeric << u"金额格式有误，请重新输入"_s;
    // A trailing point with no decimals is accepted.
    QTest::newRow("12.") << u"12."_s << int(GetPayResult::Status::Saved) << QString();
    QTest::newRow("12.34") << u"12.34"_s << int(GetPayResult::Status::Saved) << QString();
    // 9999999999.99 is the largest accepted amount. One more digit, 10000000000, is refused with
    // its own status and a message that quotes the text.
    QTest::newRow("largest") << u"9999999999.99"_s << int(GetPayResult::Status::Saved) << QString();
    QTest::newRow("too large") << u"10000000000"_s << int(GetPayResult::Status::AmountNoNumber)
                               << u"“10000000000”不是有效的金额"_s;
    // Two points are reported as too precise, not as not numeric.
    QTest::newRow("two points") << u"1.2.3"_s << int(GetPayResult::Status::AmountTooPrecise)
                                << u"金额内容可能有误，请重新输入"_s;
}

void ReceivablesTest::amountChecks()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, message);
    const GetPayResult result = SaveGetPay(UnsavedGetPay, u"应收"_s, {today, u"张三"_s, text, {}, {}, {}});
    QCOMPARE(int(result.status), status);
    QCOMPARE(GetPayMessage(result), message);
    // A refused amount writes nothing.
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), status == 0 ? 1 : 0);
}

void ReceivablesTest::newReceivableStartsUnpaid()
{
    const int index =
        addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 9), u"500"_s, u"会员卡"_s, u"李四"_s, u"年卡"_s);
    // The new index is above 1 because row 1 is reserved.
    QVERIFY(index > 1);
    // A new receivable starts with paid 0 and owed equal to the 500 due.
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"0"_s, u"500"_s}));
    std::optional<GetPayRecord> record;
    QString error;
    QVERIFY(LoadGetPay(index, &record, &error) && record);
    QCOMPARE(record->kind, u"应收"_s);
    // The day is stored as midnight of that day.
    QCOMPARE(record->time, QDateTime(QDate(2026, 12, 9), QTime(0, 0)));
    QCOMPARE((QStringList{record->user, record->reason, record->man, record->remark}),
             (QStringList{u"张三"_s, u"会员卡"_s, u"李四"_s, u"年卡"_s}));
    // GetPayPower is left empty.
    QCOMPARE(scalar(u"Select GetPayPower From GetPay Where GetPayIndex = ?"_s, {index}).toString(),
             QString());
}

void ReceivablesTest::editKeepsPaidAndRecountsOwed()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, today, u"500"_s);
    pay(index, u"财务收入"_s, u"200"_s);
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    // Even a stale paid figure in the database is recounted from the records.
    QSqlQuery(Database::connection()).exec(u"Update GetPay Set GetPaySum2 = 7"_s);
    const GetPayResult result = SaveGetPay(index, u"应收"_s, {today, u"张三"_s, u"800"_s, {}, {}, {}});
    QCOMPARE(int(result.status), int(GetPayResult::Status::Saved));
    QCOMPARE(figures(index), (QStringList{u"800"_s, u"200"_s, u"600"_s}));
}

void ReceivablesTest::editOfAGoneRecordWritesNothing()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, today, u"500"_s);
    // Deleting every row above the reserved one removes the receivable before the edit is saved.
    QSqlQuery(Database::connection()).exec(u"Delete From GetPay Where GetPayIndex > 1"_s);
    const GetPayResult result = SaveGetPay(index, u"应收"_s, {today, u"张三"_s, u"800"_s, {}, {}, {}});
    QCOMPARE(int(result.status), int(GetPayResult::Status::NotFound));
    QCOMPARE(GetPayMessage(result), u"找不到要修改的记录"_s);
    // The edit neither finds the row nor inserts it again.
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
}

void ReceivablesTest::deleteWithItsMoneyRecords()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, today, u"500"_s);
    const int other = addGetPay(u"应收"_s, u"张三"_s, today, u"90"_s);
    pay(index, u"财务收入"_s, u"200"_s);
    pay(index, u"财务收入"_s, u"100"_s);
    const int kept = pay(other, u"财务收入"_s, u"50"_s);
    QString error;
    // HasLinkedMoney returns an optional that is empty on error. Here it must hold true, for two
    // linked records.
    std::optional<bool> linked = HasLinkedMoney(index, &error);
    QVERIFY(linked && *linked);
    bool moneyDeleted = false;
    // The true argument asks for the linked money records to be deleted too, and moneyDeleted
    // reports whether that happened.
    QCOMPARE(DeleteGetPay(index, u"应收"_s, true, &moneyDeleted, &error), DeleteGetPayOutcome::Deleted);
    QVERIFY(moneyDeleted);
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex = ?"_s, {index}), 0);
    // Only the deleted receivable's records went.
    QCOMPARE(rowTexts(u"Select MoneyIndex From MoneyTable"_s), QStringList{QString::number(kept)});
    // The other receivable keeps its figures, 90 due, 50 paid and 90 − 50 = 40 owed.
    QCOMPARE(figures(other), (QStringList{u"90"_s, u"50"_s, u"40"_s}));
}

void ReceivablesTest::deleteKeepingItsMoneyRecords()
{
    // The operator's No to the second question: the records stay in the
    // journal and the balances, still pointing at the deleted index.
    const int index = addGetPay(u"应收"_s, u"张三"_s, today, u"500"_s);
    pay(index, u"财务收入"_s, u"200"_s);
    QString error;
    bool moneyDeleted = true;
    QCOMPARE(DeleteGetPay(index, u"应收"_s, false, &moneyDeleted, &error), DeleteGetPayOutcome::Deleted);
    QVERIFY(!moneyDeleted);
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex = ?"_s, {index}), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyGetPay = ?"_s, {index}), 1);
    // The kept record still counts in the journal total of 200.
    QCOMPARE(scalar(u"Select Sum(MoneySum) From MoneyTable"_s).toDouble(), 200.0);
}

void ReceivablesTest::deleteIsAllOrNothing()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, today, u"500"_s);
    pay(index, u"财务收入"_s, u"200"_s);
    // A money record that cannot be deleted must keep the receivable too.
    QString blocked;
    // From here on, deletes from MoneyTable fail with an error that includes the text kept.
    QVERIFY2(failWrites(u"KeepMoney"_s, u"Delete"_s, u"MoneyTable"_s, {}, u"kept"_s, &blocked), qPrintable(blocked));
    QString error;
    bool moneyDeleted = true;
    // The whole delete fails, and its error carries the blocker's text. The receivable keeps its
    // 500/200/300 and its one record.
    QCOMPARE(DeleteGetPay(index, u"应收"_s, true, &moneyDeleted, &error), DeleteGetPayOutcome::Failed);
    QVERIFY(!moneyDeleted);
    QVERIFY(error.contains(u"kept"_s));
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyGetPay = ?"_s, {index}), 1);
}

void ReceivablesTest::deleteOnlyOfTheListedKind()
{
    const int payable = addGetPay(u"应付"_s, u"供应商"_s, today, u"80"_s);
    QString error;
    bool moneyDeleted = false;
    // A payable asked for as a receivable, and the reserved row 1, are both reported as not found.
    // The two rows stay.
    QCOMPARE(DeleteGetPay(payable, u"应收"_s, true, &moneyDeleted, &error), DeleteGetPayOutcome::NotFound);
    QCOMPARE(DeleteGetPay(1, u"应收"_s, true, &moneyDeleted, &error), DeleteGetPayOutcome::NotFound);
    QCOMPARE(countRows(u"Select * From GetPay"_s), 2);
    QCOMPARE(DeleteGetPay(payable, u"应付"_s, true, &moneyDeleted, &error), DeleteGetPayOutcome::Deleted);
    // Deleting the same payable a second time finds nothing.
    QCOMPARE(DeleteGetPay(payable, u"应付"_s, true, &moneyDeleted, &error), DeleteGetPayOutcome::NotFound);
}

void ReceivablesTest::discardRemovesTheRecordAndItsPayments()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, today, u"500"_s);
    const int other = addGetPay(u"应收"_s, u"张三"_s, today, u"60"_s);
    pay(index, u"财务收入"_s, u"200"_s);
    pay(other, u"财务收入"_s, u"10"_s);
    bool moneyDeleted = false;
    QString error;
    // Discarding takes no choice about the money records. It removes the receivable and its linked
    // records, and leaves the other receivable's record.
    QVERIFY(DiscardUnconfirmedGetPay(index, &moneyDeleted, &error));
    QVERIFY(moneyDeleted);
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex = ?"_s, {index}), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    // Gone already, or never saved: nothing to do and no error.
    QVERIFY(DiscardUnconfirmedGetPay(index, &moneyDeleted, &error));
    QVERIFY(!moneyDeleted);
    // The unsaved index is accepted with nothing to do. The reserved row and the other receivable
    // remain.
    QVERIFY(DiscardUnconfirmedGetPay(UnsavedGetPay, &moneyDeleted, &error));
    QCOMPARE(countRows(u"Select * From GetPay"_s), 2); // the reserved row and the other
}

void ReceivablesTest::discardIsAllOrNothing()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, today, u"500"_s);
    pay(index, u"财务收入"_s, u"200"_s);
    QString blocked;
    QVERIFY2(failWrites(u"KeepMoney"_s, u"Delete"_s, u"MoneyTable"_s, {}, u"kept"_s, &blocked), qPrintable(blocked));
    bool moneyDeleted = true;
    QString error;
    // With the record delete blocked, discard fails and leaves the receivable and its record as
    // they were.
    QVERIFY(!DiscardUnconfirmedGetPay(index, &moneyDeleted, &error));
    QVERIFY(!moneyDeleted);
    QCOMPARE(figures(index), (QStringList{u"500"_s, u"200"_s, u"300"_s}));
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
}

void ReceivablesTest::filterTermsInTheirOrder()
{
    const GetPayFilterInput input{u"张"_s,   true,    QDate(2026, 12, 1), QDate(2026, 12, 31),
                                  u"会员"_s, u"李"_s, u"年卡"_s};
    const SqlText filter = GetPayFilter(input);
    // The terms come in a fixed order: customer, time range, reason, salesman, remark. Each text
    // term compares lowered text and uses ! as its LIKE escape character.
    QCOMPARE(filter.text, u" And (Lower(GetPayUser) Like ? Escape '!')"
                          u" And (GetPayTime >= ?) And (GetPayTime < ?)"
                          u" And (Lower(GetPayReason) Like ? Escape '!')"
                          u" And (Lower(GetPayMan) Like ? Escape '!')"
                          u" And (Lower(GetPayRemark) Like ? Escape '!')"_s);
    // The last day, 31 December, is bound as midnight of the next day, 2027-01-01, and compared
    // with <. This counts the whole last day.
    QCOMPARE(filter.values, (QVariantList{u"%张%"_s, u"2026-12-01 00:00:00"_s, u"2027-01-01 00:00:00"_s,
                                          u"%会员%"_s, u"%李%"_s, u"%年卡%"_s}));
}

void ReceivablesTest::emptyFilterListsEverything()
{
    // Days given but the range not ticked: no term at all.
    const GetPayFilterInput input{{}, false, QDate(2026, 12, 1), QDate(2026, 12, 31), {}, {}, {}};
    // Days are given, but with the range unticked the filter has no term at all.
    QVERIFY(GetPayFilter(input).isEmpty());
}

void ReceivablesTest::filterNarrowsTheList_data()
{
    QTest::addColumn<GetPayFilterInput>("input");
    QTest::addColumn<QStringList>("users");
    const QDate none;
    QTest::newRow("nothing") << GetPayFilterInput{} << QStringList{u"Anna"_s, u"张三"_s, u"王小明"_s};
    // Matching lowers both sides, so anN finds Anna.
    QTest::newRow("customer ignores Latin case")
        << GetPayFilterInput{u"anN"_s, false, none, none, {}, {}, {}} << QStringList{u"Anna"_s};
    // A range of 2 to 9 December includes the record on the 9th and leaves out Anna's record on
    // the 10th.
    QTest::newRow("last day counts whole")
        << GetPayFilterInput{{}, true, QDate(2026, 12, 2), QDate(2026, 12, 9), {}, {}, {}}
        << QStringList{u"张三"_s, u"王小明"_s};
    QTest::newRow("kind") << GetPayFilterInput{{}, false, none, none, u"培训"_s, {}, {}}
                          << QStringList{u"王小明"_s};
    QTest::newRow("salesman") << GetPayFilterInput{{}, false, none, none, {}, u"李"_s, {}}
                              << QStringList{u"Anna"_s};
    // 5% is matched literally. It finds 折扣5% but not Anna's remark 50, and the payable with the
    // remark 5% is never listed.
    QTest::newRow("remark with a percent sign")
        << GetPayFilterInput{{}, false, none, none, {}, {}, u"5%"_s} << QStringList{u"张三"_s};
    // Only 王小明 satisfies every term at once.
    QTest::newRow("terms together")
        << GetPayFilterInput{u"小"_s, true,   QDate(2026, 12, 1), QDate(2026, 12, 31), u"培训"_s,
                             u"王"_s, u"冬"_s}
        << QStringList{u"王小明"_s};
}

void ReceivablesTest::filterNarrowsTheList()
{
    QFETCH(GetPayFilterInput, input);
    QFETCH(QStringList, users);
    addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 2), u"100"_s, u"会员卡"_s, u"王五"_s, u"折扣5%"_s);
    addGetPay(u"应收"_s, u"王小明"_s, QDate(2026, 12, 9), u"200"_s, u"培训费"_s, u"王五"_s, u"冬训"_s);
    addGetPay(u"应收"_s, u"Anna"_s, QDate(2026, 12, 10), u"300"_s, u"会员卡"_s, u"李四"_s, u"50"_s);
    addGetPay(u"应付"_s, u"张三"_s, QDate(2026, 12, 5), u"400"_s, u"会员卡"_s, u"李四"_s, u"5%"_s);
    QList<QVariantMap> rows;
    QString error;
    // Only receivables are listed, in the per-customer display, so the payable row never appears.
    QVERIFY(ReadGetPayRows(GetPayListSql(u"应收"_s, GetPayDisplay::Customers, GetPayFilter(input)), &rows,
                           &error));
    QStringList listed;
    for (const QVariantMap& row : rows)
        listed << row.value(u"GetPayUser"_s).toString();
    QCOMPARE(listed, users);
}

void ReceivablesTest::listsByRecordCustomerAndDay()
{
    const int first = addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 9), u"500"_s);
    addGetPay(u"应收"_s, u"李四"_s, QDate(2026, 12, 2), u"100.5"_s);
    addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 2), u"0.25"_s);
    addGetPay(u"应付"_s, u"张三"_s, QDate(2026, 12, 2), u"999"_s);
    pay(first, u"财务收入"_s, u"200"_s);
    QString error;
    const auto read = [&](GetPayDisplay display, const QStringList& fields) {
        QList<QVariantMap> rows;
        if (!ReadGetPayRows(GetPayListSql(u"应收"_s, display, {}), &rows, &error))
            return QStringList{error};
        QStringList lines;
        for (const QVariantMap& row : rows) {
            QStringList values;
            for (const QString& field : fields)
                values << RecordTableModel::formatValue(row.value(field), GridColumn::Format::Text);
            lines << values.join(u'|');
        }
        return lines;
    };
    // By record in date order, the reserved row and the payable left out.
    QCOMPARE(read(GetPayDisplay::Records, {u"GetPayTime"_s, u"GetPayUser"_s, u"GetPaySum"_s, u"GetPaySum2"_s,
                                           u"GetPaySum3"_s, u"GetPayKind"_s}),
             (QStringList{u"2026-12-02|李四|100.5|0|100.5|应收"_s, u"2026-12-02|张三|0.25|0|0.25|应收"_s,
                          u"2026-12-09|张三|500|200|300|应收"_s}));
    // Per customer: 张三 has 500 + 0.25 = 500.25 due, 200 paid, 300.25 owed over 2 records, and 李四
    // has 100.5 over 1.
    QCOMPARE(read(GetPayDisplay::Customers,
                  {u"GetPayUser"_s, u"GetPaySum"_s, u"GetPaySum2"_s, u"GetPaySum3"_s, u"GetPayNum"_s}),
             (QStringList{u"张三|500.25|200|300.25|2"_s, u"李四|100.5|0|100.5|1"_s}));
    // Per day: 2 December sums 100.5 + 0.25 = 100.75 over 2 records, without the payable's 999.
    QCOMPARE(read(GetPayDisplay::Days,
                  {u"GetPayTime"_s, u"GetPaySum"_s, u"GetPaySum2"_s, u"GetPaySum3"_s, u"GetPayNum"_s}),
             (QStringList{u"2026-12-02|100.75|0|100.75|2"_s, u"2026-12-09|500|200|300|1"_s}));

    // The column titles for payables use the payable wording.
    const QList<GridColumn> columns = GetPayListColumns(u"应付"_s, GetPayDisplay::Records);
    QStringList titles;
    for (const GridColumn& column : columns)
        titles << column.title;
    QCOMPARE(titles, (QStringList{u"应付日期"_s, u"应付客户"_s, u"应付金额"_s, u"已付金额"_s, u"尚欠金额"_s,
                                  u"备注信息"_s}));
    // The template name depends on both the kind and the display.
    QCOMPARE(GetPayListTemplate(u"应付"_s, GetPayDisplay::Days), u"PayList3.html"_s);
    QCOMPARE(GetPayListTemplate(u"应收"_s, GetPayDisplay::Customers), u"GetList2.html"_s);
}

void ReceivablesTest::choicesOfOneCustomerAndKind()
{
    const int settled = addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 1), u"100"_s);
    pay(settled, u"财务收入"_s, u"100"_s);
    const int open = addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 3), u"50"_s);
    addGetPay(u"应收"_s, u"张三丰"_s, QDate(2026, 12, 3), u"70"_s);
    addGetPay(u"应付"_s, u"张三"_s, QDate(2026, 12, 3), u"80"_s);
    QList<QVariantMap> rows;
    QString error;
    // Choices must match the exact customer and kind, so 张三丰 and the payable are left out.
    QVERIFY(ReadGetPayRows(GetPayChoicesSql(u"张三"_s, u"应收"_s), &rows, &error));
    QCOMPARE(rows.size(), 2);
    // Settled ones are offered too.
    QCOMPARE(rows[0].value(u"GetPayIndex"_s).toInt(), settled);
    // A settled receivable is offered with 0 owed.
    QCOMPARE(rows[0].value(u"GetPaySum3"_s).toDouble(), 0.0);
    QCOMPARE(rows[1].value(u"GetPayIndex"_s).toInt(), open);
    const GetPayTotals totals = SumGetPayRows(rows);
    // The totals are in fen: 100 + 50 = 150 yuan is 15000 due, 10000 paid and 5000 owed.
    QCOMPARE((QList<qint64>{totals.count, totals.sumFen, totals.paidFen, totals.owedFen}),
             (QList<qint64>{2, 15000, 10000, 5000}));
}

void ReceivablesTest::hostileTextsMatchThemselvesOnly()
{
    // Quotes, LIKE wildcards, the escape character and markup are plain text.
    for (const QString& user : {u"O'Brien"_s, u"a_b"_s, u"axb"_s, u"50%!"_s, u"500"_s, u"<b>x</b>"_s})
        addGetPay(u"应收"_s, user, today, u"1"_s, {}, {}, user);
    const auto found = [](const GetPayFilterInput& input) {
        QList<QVariantMap> rows;
        QString error;
        if (!ReadGetPayRows(GetPayListSql(u"应收"_s, GetPayDisplay::Records, GetPayFilter(input)), &rows,
                            &error))
            return QStringList{error};
        QStringList users;
        for (const QVariantMap& row : rows)
            users << row.value(u"GetPayUser"_s).toString();
        return users;
    };
    const QDate none;
    // A single quote finds only O'Brien and does not break the query.
    QCOMPARE(found({u"'"_s, false, none, none, {}, {}, {}}), QStringList{u"O'Brien"_s});
    // The underscore is literal, so axb does not match.
    QCOMPARE(found({u"_"_s, false, none, none, {}, {}, {}}), QStringList{u"a_b"_s});
    // 0% is literal, so it finds 50%! and not 500.
    QCOMPARE(found({u"0%"_s, false, none, none, {}, {}, {}}), QStringList{u"50%!"_s});
    // The escape character itself is matched as text. Each remark here equals its user.
    QCOMPARE(found({{}, false, none, none, {}, {}, u"!"_s}), QStringList{u"50%!"_s});
    // Lowering lets <B> find <b>x</b>.
    QCOMPARE(found({{}, false, none, none, {}, {}, u"<B>"_s}), QStringList{u"<b>x</b>"_s});
    QList<QVariantMap> rows;
    QString error;
    // A customer name with a quote still gets its one exact choice.
    QVERIFY(ReadGetPayRows(GetPayChoicesSql(u"O'Brien"_s, u"应收"_s), &rows, &error));
    QCOMPARE(rows.size(), 1);
    // a_b does not match axb as a choice either.
    QVERIFY(ReadGetPayRows(GetPayChoicesSql(u"a_b"_s, u"应收"_s), &rows, &error));
    QCOMPARE(rows.size(), 1);
}

QTEST_MAIN(ReceivablesTest)
#include "ReceivablesTest.moc"
