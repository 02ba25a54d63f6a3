/*
 * Checks the account rules in Accounts.h against a fresh database for each test. The helpers write
 * accounts through AddAccount but write money records straight into MoneyTable, so each check
 * exercises one account function at a time. The starting database already holds a reserved row at
 * key 1 and the cash account 现金 at key 2. That is why accountRows reads keys above 1 and expects
 * 现金 first. Amounts stored as doubles are compared either as row text like "100.0" or as integer
 * totals counted in hundredths.
 */
#include "Accounts.h"
#include "AccountBook.h"
#include "Amounts.h"
#include "Database.h"
#include "DateText.h"
#include "Globals.h"
#include "MoneyTotals.h"
#include "RowTexts.h"
#include "Rows.h"
#include "Settings.h"
#include "TestProgram.h"
#include "Transfer.h"

#include <QSqlQuery>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Lets addColumn and QFETCH carry SaveAccountOutcome values in data-driven rows.
Q_DECLARE_METATYPE(gw::SaveAccountOutcome)

// Accounts as rules: names unique without regard to Latin case, deletion with
// its records, exact balances and the account book.
class AccountsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addRefusesTakenNames_data();
    void addRefusesTakenNames();
    void editRenames_data();
    void editRenames();
    void editOfAnAccountRenamedMeanwhileChangesNothing();
    void findTakesTheExactSpellingFirst();
    void nameFindsItselfWhateverItsLetters_data();
    void nameFindsItselfWhateverItsLetters();
    void deleteTakesItsRecordsAndRecomputesWhatTheyPaid();
    void deleteRefusesTheCheckoutAccount();
    void deleteOfAnAccountRenamedMeanwhileChangesNothing();
    void balancesAreExact_data();
    void balancesAreExact();
    void balanceCountsRecordsUpToTheDay();
    void accountBook_data();
    void accountBook();
    void unknownBookKeepsTheFilter();
    void bookListsItsAccounts();
    void searchFilter_data();
    void searchFilter();
    void openingAmountText_data();
    void openingAmountText();
    void monthRecordsOfAnAccount_data();
    void monthRecordsOfAnAccount();

private:
    int account(const QString& name, int type, double base = 0, const QString& remark = {});
    void money(int account, double sum, const QDate& day, int getPay = 0);
    QStringList accountRows();
    std::unique_ptr<TestProgram> program;
    // A fixed day keeps the dated records and the balance checks independent of the real clock.
    const QDate day{2026, 12, 11};
};

void AccountsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void AccountsTest::cleanup()
{
    program.reset();
}

// Setup failures abort the run with qFatal, since no later check means anything without the
// account. The key is read back by exact name, so it relies on the name just saved being unique.
int AccountsTest::account(const QString& name, int type, double base, const QString& remark)
{
    QString error;
    const SaveAccountOutcome outcome = AddAccount({name, type, base, remark}, &error);
    if (outcome != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

// The kind follows the sign: a negative sum is an expense, and zero or more is income. Only
// MoneySum carries the amount here. MoneyIn and MoneyOut are not set, and getPay is stored as
// given, 0 when no GetPay row is linked.
void AccountsTest::money(int accountIndex, double sum, const QDate& on, int getPay)
{
    QString error;
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, sum < 0 ? u"财务支出"_s : u"财务收入"_s},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyGetPay"_s, getPay},
                   {u"MoneyCreateTime"_s, toDbText(on)},
                   {u"MoneySum"_s, sum}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

// Every real account as "name/type/base/remark", in key order.
QStringList AccountsTest::accountRows()
{
    // rowTexts joins each row's fields with "/"; AccountBase comes back as "100.0", and an empty
    // remark as nothing after the last slash.
    return rowTexts(u"Select AccountName, AccountType, AccountBase, AccountRemark "
                    u"From Account Where AccountIndex > 1 Order By AccountIndex"_s);
}

void AccountsTest::addRefusesTakenNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<SaveAccountOutcome>("outcome");
    QTest::newRow("same name") << u"ICBC 基本户"_s << SaveAccountOutcome::DuplicateName;
    QTest::newRow("other Latin case") << u"icbc 基本户"_s << SaveAccountOutcome::DuplicateName;
    QTest::newRow("new name") << u"ICBC 一般户"_s << SaveAccountOutcome::Saved;
    // Only Latin letters fold: full-width letters are other characters.
    QTest::newRow("full-width letters") << u"ＩＣＢＣ 基本户"_s << SaveAccountOutcome::Saved;
}

// The expected rows always start with 现金 and the ICBC account. The new row is appended only on
// Saved, so a refused add must leave the table exactly as it was.
void AccountsTest::addRefusesTakenNames()
{
    QFETCH(QString, name);
    QFETCH(SaveAccountOutcome, outcome);
    account(u"ICBC 基本户"_s, account::Bank, 100);
    QString error;
    QCOMPARE(AddAccount({name, account::Cash, 5, u"新"_s}, &error), outcome);
    QStringList expected = {u"现金/2/0.0/"_s, u"ICBC 基本户/1/100.0/"_s};
    if (outcome == SaveAccountOutcome::Saved)
        expected << name + u"/2/5.0/新"_s;
    QCOMPARE(accountRows(), expected);
}

void AccountsTest::editRenames_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<SaveAccountOutcome>("outcome");
    QTest::newRow("own name") << u"Bank A"_s << SaveAccountOutcome::Saved;
    QTest::newRow("another case of its own name") << u"BANK a"_s << SaveAccountOutcome::Saved;
    QTest::newRow("new name") << u"农行"_s << SaveAccountOutcome::Saved;
    QTest::newRow("another account's name") << u"Bank B"_s << SaveAccountOutcome::DuplicateName;
    QTest::newRow("another account's name in another case")
        << u"bank b"_s << SaveAccountOutcome::DuplicateName;
}

// Every case edits the type, base and remark too. A refused rename must keep all of them, not only
// the old name.
void AccountsTest::editRenames()
{
    QFETCH(QString, newName);
    QFETCH(SaveAccountOutcome, outcome);
    const int a = account(u"Bank A"_s, account::Bank, 100, u"卡号 1"_s);
    account(u"Bank B"_s, account::Bank, 200);
    money(a, 50, day);
    QString error;
    // EditAccount takes the key and the name the window showed; both have to match the stored row.
    QCOMPARE(EditAccount(a, u"Bank A"_s, {newName, account::Cash, 300, u"卡号 2"_s}, &error), outcome);
    const QString edited =
        outcome == SaveAccountOutcome::Saved ? newName + u"/2/300.0/卡号 2"_s : u"Bank A/1/100.0/卡号 1"_s;
    QCOMPARE(accountRows(), (QStringList{u"现金/2/0.0/"_s, edited, u"Bank B/1/200.0/"_s}));
    // Records point to the key: a rename moves nothing.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAccount = ?"_s, {a}), 1);
}

// The first edit plays the other window's rename. The second still carries the stale name "Bank A"
// for the same key, so it is NotFound and its new name, type and base are discarded.
void AccountsTest::editOfAnAccountRenamedMeanwhileChangesNothing()
{
    // The window read "Bank A"; someone renamed it before the save.
    const int a = account(u"Bank A"_s, account::Bank, 100);
    QString error;
    QCOMPARE(EditAccount(a, u"Bank A"_s, {u"Bank C"_s, account::Bank, 100, {}}, &error),
             SaveAccountOutcome::Saved);
    QCOMPARE(EditAccount(a, u"Bank A"_s, {u"Bank D"_s, account::Cash, 1, {}}, &error),
             SaveAccountOutcome::NotFound);
    QCOMPARE(accountRows(), (QStringList{u"现金/2/0.0/"_s, u"Bank C/1/100.0/"_s}));
}

// FindAccount returns true when the lookup ran, even if nothing matched; the optional says whether
// an account was found.
void AccountsTest::findTakesTheExactSpellingFirst()
{
    account(u"Petty"_s, account::Cash, 1);
    QString error;
    std::optional<AccountRecord> found;
    QVERIFY(FindAccount(u"PETTY"_s, &found, &error));
    QVERIFY(found);
    QCOMPARE(found->settings.name, u"Petty"_s);
    QCOMPARE(found->settings.type, account::Cash);
    // A prefix is not a match: the lookup compares whole names, unlike the search filter.
    QVERIFY(FindAccount(u"Pett"_s, &found, &error));
    QVERIFY(!found);
    // The reserved row is no account, even though its name is empty.
    QVERIFY(FindAccount(QString(), &found, &error));
    QVERIFY(!found);
}

void AccountsTest::nameFindsItselfWhateverItsLetters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("otherCase");
    QTest::newRow("full-width letters") << u"ＶＩＰ 储值"_s << u"ＶＩＰ"_s << u"ｖｉｐ 储值"_s;
    QTest::newRow("accented letters") << u"Caisse École"_s << u"École"_s << u"Caisse école"_s;
    QTest::newRow("Greek letters") << u"Ταμείο Α"_s << u"Ταμείο"_s << u"ταμείο α"_s;
}

void AccountsTest::nameFindsItselfWhateverItsLetters()
{
    // Where the typed text was folded by other rules than the stored name
    // (a server whose locale folds "É" and "Ａ" beside columns that fold A-Z
    // only), such an account was not found by its own name and could be
    // added a second time.
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, otherCase);
    const int index = account(name, account::Bank, 10);
    QString error;
    std::optional<AccountRecord> found;
    QVERIFY(FindAccount(name, &found, &error));
    QVERIFY(found);
    QCOMPARE(found->index, index);
    // The exact stored name counts as taken whatever its letters.
    QCOMPARE(AddAccount({name, account::Cash, 5, {}}, &error), SaveAccountOutcome::DuplicateName);
    QStringList listed;
    // The search filter finds the account by a part of its name typed in the same letters, so a
    // substring match works here too.
    QVERIFY(ListAccountNames(AccountSearchFilter(typed, {}), &listed, &error));
    QCOMPARE(listed, QStringList{name});
    // Only A-Z fold, on every engine: other letters count as typed.
    QVERIFY(FindAccount(otherCase, &found, &error));
    QVERIFY(!found);
    // Because these letters do not fold, the other-case spelling is a distinct name and becomes a
    // second account.
    QCOMPARE(AddAccount({otherCase, account::Cash, 5, {}}, &error), SaveAccountOutcome::Saved);
    QCOMPARE(accountRows(), (QStringList{u"现金/2/0.0/"_s, name + u"/1/10.0/"_s, otherCase + u"/2/5.0/"_s}));
}

// The receivable GetPay row is billed 1000.1, with 500.3 paid (GetPaySum2) and 499.8 owed
// (GetPaySum3). Two payments are linked to it: 200.1 from the bank account and 300.2 from the
// other one. Deleting the bank account removes its 200.1, leaving 300.2 paid and 1000.1 − 300.2 =
// 699.9 owed. The payable row has no linked records and must keep 7/73.
void AccountsTest::deleteTakesItsRecordsAndRecomputesWhatTheyPaid()
{
    const int bank = account(u"工行"_s, account::Bank, 1000);
    const int other = account(u"农行"_s, account::Bank, 0);
    QString error;
    const int receivable = int(insertRow(Database::connection(), u"GetPay"_s,
                                         {{u"GetPayKind"_s, u"应收"_s},
                                          {u"GetPaySum"_s, 1000.1},
                                          {u"GetPaySum2"_s, 500.3},
                                          {u"GetPaySum3"_s, 499.8}},
                                         &error));
    const int untouched = int(insertRow(
        Database::connection(), u"GetPay"_s,
        {{u"GetPayKind"_s, u"应付"_s}, {u"GetPaySum"_s, 80}, {u"GetPaySum2"_s, 7}, {u"GetPaySum3"_s, 73}},
        &error));
    money(bank, 200.1, day, receivable);
    money(other, 300.2, day, receivable);
    money(bank, 30, day);
    // The transfer writes one record per leg, one on each account, so deleting one side must still
    // leave the other leg.
    const TransferResult transfer = RunTransfer({u"工行"_s, u"农行"_s, u"150"_s, day, u"存现"_s}, day, false);
    QCOMPARE(int(transfer.status), int(TransferResult::Status::Saved));

    QCOMPARE(DeleteAccount(bank, u"工行"_s, &error), DeleteAccountOutcome::Deleted);
    QCOMPARE(accountRows(), (QStringList{u"现金/2/0.0/"_s, u"农行/1/0.0/"_s}));
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAccount = ?"_s, {bank}), 0);
    // The other leg of the transfer stays on its own account.
    QCOMPARE(rowTexts(u"Select MoneyAccount, MoneyUser, MoneySum From MoneyTable Order By MoneyIndex"_s, {}, u":"_s)
                 .join(u","_s),
             u"%1::300.2,%1:工行->调入:150.0"_s.arg(other));
    QCOMPARE(rowTexts(u"Select GetPaySum2, GetPaySum3 From GetPay Where GetPayIndex = ?"_s, {receivable}),
             QStringList{u"300.2/699.9"_s});
    QCOMPARE(rowTexts(u"Select GetPaySum2, GetPaySum3 From GetPay Where GetPayIndex = ?"_s, {untouched}),
             QStringList{u"7.0/73.0"_s});
}

void AccountsTest::deleteRefusesTheCheckoutAccount()
{
    const int bank = account(u"工行"_s, account::Bank);
    // Key 2 is 现金, the checkout account while AccountForBill is unset.
    money(2, 10, day);
    money(bank, 20, day);
    QString error;
    QCOMPARE(DeleteAccount(2, u"现金"_s, &error), DeleteAccountOutcome::CheckoutAccount);
    QVERIFY(writeSetting(Setting::AccountForBill, QString::number(bank)));
    // After the setting names the bank account, the bank account is the one refused. A refusal
    // must delete neither the account nor its records.
    QCOMPARE(DeleteAccount(bank, u"工行"_s, &error), DeleteAccountOutcome::CheckoutAccount);
    QCOMPARE(accountRows(), (QStringList{u"现金/2/0.0/"_s, u"工行/1/0.0/"_s}));
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 2);
    // Once checkout takes another account, the old one may go.
    QCOMPARE(DeleteAccount(2, u"现金"_s, &error), DeleteAccountOutcome::Deleted);
    QCOMPARE(accountRows(), (QStringList{u"工行/1/0.0/"_s}));
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
}

void AccountsTest::deleteOfAnAccountRenamedMeanwhileChangesNothing()
{
    const int bank = account(u"工行"_s, account::Bank);
    money(bank, 20, day);
    QString error;
    // A right key with the wrong name and a missing key with a right name are both NotFound, and
    // neither deletes anything.
    QCOMPARE(DeleteAccount(bank, u"建行"_s, &error), DeleteAccountOutcome::NotFound);
    QCOMPARE(DeleteAccount(99, u"工行"_s, &error), DeleteAccountOutcome::NotFound);
    QCOMPARE(accountRows(), (QStringList{u"现金/2/0.0/"_s, u"工行/1/0.0/"_s}));
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
}

// In plain double sums, 0.1 + 0.2 lands just above 0.3 and ten 0.1s just below 1. These rows
// demand the decimal results instead. "One fen short" is 0.1 + 0.2 − 0.31 = −0.01. Base 0.005 plus
// 1 must give "1.005", so the opening amount is not rounded to fen.
void AccountsTest::balancesAreExact_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<QList<double>>("records");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.1 + 0.2") << 0.0 << QList<double>{0.1, 0.2} << u"0.3"_s;
    QTest::newRow("0.7 + 0.1") << 0.0 << QList<double>{0.7, 0.1} << u"0.8"_s;
    QTest::newRow("opening 0.1 + 0.2") << 0.1 << QList<double>{0.2} << u"0.3"_s;
    QTest::newRow("zero") << 500.0 << QList<double>{-200.5, -299.5} << u"0"_s;
    QTest::newRow("one fen short") << 0.0 << QList<double>{0.1, 0.2, -0.31} << u"-0.01"_s;
    QTest::newRow("ten times 0.1") << 0.0 << QList<double>(10, 0.1) << u"1"_s;
    QTest::newRow("opening kept as stored") << 0.005 << QList<double>{1} << u"1.005"_s;
}

void AccountsTest::balancesAreExact()
{
    QFETCH(double, base);
    QFETCH(QList<double>, records);
    QFETCH(QString, text);
    const int a = account(u"A"_s, account::Bank, base);
    for (const double sum : records)
        money(a, sum, day);
    QString error;
    const std::optional<double> balance = AccountBalance(a, day, &error);
    QVERIFY2(balance, qPrintable(error));
    QCOMPARE(AmountToText(*balance), text);
    // The nearest double to the decimal result, not one that drifted off it.
    QVERIFY(*balance == text.toDouble());
}

// Records fall 40 days before, 10 days before, on, and one day after the day, plus one on account
// 2. Up to the day counts 1 + 10 + 100 = 111 yuan, returned as 11100 hundredths. With the base of
// 100 the balance is 211. December alone holds 10 + 100 + 1000 = 1110 yuan, or 111000. A range
// with no records gives 0, not nullopt.
void AccountsTest::balanceCountsRecordsUpToTheDay()
{
    const int a = account(u"A"_s, account::Bank, 100);
    money(a, 1, day.addDays(-40));
    money(a, 10, QDate(2026, 12, 1));
    money(a, 100, day);
    money(a, 1000, day.addDays(1));
    money(2, 10000, day);
    QString error;
    QCOMPARE(AccountMoneyUpTo(a, day, &error), std::optional<qint64>(11100));
    QCOMPARE(AccountBalance(a, day, &error), std::optional<double>(211));
    QCOMPARE(AccountMoneyBetween(a, QDate(2026, 12, 1), QDate(2026, 12, 31), &error),
             std::optional<qint64>(111000));
    QCOMPARE(AccountMoneyBetween(a, QDate(2025, 1, 1), QDate(2025, 1, 31), &error), std::optional<qint64>(0));
}

void AccountsTest::accountBook_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("picture");
    // "5" selects both types, the only book whose filter needs two bound values.
    QTest::newRow("no type") << u"0"_s << u" And (AccountType = ?)"_s << QVariantList{0}
                             << u"Res/EmptyAccount.bmp"_s;
    QTest::newRow("bank") << u"1"_s << u" And (AccountType = ?)"_s << QVariantList{1}
                          << u"Res/CompanyAccount2.bmp"_s;
    QTest::newRow("cash") << u"2"_s << u" And (AccountType = ?)"_s << QVariantList{2}
                          << u"Res/CompanyAccount3.bmp"_s;
    QTest::newRow("both") << u"5"_s << u" And ((AccountType = ?) Or (AccountType = ?))"_s
                          << QVariantList{1, 2} << u"Res/CompanyAccount.bmp"_s;
}

void AccountsTest::accountBook()
{
    QFETCH(QString, value);
    QFETCH(QString, filter);
    QFETCH(QVariantList, values);
    QFETCH(QString, picture);
    // ChooseAccountBook only stores the setting. LoadAccountBook reads it back, sets the global
    // book filter and returns the book's picture.
    QVERIFY(ChooseAccountBook(value));
    QCOMPARE(readSetting(Setting::AccountType), value);
    QCOMPARE(LoadAccountBook(), std::optional<QString>(picture));
    QCOMPARE(globals().AccountBookFilter, SqlText(filter, values));
}

void AccountsTest::unknownBookKeepsTheFilter()
{
    QVERIFY(ChooseAccountBook(QString::fromUtf16(CashBook)));
    QVERIFY(LoadAccountBook());
    // The stored choice is accepted even when it names no book. Loading it returns nullopt and
    // leaves the cash book's filter from the earlier load in place.
    for (const QString& value : {u"3"_s, u"x"_s, QString()}) {
        QVERIFY(ChooseAccountBook(value));
        QCOMPARE(LoadAccountBook(), std::nullopt);
        QCOMPARE(globals().AccountBookFilter, SqlText(u" And (AccountType = ?)"_s, {2}));
    }
}

void AccountsTest::bookListsItsAccounts()
{
    account(u"工行"_s, account::Bank);
    account(u"备用金"_s, account::Cash);
    account(u"未分类"_s, account::NoType);
    QString error;
    QStringList names;
    const std::pair<const char16_t*, QStringList> books[] = {
        {BankBook, {u"工行"_s}},
        {CashBook, {u"现金"_s, u"备用金"_s}},
        {BothBooks, {u"现金"_s, u"工行"_s, u"备用金"_s}},
    };
    // The account of no type shows in none of the books; the cash and bank books list in key
    // order.
    for (const auto& [value, expected] : books) {
        QVERIFY(ListAccountNames(AccountBookFor(QString::fromUtf16(value))->filter, &names, &error));
        QCOMPARE(names, expected);
    }
}

void AccountsTest::searchFilter_data()
{
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<QString>("remarkText");
    QTest::addColumn<QStringList>("names");
    // The three accounts below join 现金 from the starting database, which only the empty filter
    // lists.
    QTest::newRow("nothing typed lists all")
        << QString() << QString() << QStringList{u"现金"_s, u"Bank of X"_s, u"bank 100%"_s, u"备用金"_s};
    QTest::newRow("name, any case") << u"BANK"_s << QString() << QStringList{u"Bank of X"_s, u"bank 100%"_s};
    // "%" matches only a literal percent sign, so typed text is not treated as a LIKE wildcard.
    QTest::newRow("percent is a plain character") << u"%"_s << QString() << QStringList{u"bank 100%"_s};
    QTest::newRow("remark") << QString() << u"卡号"_s << QStringList{u"Bank of X"_s, u"备用金"_s};
    QTest::newRow("both") << u"bank"_s << u"卡号"_s << QStringList{u"Bank of X"_s};
}

void AccountsTest::searchFilter()
{
    QFETCH(QString, nameText);
    QFETCH(QString, remarkText);
    QFETCH(QStringList, names);
    account(u"Bank of X"_s, account::Bank, 0, u"卡号 6222"_s);
    account(u"bank 100%"_s, account::Bank);
    account(u"备用金"_s, account::Cash, 0, u"卡号无"_s);
    const SqlText filter = AccountSearchFilter(nameText, remarkText);
    // An empty filter is expected exactly when both fields are empty; one typed field is enough
    // for a condition.
    QCOMPARE(filter.isEmpty(), nameText.isEmpty() && remarkText.isEmpty());
    QStringList listed;
    QString error;
    QVERIFY(ListAccountNames(filter, &listed, &error));
    QCOMPARE(listed, names);
}

void AccountsTest::openingAmountText_data()
{
    QTest::addColumn<QString>("text");
    // The other rows give either one of the two shared money-entry messages or the per-text "not a
    // valid amount" message, quoting what was typed.
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<double>("amount");
    const QString notNumeric = u"金额格式有误，请重新输入"_s;
    const QString tooPrecise = u"金额内容可能有误，请重新输入"_s;
    QTest::newRow("whole") << u"100"_s << QString() << 100.0;
    QTest::newRow("negative") << u"-5"_s << QString() << -5.0;
    QTest::newRow("negative two places") << u"-12.34"_s << QString() << -12.34;
    QTest::newRow("negative zero") << u"-0"_s << QString() << 0.0;
    QTest::newRow("trailing point") << u"12."_s << QString() << 12.0;
    QTest::newRow("leading point") << u".5"_s << QString() << 0.5;
    // The largest magnitude accepted is 9999999999.99; one more whole unit in either direction is
    // refused as out of range.
    QTest::newRow("largest counted") << u"-9999999999.99"_s << QString() << -9999999999.99;
    // The money entry's checks and messages: an opening amount is money too.
    QTest::newRow("three decimals") << u"12.345"_s << tooPrecise << 0.0;
    QTest::newRow("half a fen") << u"0.005"_s << tooPrecise << 0.0;
    QTest::newRow("negative half a fen") << u"-0.005"_s << tooPrecise << 0.0;
    QTest::newRow("exponent") << u"1e5"_s << notNumeric << 0.0;
    QTest::newRow("plus") << u"+5"_s << notNumeric << 0.0;
    QTest::newRow("blank before") << u" 12"_s << notNumeric << 0.0;
    QTest::newRow("blank after") << u"12 "_s << notNumeric << 0.0;
    QTest::newRow("blank after minus") << u"- 5"_s << notNumeric << 0.0;
    QTest::newRow("minus alone") << u"-"_s << notNumeric << 0.0;
    QTest::newRow("two minus") << u"--5"_s << notNumeric << 0.0;
    QTest::newRow("minus after") << u"5-"_s << notNumeric << 0.0;
    QTest::newRow("empty") << QString() << notNumeric << 0.0;
    QTest::newRow("thousands separator") << u"1,000"_s << notNumeric << 0.0;
    QTest::newRow("letters") << u"abc"_s << notNumeric << 0.0;
    QTest::newRow("infinity") << u"inf"_s << notNumeric << 0.0;
    QTest::newRow("beyond counting") << u"1e300"_s << notNumeric << 0.0;
    QTest::newRow("full-width digit") << u"１２"_s << notNumeric << 0.0;
    QTest::newRow("point alone") << u"."_s << u"“.”不是有效的金额"_s << 0.0;
    QTest::newRow("minus point") << u"-."_s << u"“-.”不是有效的金额"_s << 0.0;
    QTest::newRow("two points") << u"1..2"_s << u"“1..2”不是有效的金额"_s << 0.0;
    // Out-of-range amounts get the quoted message, not the generic one.
    QTest::newRow("too large") << u"10000000000"_s << u"“10000000000”不是有效的金额"_s << 0.0;
    QTest::newRow("too small") << u"-10000000000"_s << u"“-10000000000”不是有效的金额"_s << 0.0;
}

void AccountsTest::openingAmountText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, amount);
    QString error;
    const std::optional<double> value = OpeningAmountFromText(text, &error);
    QCOMPARE(error, message);
    // A value is returned exactly when no message is set, so a refused text never yields a number.
    QCOMPARE(bool(value), message.isEmpty());
    if (value) {
        QCOMPARE(*value, amount);
        if (amount == 0)
            QVERIFY(!std::signbit(*value)); // "-0" is stored as 0
    }
}

// Each month runs from its first midnight up to, but not including, the next month's first
// midnight. December's end is in the next year, and leap February ends on March 1, so the 29th
// falls inside.
void AccountsTest::monthRecordsOfAnAccount_data()
{
    QTest::addColumn<QDate>("financeDate");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("dayAfter");
    QTest::newRow("last day of December")
        << QDate(2026, 12, 31) << u"2026-12-01 00:00:00"_s << u"2027-01-01 00:00:00"_s;
    QTest::newRow("leap February") << QDate(2028, 2, 10) << u"2028-02-01 00:00:00"_s
                                   << u"2028-03-01 00:00:00"_s;
}

void AccountsTest::monthRecordsOfAnAccount()
{
    QFETCH(QDate, financeDate);
    QFETCH(QString, first);
    QFETCH(QString, dayAfter);
    // The apostrophe in the name must reach the query as a bound value in both filters, not as
    // text in the SQL.
    const AccountMonthFilters filters = AccountMonthRecords(u"O'Brien"_s, financeDate);
    QCOMPARE(filters.reportFilter,
             SqlText(u" And (MoneyCreateTime >= ? And MoneyCreateTime < ?) And (AccountName = ?)"_s,
                     {first, dayAfter, u"O'Brien"_s}));
    QCOMPARE(filters.accountFilter, SqlText(u" And (AccountName = ?)"_s, {u"O'Brien"_s}));
    // startDate is the month's first day, the date part of the lower bound.
    QCOMPARE(filters.startDate, QDate::fromString(first.left(10), Qt::ISODate));
}

QTEST_GUILESS_MAIN(AccountsTest)
#include "AccountsTest.moc"
