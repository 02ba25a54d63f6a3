/*
 * Runs each entry of cases() through the shared audit checks twice. The first run checks that it
 * writes exactly one log row with the expected text and a stamp of the current user and clock
 * time. The second checks that a log row which cannot be written leaves no change. An entry holds
 * a preparation step, an action returning whether it succeeded, and the expected row as
 * kind|subject|old values|new values. init gives each run a fresh database, a FakeClock at 09:30
 * on today, a current user and one bank account with no opening money.
 */
#include "Accounts.h"
#include "AuditCheck.h"
#include "Database.h"
#include "Globals.h"
#include "MoneyRecords.h"
#include "Receivables.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "Transfer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Money records, transfers and account deletions each leave one log row with
// the old and new values, and none of them lands when its row cannot be written.
class FinanceAuditTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachActionWritesOneRow_data();
    void eachActionWritesOneRow();
    void failedLogRowLeavesNoChange_data();
    void failedLogRowLeavesNoChange();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<FakeClock> clock;
};

namespace {

// The clock's date, also passed as the current day to record adds and to the transfer.
const QDate today(2026, 12, 11);
// File-level state: init sets bank, and the preparation steps set record and getPay, which the
// actions then read, so every case that needs one must set it again.
int bank = 0;
int record = 0;

// The serial, account, customer, business date and category are fixed, so only the amount and
// remark differ between records; these fields match recordFields.
MoneyRecordInput input(const QString& amount, const QString& remark)
{
    return {u"SR26120901"_s, u"工行"_s, u"张三"_s, QDate(2026, 12, 9), u"会员卡"_s,
            amount,          u"现金"_s, u"收据"_s, u"李四"_s,          remark};
}

void prepareRecord()
{
    const MoneyRecordResult added = AddMoneyRecord(input(u"120.50"_s, u"年卡"_s), QString::fromUtf16(IncomeKind), 0, today);
    QCOMPARE(int(added.status), int(MoneyRecordResult::Status::Saved));
    record = added.index;
}

int getPay = 0;

GetPayInput getPayInput(const QString& amount, const QString& remark)
{
    return {QDate(2026, 12, 9), u"张三"_s, amount, u"会员卡"_s, remark, u"李四"_s};
}

void prepareGetPay()
{
    // UnsavedGetPay as the index makes a new receivable rather than editing an existing one.
    const GetPayResult saved = SaveGetPay(UnsavedGetPay, QString::fromUtf16(ReceivableKind), getPayInput(u"500"_s, u"年卡"_s));
    QCOMPARE(int(saved.status), int(GetPayResult::Status::Saved));
    getPay = saved.index;
}

// A receivable with two payments on it.
void preparePaidGetPay()
{
    prepareGetPay();
    for (const QString& amount : {u"200"_s, u"100"_s}) {
        MoneyRecordInput paid = input(amount, u"分期"_s);
        // Each payment gets its own serial; getPayFields lists both serials and their 300.00 total
        // as received.
        paid.serial = amount == u"200"_s ? u"SR26120901"_s : u"SR26120902"_s;
        QCOMPARE(int(AddMoneyRecord(paid, QString::fromUtf16(IncomeKind), getPay, today).status),
                 int(MoneyRecordResult::Status::Saved));
    }
}

const QString getPayFields = u"录入时间：2026-12-09；客户名称：张三；应收金额：500.00；已收金额：300.00；收支种类：会员卡；"
                             u"业务员：李四；备注信息：年卡；收支记录：SR26120901，SR26120902"_s;

// All fields of the record that prepareRecord adds, written as new values on add and as old values
// on delete; the amount shows with two decimals.
const QString recordFields = u"收支：财务收入；单据编号：SR26120901；帐户名称：工行；业务日期：2026-12-09；"
                             u"帐款项目：会员卡；金额：120.50；帐款类别：现金；帐款凭证：收据；客户名称：张三；"
                             u"经手人：李四；备注信息：年卡"_s;

const QList<AuditCase>& cases()
{
    // Static so that the data function and the test function index the same list.
    static const QList<AuditCase> all = {
        {"money record add",
         [] {},
         [] {
             return AddMoneyRecord(input(u"120.50"_s, u"年卡"_s), QString::fromUtf16(IncomeKind), 0, today).status
                    == MoneyRecordResult::Status::Saved;
         },
         u"新增收支|SR26120901||"_s + recordFields},
        {"money record change",
         prepareRecord,
         [] {
             // A change logs only the fields that differ, here amount and remark, with 150 shown
             // as 150.00.
             return EditMoneyRecord(record, input(u"150"_s, u"月卡"_s)).status == MoneyRecordResult::Status::Saved;
         },
         u"修改收支|SR26120901|金额：120.50；备注信息：年卡|金额：150.00；备注信息：月卡"_s},
        {"money record delete",
         prepareRecord,
         [] {
             QString error;
             return DeleteMoneyRecord(record, &error) == DeleteMoneyOutcome::Deleted;
         },
         u"删除收支|SR26120901|"_s + recordFields + u"|"_s},
        {"transfer",
         [] {},
         [] {
             return RunTransfer({u"现金"_s, u"工行"_s, u"300.00"_s, today, u"存入银行"_s}, today, true).status
                    == TransferResult::Status::Saved;
         },
         u"转帐|现金->工行||调出帐户：现金；调入帐户：工行；金额：300.00；业务日期：2026-12-11；备注信息：存入银行"_s},
        {"account add",
         [] {},
         [] {
             QString error;
             return AddAccount({u"农行"_s, account::Cash, -12.5, u"备用金"_s}, &error) == SaveAccountOutcome::Saved;
         },
         u"新增帐户|农行||帐户类型：现金帐户；期初金额：-12.50；备注信息：备用金"_s},
        {"account edit with its opening amount",
         [] {},
         [] {
             QString error;
             // Only the name and the opening amount change, so only they appear in the old and new
             // values.
             return EditAccount(bank, u"工行"_s, {u"工商银行"_s, account::Bank, 1000, QString()}, &error)
                    == SaveAccountOutcome::Saved;
         },
         u"修改帐户|工行|帐户名称：工行；期初金额：0.00|帐户名称：工商银行；期初金额：1000.00"_s},
        {"receivable add",
         [] {},
         [] {
             return SaveGetPay(UnsavedGetPay, QString::fromUtf16(ReceivableKind), getPayInput(u"500"_s, u"年卡"_s)).status
                    == GetPayResult::Status::Saved;
         },
         u"新增应收|应收 张三||录入时间：2026-12-09；客户名称：张三；应收金额：500.00；收支种类：会员卡；"
         u"业务员：李四；备注信息：年卡"_s},
        {"payable edit",
         [] {
             // The payable is saved with an empty remark, which the expected row shows as an empty
             // remark field.
             getPay = SaveGetPay(UnsavedGetPay, QString::fromUtf16(PayableKind), getPayInput(u"80"_s, QString())).index;
         },
         [] {
             return SaveGetPay(getPay, QString::fromUtf16(PayableKind), getPayInput(u"100000"_s, u"房租"_s)).status
                    == GetPayResult::Status::Saved;
         },
         u"修改应付|应付 张三|应付金额：80.00；备注信息：|应付金额：100000.00；备注信息：房租"_s},
        {"receivable delete with its money",
         preparePaidGetPay,
         [] {
             bool moneyDeleted = false;
             QString error;
             // The case passes only if the receivable is deleted and the flag reports its money
             // records gone as well.
             return DeleteGetPay(getPay, QString::fromUtf16(ReceivableKind), true, &moneyDeleted, &error)
                        == DeleteGetPayOutcome::Deleted
                    && moneyDeleted;
         },
         u"删除应收|应收 张三|"_s + getPayFields + u"|"_s},
        {"new receivable cancelled",
         preparePaidGetPay,
         [] {
             bool moneyDeleted = false;
             QString error;
             return DiscardUnconfirmedGetPay(getPay, &moneyDeleted, &error) && moneyDeleted;
         },
         u"取消新增应收|应收 张三|"_s + getPayFields + u"|"_s},
        {"account delete",
         prepareRecord,
         [] {
             QString error;
             // The old values summarize the prepared record: one record totalling 120.50.
             return DeleteAccount(bank, u"工行"_s, &error) == DeleteAccountOutcome::Deleted;
         },
         u"删除帐户|工行|收支记录：1笔；收支合计：120.50|"_s},
    };
    return all;
}

} // namespace

void FinanceAuditTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    clock = std::make_unique<FakeClock>(QDateTime(today, QTime(9, 30)));
    // The name that opens the expected stamp; cleanup clears it.
    globals().CurrentUser = u"会计"_s;
    QString error;
    QCOMPARE(int(AddAccount({u"工行"_s, account::Bank, 0, {}}, &error)), int(SaveAccountOutcome::Saved));
    std::optional<AccountRecord> found;
    // Both the call's success and a found record are required before its index is kept.
    QVERIFY(FindAccount(u"工行"_s, &found, &error) && found);
    bank = found->index;
}

void FinanceAuditTest::cleanup()
{
    globals().CurrentUser.clear();
    clock.reset();
    program.reset();
}

void FinanceAuditTest::eachActionWritesOneRow_data()
{
    addAuditCaseRows(cases());
}

void FinanceAuditTest::eachActionWritesOneRow()
{
    QFETCH(int, index);
    checkWritesOneRow(cases()[index], u"会计 2026-12-11 09:30:00"_s);
}

void FinanceAuditTest::failedLogRowLeavesNoChange_data()
{
    addAuditCaseRows(cases());
}

void FinanceAuditTest::failedLogRowLeavesNoChange()
{
    QFETCH(int, index);
    checkFailedLogLeavesNoChange(cases()[index]);
}

QTEST_GUILESS_MAIN(FinanceAuditTest)
#include "FinanceAuditTest.moc"
