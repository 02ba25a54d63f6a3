/*
 * Tests for the change-log writer: each row's user, time and texts; a refused insert that fails
 * the caller and rolls back its open transaction; the before/after texts built only from changed
 * fields; and money formatting. init gives every test a fresh database with a current user, and
 * cleanup clears that user, so no test sees another's rows.
 */
#include "AuditLog.h"
#include "Database.h"
#include "RefusingTrigger.h"
#include "Globals.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The change log's writer: one row with the user, the time and the texts, and
// a failed insert that takes the surrounding change down with it.
class AuditLogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesOneRowWithUserAndTime();
    void failedInsertRollsBackTheChange();
    void changesListOnlyEditedFields();
    void moneyIsShownToTheFen_data();
    void moneyIsShownToTheFen();

private:
    std::unique_ptr<TestProgram> program;
};

void AuditLogTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // The logged row takes its user from here, which is why the first test expects this name in
    // AuditUser.
    globals().CurrentUser = u"小李"_s;
}

void AuditLogTest::cleanup()
{
    globals().CurrentUser.clear();
    program.reset();
}

void AuditLogTest::writesOneRowWithUserAndTime()
{
    // The fixed clock makes AuditTime predictable; it is stored as "yyyy-MM-dd hh:mm:ss".
    FakeClock clock(QDateTime(QDate(2026, 12, 11), QTime(9, 5, 7)));
    QString error;
    QVERIFY2(WriteAuditLog(Database::connection(), u"删除房间"_s, u"A01"_s, u"价格：20.00"_s, QString(), &error),
             qPrintable(error));
    QCOMPARE(countRows(u"Select * From AuditLog"_s), 1);
    // In SQL, "||" gives NULL if any column is NULL, so this match also shows that the empty
    // "after" text is stored as an empty string. That is why the result ends in a bare '|'.
    QCOMPARE(scalar(u"Select AuditTime || '|' || AuditUser || '|' || AuditAction || '|' || AuditObject || '|' || "
                    u"AuditBefore || '|' || AuditAfter From AuditLog"_s)
                 .toString(),
             u"2026-12-11 09:05:07|小李|删除房间|A01|价格：20.00|"_s);
}

void AuditLogTest::failedInsertRollsBackTheChange()
{
    // The trigger refuses every AuditLog insert with "log full". WriteAuditLog must then return
    // false and pass the database's message on.
    QVERIFY(addRefusingTrigger(Database::connection(), u"NoLog"_s, u"Before Insert On AuditLog"_s, u"log full"_s));
    QString error;
    {
        // The transaction is never committed, so it rolls back when this scope ends and takes the
        // Parameter row with it.
        Transaction transaction;
        QVERIFY(transaction.isActive());
        QVERIFY(insertRow(Database::connection(), u"Parameter"_s,
                          {{u"ParameterType"_s, 4}, {u"ParameterValue"_s, u"新客户"_s}}, &error)
                >= 0);
        QVERIFY(!WriteAuditLog(Database::connection(), u"新增客户"_s, u"新客户"_s, QString(), QString(), &error));
        QVERIFY2(error.contains(u"log full"_s), qPrintable(error));
    }
    QCOMPARE(countRows(u"Select * From Parameter Where ParameterValue = ?"_s, {u"新客户"_s}), 0);
    QCOMPARE(countRows(u"Select * From AuditLog"_s), 0);
}

void AuditLogTest::changesListOnlyEditedFields()
{
    AuditChanges changes;
    QVERIFY(changes.isEmpty());
    changes.compare(u"房间"_s, u"A01"_s, u"A02"_s);
    changes.compare(u"顾客"_s, u"张先生"_s, u"张先生"_s);
    changes.compare(u"总额"_s, 80.0, 75.5);
    // 20.0 and 20.0000001 differ by less than a fen, so 单价 is not listed. 顾客 is left out because
    // its values are equal.
    changes.compare(u"单价"_s, 20.0, 20.0000001);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.before(), u"房间：A01；总额：80.00"_s);
    QCOMPARE(changes.after(), u"房间：A02；总额：75.50"_s);
    QCOMPARE(AuditFields({{u"房间"_s, u"A01"_s}, {u"价格"_s, u"20.00"_s}}), u"房间：A01；价格：20.00"_s);
}

void AuditLogTest::moneyIsShownToTheFen_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 20.0 << u"20.00"_s;
    // 0.1 + 0.2 is 0.30000000000000004 and rounds to "0.30".
    QTest::newRow("residue") << 0.1 + 0.2 << u"0.30"_s;
    // -0.001 rounds to zero and is shown without a minus sign, not as "-0.00".
    QTest::newRow("negative residue") << -0.001 << u"0.00"_s;
    QTest::newRow("negative") << -12.5 << u"-12.50"_s;
}

void AuditLogTest::moneyIsShownToTheFen()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(AuditMoney(amount), text);
}

QTEST_GUILESS_MAIN(AuditLogTest)
#include "AuditLogTest.moc"
