/*
 * Drives two DeskProcess children against one fresh database and checks the bills, money records
 * and room states they leave behind. Each test adds its rooms, calls startDesk once per desk, then
 * release, which waits for both "ready" lines and creates the go file both children poll for, and
 * then results for each desk. The fixed times give every checkout the same moment, and every room
 * the same timed session, so the serials are predictable. init and cleanup give each test its own
 * TestProgram and database.
 */
#include "Database.h"
#include "Query.h"
#include "RoomStates.h"
#include "CostEntries.h"
#include "TestProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Two front desks on one database at the same moment, each a process with its
// own connection (DeskProcess): whatever the order their writes reach the
// database in, a room is checked out once and serials never repeat.
class DeskRaceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void twoCheckoutsOfOneRoomLandOnce();
    void fortyCheckoutsFromTwoDesksGetUniqueSerials();

private:
    // The retries count is passed as-is; with 0, a desk whose write is refused prints a "failed"
    // line instead of trying again.
    std::unique_ptr<QProcess> startDesk(const QList<int>& rooms, int retries);
    // Both desks have read their rooms; then they are let go together.
    void release(QProcess& first, QProcess& second);
    QStringList results(QProcess& desk);

    std::unique_ptr<TestProgram> program;
    // Handed to every desk as the checkout time, so all serials in a test share one day prefix.
    const QDateTime now{QDate(2026, 12, 11), QTime(12, 40, 5)};
    // begin and end bound the timed session that every test room is added with.
    const QDateTime begin{QDate(2026, 12, 11), QTime(10, 0)};
    const QDateTime end{QDate(2026, 12, 11), QTime(12, 30)};
};

void DeskRaceTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
}

void DeskRaceTest::cleanup()
{
    program.reset();
}

std::unique_ptr<QProcess> DeskRaceTest::startDesk(const QList<int>& rooms, int retries)
{
    auto desk = std::make_unique<QProcess>();
    desk->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const DatabaseTarget target = program->databaseTarget();
    // The order must match what DeskProcess reads: DATABASE (with "postgres:" only for
    // PostgreSQL), APPDIR, GOFILE, NOW, RETRIES, then one argument per room. GOFILE is the same
    // path that release creates.
    QStringList args{target.isPostgres() ? u"postgres:"_s + target.location : target.location, program->appDir(), program->appDir() + u"go"_s,
                     now.toString(Qt::ISODate), QString::number(retries)};
    for (int room : rooms)
        args << QString::number(room);
    desk->start(QCoreApplication::applicationDirPath() + u"/DeskProcess"_s, args);
    return desk;
}

void DeskRaceTest::release(QProcess& first, QProcess& second)
{
    for (QProcess* desk : {&first, &second}) {
        QVERIFY2(desk->waitForStarted(30000), "the desk process starts");
        // A QVERIFY2 failure here returns from release, so the go file is never created and no
        // desk starts checking out.
        while (!desk->canReadLine())
            QVERIFY2(desk->waitForReadyRead(60000), "the desk reads its rooms");
        // A desk that could not open the database or load a room prints "failed ..." here instead,
        // and the comparison fails with that text.
        QCOMPARE(QString::fromUtf8(desk->readLine()).trimmed(), u"ready"_s);
    }
    // Creating the empty file is the only signal. Both desks poll for it every 2 ms, so they begin
    // within moments of each other.
    QFile go(program->appDir() + u"go"_s);
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
}

QStringList DeskRaceTest::results(QProcess& desk)
{
    // Failures come back as a single line, so the callers' size checks fail and show why.
    if (!desk.waitForFinished(120000))
        return {u"desk did not finish"_s};
    if (desk.exitStatus() != QProcess::NormalExit || desk.exitCode() != 0)
        return {u"desk ended with %1"_s.arg(desk.exitCode())};
    // Trimming removes any trailing carriage return, so lines compare equal to "done ...",
    // "otherdesk" and so on.
    QStringList lines = QString::fromUtf8(desk.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

void DeskRaceTest::twoCheckoutsOfOneRoomLandOnce()
{
    const int room = addRoom(u"A01"_s, QString::fromUtf16(room::Occupied), QString::fromUtf16(room::Timed), begin, end);
    QString error;
    // One open consumption of 8 is there so that the winning checkout has a cost row to move onto
    // its bill.
    QVERIFY(AddCost({0, 0, u"A01"_s, u"可乐"_s, 8, QString()}, &error));
    // No retries: the desk that loses must say so, not land a second bill later.
    const auto first = startDesk({room}, 0);
    const auto second = startDesk({room}, 0);
    release(*first, *second);
    const QStringList a = results(*first);
    const QStringList b = results(*second);
    QCOMPARE(a.size(), 1);
    QCOMPARE(b.size(), 1);
    // If neither line starts with "done ", winner becomes b[0] and the check below fails, printing
    // both lines.
    const bool firstWon = a[0].startsWith(u"done "_s);
    const QString winner = firstWon ? a[0] : b[0];
    const QString loser = firstWon ? b[0] : a[0];
    QVERIFY2(winner.startsWith(u"done "_s), qPrintable(a[0] + u" / "_s + b[0]));
    // On PostgreSQL the loser waits for the winner and finds the room changed;
    // SQLite may instead refuse its write ("database is locked").
    if (onPostgres())
        QCOMPARE(loser, u"otherdesk"_s);
    else
        QVERIFY2(loser == u"otherdesk"_s || loser.startsWith(u"failed "_s), qPrintable(loser));

    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    // mid(5) strips "done " and leaves the serial the winning desk reported.
    QCOMPARE(scalar(u"Select BillSerial From Bill Where BillIndex > 1"_s).toString(), winner.mid(5));
    QCOMPARE(scalar(u"Select MoneyRemark From MoneyTable"_s).toString(), u"对应单据："_s + winner.mid(5));
    // The consumption is on the newest bill exactly once, so the losing desk did not attach it a
    // second time.
    QCOMPARE(countRows(u"Select * From Cost Where CostBill = (Select Max(BillIndex) From Bill)"_s), 1);
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(),
             QString::fromUtf16(room::Idle));
}

void DeskRaceTest::fortyCheckoutsFromTwoDesksGetUniqueSerials()
{
    QList<int> firstRooms, secondRooms;
    for (int i = 1; i <= 40; ++i) {
        // Names are padded to two digits, R01 to R40. Odd i goes to the first desk and even i to
        // the second, 20 rooms each.
        const int room = addRoom(u"R%1"_s.arg(i, 2, 10, QChar(u'0')), QString::fromUtf16(room::Occupied),
                                 QString::fromUtf16(room::Timed), begin, end);
        (i % 2 ? firstRooms : secondRooms).append(room);
    }
    // PostgreSQL makes the second desk wait; SQLite may refuse it instead
    // ("database is locked"), and its operator presses again.
    const int retries = onPostgres() ? 0 : 50;
    const auto first = startDesk(firstRooms, retries);
    const auto second = startDesk(secondRooms, retries);
    release(*first, *second);
    const QStringList lines = results(*first) + results(*second);
    // One line per room. Together with the set comparison below, this proves no serial was
    // reported twice.
    QCOMPARE(lines.size(), 40);
    QSet<QString> reported;
    for (const QString& line : lines) {
        QVERIFY2(line.startsWith(u"done "_s), qPrintable(line));
        reported.insert(line.mid(5));
    }
    // Every serial of the day once, none twice, none skipped.
    QSet<QString> expectedBills, expectedMoney;
    for (int i = 1; i <= 40; ++i) {
        // For example, i = 7 gives the day prefix plus "007" for the bill and "SR", the prefix and
        // "07" for the money record.
        expectedBills.insert(u"261211"_s + QString::number(i).rightJustified(3, u'0'));
        expectedMoney.insert(u"SR261211"_s + QString::number(i).rightJustified(2, u'0'));
    }
    QCOMPARE(reported, expectedBills);
    QSet<QString> bills, money;
    QSqlQuery query(Database::connection());
    QVERIFY(query.exec(u"Select BillSerial From Bill Where BillIndex > 1"_s));
    while (query.next())
        bills.insert(query.value(0).toString());
    QVERIFY(query.exec(u"Select MoneySerial From MoneyTable"_s));
    while (query.next())
        money.insert(query.value(0).toString());
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 40);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 40);
    QCOMPARE(bills, expectedBills);
    QCOMPARE(money, expectedMoney);
}

QTEST_GUILESS_MAIN(DeskRaceTest)
#include "DeskRaceTest.moc"
