/*
 * Tests salted password hashing, how a typed password is matched against a stored hashed or plain
 * value, and the hashing of plain-text keys when a database is opened. Each case starts from a new
 * TestProgram with a freshly created database. Users are inserted straight into Power rows, so
 * their PowerKey is stored exactly as given, and read back with keyOf.
 */
#include "Database.h"
#include "RefusingTrigger.h"
#include "Passwords.h"
#include "Query.h"
#include "Rows.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Password hashing and the hashing of plain-text passwords when a file is opened.
class PasswordsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hashIsSaltedAndNotThePassword();
    void emptyPasswordStaysEmpty();
    void passwordAgainstStoredValue_data();
    void passwordAgainstStoredValue();
    void plainPasswordsAreHashedAtOpen();
    void hashingAtOpenIsAllOrNothing();

private:
    // Inserts without any hashing and returns the new row's PowerIndex. An insert error goes into
    // a local string and is not checked.
    int addUser(const QString& name, const QString& key);
    QString keyOf(int user);
    std::unique_ptr<TestProgram> program;
};

void PasswordsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void PasswordsTest::cleanup()
{
    program.reset();
}

int PasswordsTest::addUser(const QString& name, const QString& key)
{
    QString error;
    return int(
        insertRow(Database::connection(), u"Power"_s, {{u"PowerName"_s, name}, {u"PowerKey"_s, key}}, &error));
}

QString PasswordsTest::keyOf(int user)
{
    return scalar(u"Select PowerKey From Power Where PowerIndex = ?"_s, {user}).toString();
}

void PasswordsTest::hashIsSaltedAndNotThePassword()
{
    const auto first = HashPassword(u"密码1234"_s);
    const auto second = HashPassword(u"密码1234"_s);
    QVERIFY(first && second);
    QVERIFY(!first->contains(u"1234"_s));
    QVERIFY2(first->startsWith(u"$argon2id$"_s), qPrintable(*first));
    // Two hashes of the same password must differ.
    QVERIFY(*first != *second); // a salt of its own each time
    QVERIFY(IsPasswordHash(*first));
    QVERIFY(!IsPasswordHash(u"1234"_s));
    // The $argon2id$ prefix alone does not make a value count as a hash.
    QVERIFY(!IsPasswordHash(u"$argon2id$not a hash"_s));
}

void PasswordsTest::emptyPasswordStaysEmpty()
{
    // An empty password gives an engaged optional holding an empty string, not a failure, so users
    // without a password keep an empty key.
    QCOMPARE(HashPassword(QString()), std::optional<QString>(QString()));
}

void PasswordsTest::passwordAgainstStoredValue_data()
{
    QTest::addColumn<QString>("password"); // behind the stored value
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << u"Secret 秘"_s << true << u"Secret 秘"_s << true;
    QTest::newRow("other case") << u"Secret 秘"_s << true << u"secret 秘"_s << false;
    QTest::newRow("trailing blank") << u"Secret 秘"_s << true << u"Secret 秘 "_s << false;
    QTest::newRow("empty typed") << u"Secret 秘"_s << true << u""_s << false;
    // The stored hash itself, typed as the password, must be rejected.
    QTest::newRow("the hash typed") << u"Secret 秘"_s << true << u"<hash>"_s << false;
    QTest::newRow("empty password, empty typed") << u""_s << true << u""_s << true;
    QTest::newRow("empty password, something typed") << u""_s << true << u"x"_s << false;
    QTest::newRow("not yet hashed, right") << u"1234"_s << false << u"1234"_s << true;
    QTest::newRow("not yet hashed, wrong") << u"1234"_s << false << u"12345"_s << false;
}

void PasswordsTest::passwordAgainstStoredValue()
{
    QFETCH(QString, password);
    QFETCH(bool, hashed);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // value() throws bad_optional_access if hashing fails, which ends the case with an error.
    const QString stored = hashed ? HashPassword(password).value() : password;
    if (typed == u"<hash>"_s)
        typed = stored;
    QCOMPARE(PasswordMatches(stored, typed), accepted);
}

// Files from before hashing: every plain password is hashed on open, users
// who never log in included, and each still logs in with its password.
void PasswordsTest::plainPasswordsAreHashedAtOpen()
{
    const int plain = addUser(u"前台"_s, u"1234"_s);
    const int other = addUser(u"夜班"_s, u"$ecret"_s);
    const int empty = addUser(u"无密码"_s, QString());
    const QString alreadyHashed = HashPassword(u"abc"_s).value();
    const int hashed = addUser(u"会计"_s, alreadyHashed);
    // Closing and opening again is what runs the hashing at open on these rows.
    Database::close();
    QString error;
    QVERIFY2(Database::open(program->databaseTarget(), &error), qPrintable(error));
    QVERIFY(IsPasswordHash(keyOf(plain)));
    QVERIFY(PasswordMatches(keyOf(plain), u"1234"_s));
    QVERIFY(!PasswordMatches(keyOf(plain), u"4321"_s));
    QVERIFY(IsPasswordHash(keyOf(other)));
    QVERIFY(PasswordMatches(keyOf(other), u"$ecret"_s));
    QCOMPARE(keyOf(empty), QString());
    QCOMPARE(keyOf(hashed), alreadyHashed); // not hashed twice
    // No row keeps either plain key, checked directly in SQL rather than through the helpers.
    QCOMPARE(countRows(u"Select * From Power Where PowerKey In ('1234', '$ecret')"_s), 0);
}

void PasswordsTest::hashingAtOpenIsAllOrNothing()
{
    const int first = addUser(u"甲"_s, u"one"_s);
    addUser(u"乙"_s, u"two"_s);
    // The second row's update fails after the first row's went through.
    QVERIFY(addRefusingTrigger(Database::connection(), u"StopSecond"_s, u"Before Update On Power"_s, u"refused"_s,
                               u"old.PowerName = '乙'"_s));
    QString error;
    // Called directly, without reopening, so the trigger's refusal comes back as this call's
    // error.
    QVERIFY(!HashPlainPasswords(Database::connection(), &error));
    QVERIFY2(error.contains(u"refused"_s), qPrintable(error));
    // The first row's update went through before the failure, yet its key is still plain: the
    // whole batch was undone.
    QCOMPARE(keyOf(first), u"one"_s);
    QCOMPARE(countRows(u"Select * From Power Where PowerKey In ('one', 'two')"_s), 2);
}

QTEST_MAIN(PasswordsTest)
#include "PasswordsTest.moc"
