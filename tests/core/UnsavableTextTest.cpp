/*
 * Checks that text holding a lone UTF-16 surrogate or a NUL is refused by each write path with one
 * shared message and leaves every table unchanged, and that a correctly paired surrogate is stored
 * as typed. Each data row names a write path. write() maps that name to one Add call, with the
 * text placed in a single field. everyRow() takes a snapshot of the database before and after the
 * call, so even a partial write would show.
 */
#include "Accounts.h"
#include "CostEntries.h"
#include "Database.h"
#include "DatabaseRows.h"
#include "MoneyRecords.h"
#include "Parameters.h"
#include "RoomCatalogue.h"
#include "Schema.h"
#include "TestProgram.h"
#include "Users.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// A lone UTF-16 surrogate was stored changed (SQLite a replacement
// character, PostgreSQL "?"), and a NUL failed on PostgreSQL with the
// driver's own text. Every write path refuses both with one message and
// writes nothing.
class UnsavableTextTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesRefuseUnsavableText_data();
    void writesRefuseUnsavableText();
    void savableTextIsKeptAsTyped();

private:
    // Saves `text` through the named write path; the error of a failure.
    static bool write(const QString& path, const QString& text, QString* error);
    // Returns one list of rows per schema table, in Schema::tables() order, so two snapshots
    // compare equal only if no table gained, lost or changed a row.
    static QList<QList<QVariantList>> everyRow();
    std::unique_ptr<TestProgram> program;
};

void UnsavableTextTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    QString error;
    // The money-record input names this account, so without it those rows could fail for a missing
    // account instead of for the text; qFatal stops the run because no case would then mean
    // anything.
    if (AddAccount({u"工行"_s, account::Bank, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account: %s", qPrintable(error));
}

void UnsavableTextTest::cleanup()
{
    program.reset();
}

bool UnsavableTextTest::write(const QString& path, const QString& text, QString* error)
{
    if (path == u"room"_s)
        return AddRoom({text, u"计时收费"_s, 20, {}}, error) == SaveRoomOutcome::Saved;
    if (path == u"room remark"_s)
        return AddRoom({u"A01"_s, u"计时收费"_s, 20, text}, error) == SaveRoomOutcome::Saved;
    if (path == u"account"_s)
        return AddAccount({text, account::Cash, 0, {}}, error) == SaveAccountOutcome::Saved;
    // Both money-record paths fill the same complete input and differ only in which field the
    // ternary below overwrites, so any refusal comes from that one field.
    if (path == u"customer in money record"_s || path == u"remark of money record"_s) {
        MoneyRecordInput input{u"SR26120901"_s, u"工行"_s, u"张三"_s, QDate(2026, 12, 9), u"会员卡"_s,
                               u"10"_s,         u"现金"_s, u"收据"_s, u"李四"_s,          u"年卡"_s};
        (path == u"customer in money record"_s ? input.user : input.remark) = text;
        const MoneyRecordResult result =
            AddMoneyRecord(input, QString::fromUtf16(IncomeKind), 0, QDate(2026, 12, 9));
        *error = result.error;
        return result.status == MoneyRecordResult::Status::Saved;
    }
    if (path == u"item"_s)
        return AddCostItem(text, 5, error) == SaveItemOutcome::Saved;
    if (path == u"user"_s)
        return AddUser({text, u"secret"_s, u"1111"_s}, error) == SaveUserOutcome::Saved;
    if (path == u"list entry"_s)
        return AddParameter(4, text, error) == ParameterOutcome::Done;
    // An unknown path name aborts the run instead of returning false, which would otherwise pass
    // as a correct refusal.
    qFatal("no write path %s", qPrintable(path));
}

QList<QList<QVariantList>> UnsavableTextTest::everyRow()
{
    QList<QList<QVariantList>> rows;
    for (const Schema::Table& table : Schema::tables())
        rows.append(rowsOf(Database::connection(), table));
    return rows;
}

void UnsavableTextTest::writesRefuseUnsavableText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    const QStringList paths{u"room"_s,
                            u"room remark"_s,
                            u"account"_s,
                            u"customer in money record"_s,
                            u"remark of money record"_s,
                            u"item"_s,
                            u"user"_s,
                            u"list entry"_s};
    for (const QString& path : paths) {
        // 0xD83D is a high surrogate with no low one after it; it sits between two ordinary
        // characters, so the check must catch it in the middle of a string, not only at an end.
        QTest::addRow("%s, lone surrogate", qPrintable(path)) << path << u"张"_s + QChar(0xD83D) + u"三"_s;
        QTest::addRow("%s, NUL", qPrintable(path)) << path << u"张"_s + QChar(0) + u"三"_s;
    }
    // These two rows try the other surrogate shapes on one path: a low surrogate with nothing
    // before it, and a low followed by a high, where each half is unpaired although both are
    // present.
    QTest::newRow("room, lone low surrogate at the end") << u"room"_s << u"张三"_s + QChar(0xDC78);
    QTest::newRow("room, pair in the wrong order") << u"room"_s << u"张"_s + QChar(0xDC78) + QChar(0xD83D);
}

void UnsavableTextTest::writesRefuseUnsavableText()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    const QList<QList<QVariantList>> before = everyRow();
    QString error;
    QVERIFY(!write(path, text, &error));
    QCOMPARE(error, u"输入内容含有无法保存的字符，请删除后重试"_s);
    QCOMPARE(everyRow(), before);
}

// A character outside the basic plane is a whole surrogate pair: it is saved.
void UnsavableTextTest::savableTextIsKeptAsTyped()
{
    // In UTF-16, U+1F478 is a high surrogate followed by a low one, the same kind of code units
    // the refused rows use alone, so this checks that a valid pair is not taken for two lone
    // halves.
    const QString name = u"冰场\U0001F478"_s;
    QString error;
    QVERIFY2(write(u"room"_s, name, &error), qPrintable(error));
    QVERIFY2(write(u"list entry"_s, name, &error), qPrintable(error));
    QCOMPARE(countRows(u"Select * From Room Where RoomName = ?"_s, {name}), 1);
    QCOMPARE(scalar(u"Select ParameterValue From Parameter Where ParameterValue Like ?"_s, {u"冰场%"_s}).toString(),
             name);
}

QTEST_MAIN(UnsavableTextTest)
#include "UnsavableTextTest.moc"
