#include "Database.h"
#include "DatabaseCreator.h"
#include "Query.h"
#include "QueryRowSource.h"
#include "RecordTableModel.h"
#include "Rows.h"
#include "Schema.h"
#include "SqlDialect.h"
#include "ScratchServerDatabase.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

class DatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseHasEveryTableAndColumn();
    void newDatabaseHasReservedAndStartingRows();
    void creationRefusesToOverwrite();
    void deletedKeysAreNeverReused();
    void openRefusesWhatIsNotOurs_data();
    void openRefusesWhatIsNotOurs();
    void openAcceptsADatabaseWithoutTheSupervisor();
    void openRefusesAServerDatabaseNotOurs_data();
    void openRefusesAServerDatabaseNotOurs();
    void olderServerDatabaseIsUpgradedInPlace();
    void unreachableServerIsSaidInWords_data();
    void unreachableServerIsSaidInWords();
    void passwordOfAConnectionUriIsNeverShown();
    void databaseInTheUsersOwnSchemaOpens();
    void interruptedCreationLeavesNoFile();
    void killedCreationsLeftoversGoAtTheNext();
    void demoDatabaseShowsAWorkingRink();
    void transactionWithoutCommitLeavesNothing();
    void aListLetsGoOfItsStatementOnceEveryRowIsRead_data();
    void aListLetsGoOfItsStatementOnceEveryRowIsRead();
    void aReleasedListGoesOnWhereItStopped();
    void aListChangedWhileReleasedShowsEveryRowOnce_data();
    void aListChangedWhileReleasedShowsEveryRowOnce();
    void aListThatCannotBeReadAgainSaysSo();
    void failuresShowTheCallersMessage();
    void valuesWithQuotesAndPercentSignsAreBound();
    void aServerDatabaseInASchemaOfItsOwnOpens();
    void aNegativeVersionMarkIsRefused();
    void aPasswordIsNeverShown_data();
    void aPasswordIsNeverShown();
};

void DatabaseTest::newDatabaseHasEveryTableAndColumn()
{
    TestProgram program;
    program.createAndOpenDatabase();
    QSqlDatabase db = Database::connection();
    for (const Schema::Table& table : Schema::tables()) {
        const QSqlRecord record = Dialect::tableRecord(db, QString::fromUtf16(table.name));
        QCOMPARE(record.count(), int(table.columns.size()));
        for (const Schema::Column& column : table.columns)
            QVERIFY2(record.indexOf(QString::fromUtf16(column.name)) >= 0, qPrintable(QString::fromUtf16(column.name)));
    }
    QString error;
    QCOMPARE(Schema::fileVersion(db, &error), Schema::version);
    QCOMPARE(Schema::check(db), QString());
    if (onPostgres())
        return;
    QCOMPARE(scalar(u"PRAGMA user_version"_s).toInt(), Schema::version);
    // The spot checks of the column names the other areas rely on.
    for (const char* column : {"GetPaySum3", "MoneyGetPay", "PrintValue10", "DayBalance", "BookUseTime", "RoomOtherCost"})
        QVERIFY(countRows(u"Select * From sqlite_master Where sql Like ?"_s, {u"%"_s + QLatin1String(column) + u"%"_s}) > 0);
}

void DatabaseTest::newDatabaseHasReservedAndStartingRows()
{
    TestProgram program;
    program.createAndOpenDatabase();
    for (const char* table : {"Room", "Bill", "Book", "Account", "GetPay"}) {
        const QString name = QLatin1String(table);
        QCOMPARE(countRows(u"Select * From %1 Where %1Index = 1"_s.arg(name)), 1);
    }
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 0);
    QCOMPARE(scalar(u"Select BillTotalCost + BillRoomCost + BillOtherCost From Bill Where BillIndex = 1"_s).toDouble(), 0.0);
    QCOMPARE(scalar(u"Select RoomName From Room Where RoomIndex = 1"_s).toString(), QString());

    QCOMPARE(scalar(u"Select PowerRange || '|' || PowerKey From Power Where PowerName = ?"_s, {u"经营主管"_s}).toString(),
             u"经营报表，财务管理，参数设置|"_s);
    QCOMPARE(scalar(u"Select AccountName || '/' || AccountType From Account Where AccountIndex = 2"_s).toString(),
             u"现金/2"_s);
    QCOMPARE(countRows(u"Select * From Parameter Where (ParameterType = 1 And ParameterValue = ?) "
                       u"Or (ParameterType = 2 And ParameterValue = ?) Or (ParameterType = 3 And ParameterValue = ?)"_s,
                       {u"销售收入"_s, u"现金"_s, u"收据"_s}),
             3);
    QVERIFY(countRows(u"Select * From PrintTable Where PrintIndex = 1"_s) == 1);
    QVERIFY(countRows(u"Select * From PrintTable"_s) >= 50);
    QVERIFY(countRows(u"Select * From PrintDay"_s) >= 33);
}

void DatabaseTest::creationRefusesToOverwrite()
{
    TestProgram program;
    if (onPostgres()) {
        // A server database holding a rink's data is never built over.
        program.createAndOpenDatabase();
        addRoom(u"A01"_s, u"空闲"_s);
        QString error;
        QVERIFY(!createDatabase(program.databaseTarget(), true, &error));
        QCOMPARE(error, u"该数据库已有本软件的数据表（Room），不会覆盖：PostgreSQL：%1"_s.arg(
                            program.databaseTarget().location));
        QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
        return;
    }
    QFile existing(program.databaseFile());
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    QString error;
    QVERIFY(!createDatabase(program.databaseFile(), true, &error));
    QVERIFY(error.contains(u"已经存在"_s));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me"));
}

void DatabaseTest::deletedKeysAreNeverReused()
{
    TestProgram program;
    program.createAndOpenDatabase();
    const int first = addRoom(u"A01"_s, u"空闲"_s);
    QCOMPARE(ExecSql(SqlText(u"Delete From Room Where RoomIndex = ?"_s, {first})), 1);
    const int second = addRoom(u"A02"_s, u"空闲"_s);
    QVERIFY(second > first);
}

void DatabaseTest::openRefusesWhatIsNotOurs_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << QByteArray("text") << u"文件已损坏，或不是数据库文件"_s;
    QTest::newRow("foreign sqlite") << QByteArray("foreign") << u"该文件不是本软件的数据库（缺少数据表 Room）"_s;
    QTest::newRow("missing column") << QByteArray("column") << u"该文件不是本软件的数据库（数据表 Bill 缺少字段 BillRemark）"_s;
    QTest::newRow("newer version") << QByteArray("newer") << u"该数据库由更新版本的软件创建（版本 99），本软件无法使用"_s;
    // What an interrupted creation or a careless edit leaves: every list and sum
    // relies on the reserved rows, so such a file is not opened at all.
    for (const char* table : {"Room", "Bill", "Book", "Account", "GetPay"}) {
        QTest::newRow(qPrintable(u"no reserved %1 row"_s.arg(QLatin1String(table))))
            << (QByteArray("reserved:") + table)
            << u"数据库不完整（数据表 %1 缺少编号为 1 的保留行），请换用备份或新建数据库"_s.arg(
                   QLatin1String(table));
    }
}

void DatabaseTest::openRefusesWhatIsNotOurs()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, reason);
    if (onPostgres())
        QSKIP("damaged database files are SQLite's");
    TestProgram program;
    const QString path = program.databaseFile();
    if (kind == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    } else {
        QString error;
        QVERIFY(createDatabase(path, false, &error));
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"edit"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        if (kind == "foreign")
            QVERIFY(query.exec(u"Drop Table Room"_s));
        if (kind == "column")
            QVERIFY(query.exec(u"Alter Table Bill Drop Column BillRemark"_s));
        if (kind == "newer")
            QVERIFY(query.exec(u"PRAGMA user_version = 99"_s));
        if (kind.startsWith("reserved:")) {
            const QString table = QString::fromLatin1(kind.mid(9));
            QVERIFY(query.exec(u"Delete From %1 Where %1Index = 1"_s.arg(table)));
            QCOMPARE(query.numRowsAffected(), 1);
        }
        query.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"edit"_s);
    }
    QString error;
    QVERIFY(!Database::open(path, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!Database::isOpen());
}

void DatabaseTest::openAcceptsADatabaseWithoutTheSupervisor()
{
    // The supervisor is an ordinary user that may be deleted; its absence is no damage.
    TestProgram program;
    program.createAndOpenDatabase();
    QCOMPARE(ExecSql(SqlText(u"Delete From Power"_s)), 1);
    Database::close();
    QString error;
    QVERIFY2(Database::open(program.databaseTarget(), &error), qPrintable(error));
}

void DatabaseTest::openRefusesAServerDatabaseNotOurs_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no version mark") << u"Drop Table ServerInfo"_s
                                     << u"该数据库不是本软件的数据库（没有版本标记），请先用 glidewarden --create-database --postgres 创建"_s;
    QTest::newRow("newer version") << u"Update ServerInfo Set InfoValue = '99'"_s
                                   << u"该数据库由更新版本的软件创建（版本 99），本软件无法使用"_s;
    QTest::newRow("missing table") << u"Drop Table Bill"_s << u"该文件不是本软件的数据库（缺少数据表 Bill）"_s;
}

// A server database that is not ours, or too new for this program, is left
// alone with a reason rather than opened (and then written to) wrongly.
void DatabaseTest::openRefusesAServerDatabaseNotOurs()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    if (!onPostgres())
        QSKIP("a server database");
    TestProgram program;
    program.createAndOpenDatabase();
    {
        QSqlQuery query(Database::connection());
        QVERIFY2(query.exec(change), qPrintable(query.lastError().text()));
    }
    Database::close();
    QString error;
    QVERIFY(!Database::open(program.databaseTarget(), &error));
    QCOMPARE(error, u"数据库无法打开：PostgreSQL：%1\n%2"_s.arg(program.databaseTarget().location, reason));
    QVERIFY(!Database::isOpen());
}

// A server database of the previous version, as the first desk with the new
// program finds it: upgraded in one transaction, its rows kept, marked with
// the new version (no safety copy: the server's backups are its own).
void DatabaseTest::olderServerDatabaseIsUpgradedInPlace()
{
    if (!onPostgres())
        QSKIP("a server database");
    TestProgram program;
    program.createAndOpenDatabase();
    {
        QSqlQuery query(Database::connection());
        QVERIFY(query.exec(u"Insert Into Bill (BillSerial) Values ('261211001')"_s));
        QVERIFY(query.exec(u"Alter Table Bill Drop Column BillUnit"_s));
        QVERIFY(query.exec(u"Alter Table Bill Drop Column BillShift"_s));
        QVERIFY(query.exec(u"Drop Index IX_ShiftEnd"_s));
        QVERIFY(query.exec(u"Alter Table MoneyTable Drop Column MoneyAttempt"_s));
        QVERIFY(query.exec(u"Update ServerInfo Set InfoValue = '2'"_s));
    }
    Database::close();
    QString error;
    QVERIFY2(Database::open(program.databaseTarget(), &error), qPrintable(error));
    QCOMPARE(Schema::fileVersion(Database::connection(), &error), Schema::version);
    QCOMPARE(scalar(u"Select BillUnit From Bill Where BillSerial = ?"_s, {u"261211001"_s}).toInt(), 60);
    QVERIFY(!QDir(program.appDir() + u"数据库备份"_s).exists());
}

void DatabaseTest::unreachableServerIsSaidInWords_data()
{
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("serverSays");
    QTest::newRow("nobody listening") << u"host=127.0.0.1 port=1 connect_timeout=5"_s << u"Connection refused"_s;
    QTest::newRow("wrong password") << u"host=127.0.0.1 password=not-the-password"_s
                                    << u"password authentication failed"_s;
    QTest::newRow("no such database") << u"dbname=gw_no_such_database"_s << u"gw_no_such_database"_s;
}

// The operator reads the server's own reason and can pass it on; nothing is
// created on the server.
void DatabaseTest::unreachableServerIsSaidInWords()
{
    QFETCH(QString, conninfo);
    QFETCH(QString, serverSays);
    if (!onPostgres())
        QSKIP("a server database");
    TestProgram program;
    QString error;
    QVERIFY(!Database::open({Engine::PostgreSQL, conninfo}, &error));
    QVERIFY2(error.startsWith(u"无法连接数据库服务器："_s), qPrintable(error));
    QVERIFY2(error.contains(serverSays), qPrintable(error));
    QVERIFY2(!error.contains(u"not-the-password"_s), qPrintable(error));
    QVERIFY(!Database::isOpen());
    QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
}

// libpq also takes a connection string as a URI; its password stays out of
// every message and of the name a message gives the database.
void DatabaseTest::passwordOfAConnectionUriIsNeverShown()
{
    if (!onPostgres())
        QSKIP("a server database");
    TestProgram program;
    const DatabaseTarget target{Engine::PostgreSQL, u"postgresql://desk1:not-the-password@127.0.0.1:1/rink"_s};
    QString error;
    QVERIFY(!Database::open(target, &error));
    QVERIFY2(error.startsWith(u"无法连接数据库服务器："_s), qPrintable(error));
    QVERIFY2(!error.contains(u"not-the-password"_s), qPrintable(error));
    QVERIFY2(!target.displayName().contains(u"not-the-password"_s), qPrintable(target.displayName()));
}

// A server where each desk user has a schema of its own name (first on
// PostgreSQL's default search path): the tables go there, and the program
// finds them there again.
void DatabaseTest::databaseInTheUsersOwnSchemaOpens()
{
    if (!onPostgres())
        QSKIP("a server database");
    TestProgram program;
    program.createServerDatabase();
    const QString name = u"own-schema"_s;
    QString error;
    QVERIFY2(Database::connectTo(program.databaseTarget(), name, &error), qPrintable(error));
    {
        QSqlQuery query(QSqlDatabase::database(name, false));
        QVERIFY2(query.exec(u"CREATE SCHEMA AUTHORIZATION CURRENT_USER"_s), qPrintable(query.lastError().text()));
    }
    Database::disconnect(name);
    QVERIFY2(createDatabase(program.databaseTarget(), false, &error), qPrintable(error));
    QVERIFY2(Database::open(program.databaseTarget(), &error), qPrintable(error));
    // Created once: a second creation finds our tables and says so.
    QVERIFY(!createDatabase(program.databaseTarget(), false, &error));
    QVERIFY2(error.startsWith(u"该数据库已有本软件的数据表"_s), qPrintable(error));
}

namespace {

struct CreationStopped {};

// Stops the creation at its first look at the clock, after the tables and the
// reserved rows were written and before the demo rink: what a kill at that
// moment leaves on disk. Records the folder's files at that moment.
class StoppingClock final : public ClockSource {
public:
    explicit StoppingClock(const QString& folder) : dir(folder) { Clock::install(this); }
    ~StoppingClock() override { Clock::install(nullptr); }
    QDateTime now() const override
    {
        filesAtStop = dir.entryList(QDir::Files | QDir::Hidden);
        throw CreationStopped{};
    }
    QDir dir;
    mutable QStringList filesAtStop;
};

} // namespace

void DatabaseTest::interruptedCreationLeavesNoFile()
{
    if (onPostgres())
        QSKIP("a server database is built in one transaction, without files");
    TestProgram program;
    const QString target = program.databaseFile();
    const QString folder = QFileInfo(target).absolutePath();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    StoppingClock clock(folder);
    QString error;
    bool stopped = false;
    try {
        createDatabase(target, true, &error);
    } catch (const CreationStopped&) {
        stopped = true;
    }
    QVERIFY(stopped);
    // Midway the new database is built beside the target, never under its name.
    QVERIFY2(!clock.filesAtStop.contains(QFileInfo(target).fileName()),
             qPrintable(clock.filesAtStop.join(u", "_s)));
    QVERIFY(clock.filesAtStop.size() > before.size());
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

// A creation that was killed (not stopped by an error) left its partial file
// and journal beside the target for good.
void DatabaseTest::killedCreationsLeftoversGoAtTheNext()
{
    if (onPostgres())
        QSKIP("a server database is built in one transaction, without files");
    TestProgram program;
    const QString target = program.databaseFile();
    const QDir folder = QFileInfo(target).absoluteDir();
    const QString name = QFileInfo(target).fileName();
    const QStringList leftovers{name + u".0123456789ab.part"_s, name + u".0123456789ab.part-journal"_s};
    const QStringList others{name + u".notes.part"_s, name + u".0123456789ab.part.bak"_s,
                             u"other.db.0123456789ab.part"_s};
    for (const QString& file : leftovers + others) {
        QFile stale(folder.filePath(file));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left behind");
    }
    QString error;
    QVERIFY2(createDatabase(target, false, &error), qPrintable(error));
    for (const QString& file : leftovers)
        QVERIFY2(!folder.exists(file), qPrintable(file));
    for (const QString& file : others)
        QVERIFY2(folder.exists(file), qPrintable(file)); // not of our naming for this target
}

void DatabaseTest::demoDatabaseShowsAWorkingRink()
{
    FakeClock clock(QDateTime(QDate(2026, 12, 11), QTime(15, 0)));
    TestProgram program;
    program.createAndOpenDatabase(true);
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 24);
    for (const QString& state : {u"空闲"_s, u"预订"_s, u"占用"_s, u"超时"_s})
        QVERIFY2(countRows(u"Select * From Room Where RoomIndex > 1 And RoomState = ?"_s, {state}) > 0, qPrintable(state));
    QVERIFY(countRows(u"Select * From Room Where RoomType = ?"_s, {u"计次收费"_s}) > 0);
    QCOMPARE(countRows(u"Select * From Room Where RoomState = ? And RoomEndTime < ?"_s,
                       {u"超时"_s, u"2026-12-11 15:00:00"_s}),
             1);
    // Every booked room has a booking, and the bills of four months have their income records.
    QCOMPARE(countRows(u"Select * From Room Where RoomState = ? And RoomName Not In (Select BookRoom From Book)"_s,
                       {u"预订"_s}),
             0);
    const int bills = countRows(u"Select * From Bill Where BillIndex > 1"_s);
    QVERIFY(bills > 300);
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyKind = ?"_s, {u"财务收入"_s}), bills);
    QCOMPARE(countRows(u"Select BillSerial From Bill Group By BillSerial Having Count(*) > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From Bill Where BillCreateTime >= ?"_s, {u"2026-12-11 00:00:00"_s}), 0);
    QVERIFY(countRows(u"Select * From Cost Where CostBill = 0"_s) > 0);
    QVERIFY(countRows(u"Select * From CostReason"_s) > 0);
    QCOMPARE(countRows(u"Select * From Account Where AccountIndex > 1"_s), 2);
}

void DatabaseTest::transactionWithoutCommitLeavesNothing()
{
    TestProgram program;
    program.createAndOpenDatabase();
    {
        Transaction transaction;
        QVERIFY(transaction.isActive());
        addRoom(u"A01"_s, u"空闲"_s);
        QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
    }
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 0);
    {
        Transaction transaction;
        addRoom(u"A02"_s, u"空闲"_s);
        QVERIFY(transaction.commit());
    }
    QCOMPARE(countRows(u"Select * From Room Where RoomIndex > 1"_s), 1);
}

namespace {

// Whether a second connection to the same database can write now; an open
// read on the program's connection holds SQLite's file lock against it.
bool secondDeskWrites(QSqlDatabase desk, QString* error)
{
    QSqlQuery write(desk);
    const bool written = write.exec(u"Update Room Set RoomNote = 'seen' Where RoomIndex > 1"_s);
    *error = write.lastError().text();
    return written;
}

void addRooms(int count)
{
    Transaction transaction;
    for (int i = 0; i < count; ++i)
        addRoom(u"R%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"空闲"_s);
    QVERIFY(transaction.commit());
}

} // namespace

void DatabaseTest::aListLetsGoOfItsStatementOnceEveryRowIsRead_data()
{
    QTest::addColumn<int>("rows");
    // A whole number of fetches: the last one gives as many rows as asked.
    QTest::newRow("two whole fetches") << 400;
    QTest::newRow("a part fetch at the end") << 250;
    QTest::newRow("one fetch") << 200;
}

// A list read to its end used to keep its statement open when the rows came
// out even with the fetches: the file stayed locked for other programs.
void DatabaseTest::aListLetsGoOfItsStatementOnceEveryRowIsRead()
{
    QFETCH(int, rows);
    TestProgram program;
    program.createAndOpenDatabase();
    addRooms(rows);
    QSqlDatabase desk = program.connectSecondDesk(u"secondDesk"_s);
    QVERIFY(desk.isOpen());
    QString error;
    RecordTableModel model({{u"RoomName"_s, u"名称"_s}});
    std::unique_ptr<QueryRowSource> source =
        QueryRowSource::open(SqlText(u"Select RoomName From Room Where RoomIndex > 1 Order By RoomIndex"_s), &error);
    QVERIFY2(source, qPrintable(error));
    model.setRowSource(std::move(source));
    while (model.rowCount() < rows && model.canFetchMore({}))
        model.fetchMore({});
    QCOMPARE(model.rowCount(), rows);
    QVERIFY(!model.canFetchMore({}));
    QVERIFY2(secondDeskWrites(desk, &error), qPrintable(error));

    // The source on its own: its last rows close the statement.
    source =
        QueryRowSource::open(SqlText(u"Select RoomName From Room Where RoomIndex > 1 Order By RoomIndex"_s), &error);
    QVERIFY2(source, qPrintable(error));
    QCOMPARE(source->next(rows).size(), rows);
    QVERIFY(source->atEnd());
    QVERIFY(!source->holdsStatement());
    QVERIFY2(secondDeskWrites(desk, &error), qPrintable(error));
    QVERIFY(source->next(10).isEmpty());
}

// A list whose window is hidden closes its statement; scrolled again, it goes
// on with the rows after the ones it showed.
void DatabaseTest::aReleasedListGoesOnWhereItStopped()
{
    TestProgram program;
    program.createAndOpenDatabase();
    addRooms(12);
    QSqlDatabase desk = program.connectSecondDesk(u"secondDesk"_s);
    QString error;
    std::unique_ptr<QueryRowSource> source =
        QueryRowSource::open(SqlText(u"Select RoomName From Room Where RoomIndex > 1 Order By RoomIndex"_s), &error);
    QVERIFY2(source, qPrintable(error));
    QStringList names;
    for (const QVariantMap& row : source->next(5))
        names << row.value(u"RoomName"_s).toString();
    QVERIFY(source->holdsStatement());
    source->release();
    QVERIFY(!source->holdsStatement());
    QVERIFY2(secondDeskWrites(desk, &error), qPrintable(error));
    for (const QVariantMap& row : source->next(100))
        names << row.value(u"RoomName"_s).toString();
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected << u"R%1"_s.arg(i, 4, 10, QLatin1Char('0'));
    QCOMPARE(names, expected);
    QVERIFY(source->atEnd());
    QVERIFY(!source->holdsStatement());
}

namespace {

QStringList roomNamesIn(const QList<QVariantMap>& rows)
{
    QStringList names;
    for (const QVariantMap& row : rows)
        names << row.value(u"RoomName"_s).toString();
    return names;
}

QStringList roomNamesInTable()
{
    QStringList names;
    QSqlQuery query(Database::connection());
    if (query.exec(u"Select RoomName From Room Where RoomIndex > 1 Order By RoomName"_s))
        while (query.next())
            names << query.value(0).toString();
    return names;
}

} // namespace

void DatabaseTest::aListChangedWhileReleasedShowsEveryRowOnce_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("startsOver");
    QTest::newRow("a new row at the top") << u"A0000"_s << QString() << true;
    QTest::newRow("a row deleted before the place") << QString() << u"R0005"_s << true;
    QTest::newRow("the last row shown deleted") << QString() << u"R0199"_s << true;
    QTest::newRow("a new row after the place") << u"S0000"_s << QString() << false;
    QTest::newRow("a row deleted after the place") << QString() << u"R0240"_s << false;
}

// A released list read again went on after as many rows as it had shown: a
// row added above that place showed twice, one deleted there hid the next,
// and exports and printouts held the same faults. Now every row shows once.
void DatabaseTest::aListChangedWhileReleasedShowsEveryRowOnce()
{
    QFETCH(QString, added);
    QFETCH(QString, deleted);
    QFETCH(bool, startsOver);
    TestProgram program;
    program.createAndOpenDatabase();
    addRooms(250);
    QString error;
    RecordTableModel model({{u"RoomName"_s, u"名称"_s}});
    QSignalSpy resets(&model, &RecordTableModel::modelReset);
    QSignalSpy failures(&model, &RecordTableModel::fetchFailed);
    std::unique_ptr<QueryRowSource> source =
        QueryRowSource::open(SqlText(u"Select RoomName From Room Where RoomIndex > 1 Order By RoomName"_s), &error);
    QVERIFY2(source, qPrintable(error));
    model.setRowSource(std::move(source));
    QCOMPARE(model.rowCount(), 200);
    QVERIFY(model.canFetchMore({}));
    model.releaseSource();
    if (!added.isEmpty())
        addRoom(added, u"空闲"_s);
    if (!deleted.isEmpty())
        QCOMPARE(ExecSql(SqlText(u"Delete From Room Where RoomName = ?"_s, {deleted})), 1);
    model.fetchAll();
    QCOMPARE(roomNamesIn(model.rows()), roomNamesInTable());
    QCOMPARE(model.rowCount(), 250 + (added.isEmpty() ? -1 : 1));
    QCOMPARE(resets.size(), startsOver ? 2 : 1);
    QCOMPARE(failures.size(), 0);
}

// A released list whose query fails when read again said nothing and looked
// complete: now the model says the rest could not be read.
void DatabaseTest::aListThatCannotBeReadAgainSaysSo()
{
    TestProgram program;
    program.createAndOpenDatabase();
    addRooms(250);
    QSqlQuery write(Database::connection());
    QVERIFY2(write.exec(u"Create Table Spare As Select RoomName As Name From Room Where RoomIndex > 1"_s),
             qPrintable(write.lastError().text()));
    QString error;
    RecordTableModel model({{u"Name"_s, u"名称"_s}});
    QSignalSpy failures(&model, &RecordTableModel::fetchFailed);
    std::unique_ptr<QueryRowSource> source = QueryRowSource::open(SqlText(u"Select Name From Spare"_s), &error);
    QVERIFY2(source, qPrintable(error));
    QueryRowSource* reader = source.get();
    model.setRowSource(std::move(source));
    model.releaseSource();
    QVERIFY(!reader->holdsStatement());
    QVERIFY2(write.exec(u"Drop Table Spare"_s), qPrintable(write.lastError().text()));
    model.fetchAll();
    QCOMPARE(model.rowCount(), 200);
    QCOMPARE(failures.size(), 1);
    QVERIFY(!failures.at(0).at(0).toString().isEmpty());
    QVERIFY(!model.canFetchMore({}));
}

void DatabaseTest::failuresShowTheCallersMessage()
{
    TestProgram program;
    program.createAndOpenDatabase();
    ScriptedMessages messages;
    QCOMPARE(ExecSql(SqlText(u"Update NoSuchTable Set X = 1"_s)), 0);
    QSqlQuery query = OpenTempQuery(SqlText(u"Select Nothing From Nowhere"_s), u"数据库打开失败"_s);
    QVERIFY(!query.isActive());
    QCOMPARE(messages.texts(), (QStringList{u"SQL命令执行出错"_s, u"数据库打开失败"_s}));
    QCOMPARE(messages.shown[0].kind, u"information"_s);
}

void DatabaseTest::valuesWithQuotesAndPercentSignsAreBound()
{
    TestProgram program;
    program.createAndOpenDatabase();
    const QString name = u"O'Brien's 100% \"VIP\"; Drop Table Room"_s;
    addRoom(name, u"空闲"_s);
    addRoom(u"plain"_s, u"空闲"_s);
    QCOMPARE(countRows(u"Select * From Room Where RoomName = ?"_s, {name}), 1);
    QCOMPARE(ExecSql(SqlText(u"Update Room Set RoomRemark = ? Where RoomName = ?"_s, {name, name})), 1);
    QCOMPARE(scalar(u"Select RoomRemark From Room Where RoomName = ?"_s, {name}).toString(), name);
}

// A server where each desk user has a schema of its own (the usual setup
// since PostgreSQL 15 no longer lets every user create tables in "public"):
// the database the program created there is the one it opens again.
void DatabaseTest::aServerDatabaseInASchemaOfItsOwnOpens()
{
    if (!onPostgres())
        QSKIP("a server database");
    TestProgram program;
    const ScratchServerDatabase server;
    const QString name = u"schema-setup"_s;
    {
        QString error;
        QVERIFY2(Database::connectTo(server.target(), name, &error), qPrintable(error));
        QSqlQuery query(QSqlDatabase::database(name, false));
        QVERIFY2(query.exec(u"Create Schema rink"_s), qPrintable(query.lastError().text()));
    }
    Database::disconnect(name);
    const DatabaseTarget target{Engine::PostgreSQL, server.target().location + u" options='-c search_path=rink'"_s};
    QString error;
    QVERIFY2(createDatabase(target, false, &error), qPrintable(error));
    QVERIFY2(Database::open(target, &error), qPrintable(error));
    QCOMPARE(Schema::fileVersion(Database::connection(), &error), Schema::version);
    Database::close();
    // Created once: a second creation is refused as for a database in "public".
    QVERIFY(!createDatabase(target, false, &error));
    QVERIFY2(error.startsWith(u"该数据库已有本软件的数据表"_s), qPrintable(error));
}

// A version mark below zero is no version this program wrote: the database
// is refused, not opened (and copied) as if it were of this version.
void DatabaseTest::aNegativeVersionMarkIsRefused()
{
    TestProgram program;
    program.createAndOpenDatabase();
    {
        QSqlQuery query(Database::connection());
        QVERIFY(query.exec(onPostgres() ? u"Update ServerInfo Set InfoValue = '-1' Where InfoName = 'SchemaVersion'"_s
                                        : u"PRAGMA user_version = -1"_s));
    }
    Database::close();
    QString error;
    QVERIFY(!Database::open(program.databaseTarget(), &error));
    QVERIFY2(!error.isEmpty(), "the operator is told why");
    QVERIFY(!Database::isOpen());
}

void DatabaseTest::aPasswordIsNeverShown_data()
{
    QTest::addColumn<QString>("conninfo");
    // libpq reads a backslash and a blank in a value without quotes as a blank of the value.
    QTest::newRow("escaped blank") << uR"(host=127.0.0.1 port=1 connect_timeout=5 password=top\ secret)"_s;
    QTest::newRow("uri") << u"postgresql://desk1:topsecret@127.0.0.1:1/rink"_s;
    QTest::newRow("key passphrase") << u"host=127.0.0.1 port=1 connect_timeout=5 sslpassword=topsecret"_s;
}

// Neither the name of a database nor a message about it shows a password.
void DatabaseTest::aPasswordIsNeverShown()
{
    QFETCH(QString, conninfo);
    const DatabaseTarget target{Engine::PostgreSQL, conninfo};
    QVERIFY2(!target.displayName().contains(u"secret"_s), qPrintable(target.displayName()));
    if (!onPostgres())
        return;
    TestProgram program;
    QString error;
    QVERIFY(!Database::open(target, &error));
    QVERIFY2(!error.contains(u"secret"_s), qPrintable(error));
}

QTEST_GUILESS_MAIN(DatabaseTest)
#include "DatabaseTest.moc"
