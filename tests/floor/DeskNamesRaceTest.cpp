// Two desks on one server (each a process of its own, NameDeskProcess) save
// at the same moment: no two rooms or accounts share a name, a room renamed
// at two desks at once keeps its bills, bookings and consumption under the
// name it ends with, two desks deleting users leave one to log in with, and
// no money record lands in an account another desk deletes at that moment.
//
// The two desks are held at one point of their write (a trigger waits on a
// lock the test holds) until both have got there or wait on each other;
// then both go on.
#include "Accounts.h"
#include "Database.h"
#include "RoomCatalogue.h"
#include "TestProgram.h"
#include "Users.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

class DeskNamesRaceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roomAddedAtTwoDesksOnce();
    void accountAddedAtTwoDesksOnce();
    void roomRenamedAtTwoDesksKeepsItsConsumption();
    void twoDesksDeletingUsersLeaveOne();
    void moneyRecordAndAccountDeletedAtOnce();

private:
    // The desks' writes to `table` wait, once both have reached that point
    // or one waits on the other, until release().
    void holdAt(const QString& table);
    void holdAlsoAt(const QString& table);
    std::unique_ptr<QProcess> startDesk(const QString& name, const QStringList& action);
    void release(QProcess& first, QProcess& second);
    std::unique_ptr<TestProgram> program;
    QSqlDatabase secondDesk;
};

void DeskNamesRaceTest::init()
{
    if (!onPostgres())
        QSKIP("one database file takes one writer at a time");
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    secondDesk = program->connectSecondDesk(u"secondDesk"_s);
    QVERIFY(secondDesk.isOpen());
}

void DeskNamesRaceTest::cleanup()
{
    secondDesk = {};
    program.reset();
}

void DeskNamesRaceTest::holdAt(const QString& table)
{
    QSqlQuery setup(secondDesk);
    QVERIFY(setup.exec(u"Create Or Replace Function HoldDesk() Returns trigger Language plpgsql As $$ Begin "
                       "If current_setting('application_name') Like 'namedesk%' Then "
                       "Perform pg_advisory_xact_lock_shared(4242); End If; Return New; End $$"_s));
    QVERIFY(setup.exec(u"Create Trigger TR_HoldDesk Before Insert On %1 For Each Row Execute Function HoldDesk()"_s.arg(table)));
    QVERIFY(setup.exec(u"Select pg_advisory_lock(4242)"_s));
}

void DeskNamesRaceTest::holdAlsoAt(const QString& table)
{
    QSqlQuery setup(secondDesk);
    QVERIFY(setup.exec(u"Create Trigger TR_HoldDesk Before Insert On %1 For Each Row Execute Function HoldDesk()"_s.arg(table)));
}

std::unique_ptr<QProcess> DeskNamesRaceTest::startDesk(const QString& name, const QStringList& action)
{
    auto desk = std::make_unique<QProcess>();
    desk->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString database = u"postgres:"_s + program->databaseTarget().location + u" application_name="_s + name;
    desk->start(QCoreApplication::applicationDirPath() + u"/NameDeskProcess"_s,
                QStringList{database, program->appDir()} + action);
    return desk;
}

void DeskNamesRaceTest::release(QProcess& first, QProcess& second)
{
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QSqlQuery waiting(secondDesk);
            return waiting.exec(u"Select Count(*) From pg_stat_activity "
                                "Where application_name Like 'namedesk%' And wait_event_type = 'Lock'"_s)
                   && waiting.next() && waiting.value(0).toInt() == 2;
        }(),
        60000);
    QSqlQuery unlock(secondDesk);
    QVERIFY(unlock.exec(u"Select pg_advisory_unlock(4242)"_s));
    for (QProcess* desk : {&first, &second}) {
        QVERIFY(desk->waitForFinished(60000));
        QCOMPARE(desk->exitStatus(), QProcess::NormalExit);
        const QByteArray said = desk->readAllStandardOutput();
        QVERIFY2(desk->exitCode() == 0 && said.startsWith("outcome "), said.constData());
    }
}

void DeskNamesRaceTest::roomAddedAtTwoDesksOnce()
{
    holdAt(u"Room"_s);
    const auto first = startDesk(u"namedesk1"_s, {u"addroom"_s, u"五号台"_s});
    const auto second = startDesk(u"namedesk2"_s, {u"addroom"_s, u"五号台"_s});
    release(*first, *second);
    QCOMPARE(countRows(u"Select * From Room Where RoomName = '五号台'"_s), 1);
}

void DeskNamesRaceTest::accountAddedAtTwoDesksOnce()
{
    holdAt(u"Account"_s);
    const auto first = startDesk(u"namedesk1"_s, {u"addaccount"_s, u"备用金"_s});
    const auto second = startDesk(u"namedesk2"_s, {u"addaccount"_s, u"备用金"_s});
    release(*first, *second);
    QCOMPARE(countRows(u"Select * From Account Where AccountName = '备用金'"_s), 1);
}

void DeskNamesRaceTest::roomRenamedAtTwoDesksKeepsItsConsumption()
{
    const int room = addRoom(u"甲台"_s, u"空闲"_s);
    QSqlQuery setup(secondDesk);
    QVERIFY(setup.exec(u"Insert Into Cost (CostBill, CostRoom, CostReason, CostMoney, CostRemark) "
                       "Values (0, '甲台', '饮料', 5, '')"_s));
    holdAt(u"AuditLog"_s);
    const auto first = startDesk(u"namedesk1"_s, {u"renameroom"_s, QString::number(room), u"乙台"_s});
    const auto second = startDesk(u"namedesk2"_s, {u"renameroom"_s, QString::number(room), u"丙台"_s});
    release(*first, *second);
    const QString roomName = scalar(u"Select RoomName From Room Where RoomIndex = ?"_s, {room}).toString();
    QVERIFY(roomName == u"乙台"_s || roomName == u"丙台"_s);
    // The consumption follows the room's name, whichever desk was last.
    QCOMPARE(scalar(u"Select CostRoom From Cost Where CostReason = '饮料'"_s).toString(), roomName);
}

void DeskNamesRaceTest::twoDesksDeletingUsersLeaveOne()
{
    QString error;
    QVERIFY2(AddUser({u"值班员"_s, QString(), u"1111111111"_s}, &error) == SaveUserOutcome::Saved, qPrintable(error));
    QList<int> users;
    QSqlQuery query(secondDesk);
    QVERIFY(query.exec(u"Select PowerIndex From Power Order By PowerIndex"_s));
    while (query.next())
        users << query.value(0).toInt();
    QCOMPARE(users.size(), 2);
    holdAt(u"AuditLog"_s);
    const auto first = startDesk(u"namedesk1"_s, {u"deleteuser"_s, QString::number(users[0])});
    const auto second = startDesk(u"namedesk2"_s, {u"deleteuser"_s, QString::number(users[1])});
    release(*first, *second);
    QVERIFY2(countRows(u"Select * From Power"_s) >= 1, "no user is left to log in with");
}

// One desk writes an income to an account while another deletes that account
// (with its records): the income goes with the account or the delete waits,
// never a record left under an account that no longer exists.
void DeskNamesRaceTest::moneyRecordAndAccountDeletedAtOnce()
{
    QString error;
    QVERIFY2(AddAccount({u"工行"_s, 1, 0, QString()}, &error) == SaveAccountOutcome::Saved, qPrintable(error));
    const int account = scalar(u"Select AccountIndex From Account Where AccountName = '工行'"_s).toInt();
    QVERIFY(account > 1);
    holdAt(u"MoneyTable"_s);
    holdAlsoAt(u"AuditLog"_s);
    const auto first = startDesk(u"namedesk1"_s, {u"addmoney"_s, u"工行"_s});
    const auto second = startDesk(u"namedesk2"_s, {u"deleteaccount"_s, QString::number(account), u"工行"_s});
    release(*first, *second);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyAccount Not In (Select AccountIndex From Account)"_s), 0);
}

QTEST_GUILESS_MAIN(DeskNamesRaceTest)
#include "DeskNamesRaceTest.moc"
