// Times the room floor's busiest operations on a fresh database and on a large
// one, beside the floor: the same reads and writes as a minimal hand-written
// SQLite transaction. Given a PostgreSQL server (--postgres CONNINFO, or the
// PG* variables as pg_virtualenv sets them), the same operations run on a
// fresh demo database made on it, and on a large one already there with
// --postgres-large CONNINFO, and the engines are printed side by side.
// Usage: floor_benchmark LARGE_DB [--postgres CONNINFO] [--postgres-large CONNINFO]
#include "Bookings.h"
#include "Checkout.h"
#include "CostEntries.h"
#include "DashboardRooms.h"
#include "Database.h"
#include "DatabaseCreator.h"
#include "DatabaseTarget.h"
#include "Globals.h"
#include "LocalTimeZone.h"
#include "Query.h"
#include "RoomDashboard.h"
#include "RoomForm.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// With an odd count of 25, index 12 of the sorted times is the exact median.
constexpr int runs = 25;
// What one desk's operation may take on localhost, on either engine.
constexpr double aimMs = 20;

// Unlike the shared helper, prepare runs untimed before every timed run, so state that an
// operation uses up, such as an occupied room or a shown window, is restored outside the
// measurement.
double medianMs(const std::function<void()>& prepare, const std::function<void()>& operation)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        operation();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The hand-written floor: plain sqlite3 statements, prepared and run once each.
class RawDb {
public:
    // Opens the same file the program was measured on just before, for reading and writing.
    explicit RawDb(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
    ~RawDb() { sqlite3_close(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3* handle() const { return db; }
    // Binds each text in order to parameters 1, 2, and so on, and returns column 0 of the last row
    // as an integer, or 0 when no row comes back; the checkout floor uses this to fetch
    // last_insert_rowid().
    long long query(const char* sql, std::initializer_list<const char*> texts = {})
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        int i = 1;
        // With SQLITE_STATIC sqlite keeps the pointer rather than copying, so each text must
        // outlive the statement; the callers pass the name held by nameUtf8 for the whole of
        // measure.
        for (const char* t : texts)
            sqlite3_bind_text(s, i++, t, -1, SQLITE_STATIC);
        // Every column of every row is read in its stored type, as the real code must do.
        long long last = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            last = sqlite3_column_int64(s, 0);
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sink += readColumn(s, c);
        }
        sqlite3_finalize(s);
        return last;
    }

    // Keeps the column reads from being optimised away.
    double sink = 0;

private:
    // Turns each cell into a number for sink by its stored type, text by its byte length; NULLs
    // and blobs count as 0.
    static double readColumn(sqlite3_stmt* s, int c)
    {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            return double(sqlite3_column_int64(s, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, c);
        case SQLITE_TEXT:
            return sqlite3_column_text(s, c) ? sqlite3_column_bytes(s, c) : 0;
        default:
            return 0;
        }
    }

    sqlite3* db = nullptr;
};

// Milliseconds per operation: the full program operation, the same reads called without window or
// tiles (the Rules fields), and the hand-written floor; measureProgram fills the program fields
// and leaves the floors at zero, and measure adds the floors for SQLite.
struct Figures {
    double roomShow, roomShowRules, roomShowFloor, checkout, checkoutFloor, refresh, refreshRules, refreshFloor;
};

// Marks the room occupied with a begin and end time and adds three open cost entries of 5 under
// its name with bill 0, so a checkout finds something to settle; the three entries sum to 15, the
// middle figure later passed to RunCheckout.
void occupy(int room, const QString& name)
{
    gw::ExecSql(gw::SqlText(u"Update Room Set RoomState = '占用', RoomBeginTime = '2026-12-11 10:00:00', "
                            u"RoomEndTime = '2026-12-11 12:30:00' Where RoomIndex = ?"_s,
                            {room}));
    for (int i = 0; i < 3; ++i)
        gw::ExecSql(gw::SqlText(u"Insert Into Cost (CostBill, CostRoom, CostReason, CostMoney, CostRemark) "
                                u"Values (0, ?, '可乐', 5, '')"_s,
                                {name}));
}

// The program's own operations, on either engine.
Figures measureProgram(const gw::DatabaseTarget& target)
{
    QString error;
    if (!gw::Database::open(target, &error))
        qFatal("%s", qPrintable(error));
    QSqlQuery pick(gw::Database::connection());
    // The first timed-charge room above row 1 is the one measured; every later step relies on such
    // a room existing.
    pick.exec(u"Select RoomIndex, RoomName From Room Where RoomIndex > 1 And RoomType = '计时收费' Order By RoomIndex Limit 1"_s);
    pick.next();
    const int room = pick.value(0).toInt();
    const QString name = pick.value(1).toString();
    // Releasing the result set before occupy writes keeps no read open on the connection during
    // the updates.
    pick.finish();
    occupy(room, name);

    Figures f{};
    gw::TFormRoom form;
    form.RecordIndex = room;
    // Hiding untimed before each run makes every timed show a fresh showing of the window for that
    // room.
    f.roomShow = medianMs([&] { form.hide(); }, [&] { form.show(); });
    form.hide();

    // The room window's data loaded without building widgets: the room, its bookings, its open
    // costs and their total, each looked up by room or room name.
    f.roomShowRules = medianMs([] {}, [&] {
        std::optional<gw::RoomRecord> record;
        QList<gw::BookingRecord> bookings;
        QList<gw::CostRecord> costs;
        gw::LoadRoom(room, &record, &error);
        gw::LoadBookingsOf(name, &bookings, &error);
        gw::LoadOpenCosts(name, &costs, &error);
        gw::OpenCostTotal(name, &error);
    });

    gw::RoomDashboard board;
    board.buildTiles();
    gw::globals().LargeLayout = true;
    f.refresh = medianMs([] {}, [&] { board.RefreshRooms(); });
    f.refreshRules = medianMs([] {}, [&] {
        gw::RoomPageResult page;
        gw::RoomCounts counts;
        // One page of 36 tiles from offset 0 plus the counts per state, matching the floor's Limit
        // 36 Offset 0 and Group By RoomState.
        gw::loadRoomPage(u"所有房间"_s, u"按编号排"_s, 0, 36, &page, &error);
        gw::countRooms(&counts, &error);
    });

    // A fixed moment for "now" keeps every checkout's times identical from run to run.
    const QDateTime now(QDate(2026, 12, 11), QTime(12, 40));
    // occupy runs untimed before each run, so each timed checkout settles a freshly occupied room
    // with three new open costs and must return Done.
    f.checkout = medianMs([&] { occupy(room, name); }, [&] {
        if (gw::RunCheckout(room, {60, 15, 75}, now).status != gw::CheckoutResult::Status::Done)
            qFatal("checkout failed");
    });
    // Closing the program's connection leaves the file to the RawDb floor that measure opens next.
    gw::Database::close();
    return f;
}

// The same on a SQLite file, with the hand-written floors.
Figures measure(const QString& path)
{
    Figures f = measureProgram({gw::Engine::SQLite, path});
    RawDb raw(path);
    // Looks up the same first timed room's name through bare sqlite3; the name stays empty when no
    // such room exists.
    const QByteArray nameUtf8 = [&raw] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw.handle(), "SELECT RoomName FROM Room WHERE RoomIndex > 1 AND RoomType = '计时收费' "
                                         "ORDER BY RoomIndex LIMIT 1", -1, &s, nullptr);
        QByteArray name;
        if (sqlite3_step(s) == SQLITE_ROW)
            name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return name;
    }();
    const char* n = nameUtf8.constData();
    // The floor of the room window: the room row, its bookings, its open costs and their sum, read
    // in one transaction.
    f.roomShowFloor = medianMs([] {}, [&] {
        raw.exec("BEGIN");
        raw.query("SELECT * FROM Room WHERE RoomIndex = 2");
        raw.query("SELECT * FROM Book WHERE BookRoom = ?", {n});
        raw.query("SELECT * FROM Cost WHERE CostBill = 0 AND CostRoom = ?", {n});
        raw.query("SELECT Sum(CostMoney) FROM Cost WHERE CostBill = 0 AND CostRoom = ?", {n});
        raw.exec("COMMIT");
    });
    // The floor of the dashboard refresh: the room count, the first 36 rooms and the count per
    // state, in one transaction.
    f.refreshFloor = medianMs([] {}, [&] {
        raw.exec("BEGIN");
        raw.query("SELECT Count(*) FROM Room WHERE RoomIndex > 1");
        raw.query("SELECT RoomIndex, RoomName, RoomState, RoomType, RoomBeginTime, RoomEndTime FROM Room "
                  "WHERE RoomIndex > 1 ORDER BY RoomIndex LIMIT 36 OFFSET 0");
        raw.query("SELECT RoomState, Count(*) FROM Room WHERE RoomIndex > 1 GROUP BY RoomState");
        raw.exec("COMMIT");
    });
    // The untimed step re-occupies room 2 with three open costs; the timed step then does a
    // checkout's work by hand: counting the day's bill and money serials, inserting the bill and
    // the money record, moving the open costs onto the new bill, counting bookings and freeing the
    // room.
    f.checkoutFloor = medianMs(
        [&] {
            raw.exec("UPDATE Room SET RoomState = '占用' WHERE RoomIndex = 2");
            for (int i = 0; i < 3; ++i)
                raw.query("INSERT INTO Cost (CostBill, CostRoom, CostMoney) VALUES (0, ?, 5)", {n});
        },
        [&] {
            raw.exec("BEGIN");
            raw.query("SELECT Count(*) FROM Bill WHERE BillSerial >= '261211' AND BillSerial < '261212'");
            raw.query("SELECT * FROM Room WHERE RoomIndex = 2");
            raw.query("INSERT INTO Bill (BillSerial, BillRoomName, BillTotalCost) VALUES ('261211999', ?, 75)", {n});
            // The new bill's key comes back as column 0 through query and is written into the
            // update text, because query binds only text parameters.
            const long long bill = raw.query("SELECT last_insert_rowid()");
            raw.query("SELECT Count(*) FROM MoneyTable WHERE MoneySerial >= 'SR261211' AND MoneySerial < 'SR261212'");
            raw.query("INSERT INTO MoneyTable (MoneyKind, MoneySerial, MoneySum) VALUES ('财务收入', 'SR26121199', 75)");
            const std::string update = "UPDATE Cost SET CostBill = " + std::to_string(bill) + " WHERE CostBill = 0 AND CostRoom = ?";
            raw.query(update.c_str(), {n});
            raw.query("SELECT Count(*) FROM Book WHERE BookRoom = ?", {n});
            raw.query("UPDATE Room SET RoomState = '空闲', RoomOtherCost = 0 WHERE RoomIndex = 2");
            raw.exec("COMMIT");
        });
    return f;
}

// Each line shows label, operation, program time, floor and the program-to-floor ratio; the two
// "its reads" lines set the reads alone against the same floor as their full operation.
void print(const char* label, const Figures& f)
{
    std::printf("%-16s %-22s %9.2f ms   floor %7.2f ms   ratio %5.1f\n", label, "room window show", f.roomShow,
                f.roomShowFloor, f.roomShow / f.roomShowFloor);
    std::printf("%-16s %-22s %9.2f ms   floor %7.2f ms   ratio %5.1f\n", label, "  its reads (no window)",
                f.roomShowRules, f.roomShowFloor, f.roomShowRules / f.roomShowFloor);
    std::printf("%-16s %-22s %9.2f ms   floor %7.2f ms   ratio %5.1f\n", label, "checkout with serials", f.checkout,
                f.checkoutFloor, f.checkout / f.checkoutFloor);
    std::printf("%-16s %-22s %9.2f ms   floor %7.2f ms   ratio %5.1f\n", label, "dashboard refresh", f.refresh,
                f.refreshFloor, f.refresh / f.refreshFloor);
    std::printf("%-16s %-22s %9.2f ms   floor %7.2f ms   ratio %5.1f\n", label, "  its reads (no tiles)",
                f.refreshRules, f.refreshFloor, f.refreshRules / f.refreshFloor);
}

// One operation on each engine, beside the aim; "-" where an engine did not run.
void sideBySideLine(const char* label, const char* what, double sqlite, std::optional<double> postgres)
{
    // Without PostgreSQL figures value_or(0) leaves worst as the SQLite time, but it is compared
    // with aimMs only when both engines ran.
    const double worst = std::max(sqlite, postgres.value_or(0));
    if (postgres)
        std::printf("%-16s %-22s %9.2f ms %13.2f ms   %s\n", label, what, sqlite, *postgres,
                    worst <= aimMs ? "under 20 ms" : "OVER 20 ms");
    else
        std::printf("%-16s %-22s %9.2f ms %16s\n", label, what, sqlite, "-");
}

void sideBySide(const char* label, const Figures& sqlite, const std::optional<Figures>& postgres)
{
    // Reads one member of the PostgreSQL figures through a pointer to member, or nullopt when that
    // engine did not run, so sideBySideLine prints "-" there.
    auto pg = [&postgres](double Figures::*field) {
        return postgres ? std::optional<double>((*postgres).*field) : std::nullopt;
    };
    sideBySideLine(label, "room window show", sqlite.roomShow, pg(&Figures::roomShow));
    sideBySideLine(label, "  its reads (no window)", sqlite.roomShowRules, pg(&Figures::roomShowRules));
    sideBySideLine(label, "checkout with serials", sqlite.checkout, pg(&Figures::checkout));
    sideBySideLine(label, "dashboard refresh", sqlite.refresh, pg(&Figures::refresh));
    sideBySideLine(label, "  its reads (no tiles)", sqlite.refreshRules, pg(&Figures::refreshRules));
}

// A database of its own on the server for the fresh demo, dropped at the end.
class ScratchDatabase {
public:
    // Opens a separate administrative connection to the given server, then drops any leftover
    // database of the same name and creates it afresh.
    explicit ScratchDatabase(const QString& conninfo) : server(conninfo)
    {
        QString error;
        if (!gw::Database::connectTo({gw::Engine::PostgreSQL, server}, adminName(), &error))
            qFatal("%s", qPrintable(error));
        // A name of digits only: database names cannot be bound parameters.
        name = u"gwbench_%1"_s.arg(QCoreApplication::applicationPid());
        run(u"Drop Database If Exists "_s + name);
        run(u"Create Database "_s + name);
    }
    ~ScratchDatabase()
    {
        // With (Force) ends any sessions still attached to the scratch database, so the drop does
        // not fail on a connection left open.
        run(u"Drop Database If Exists "_s + name + u" With (Force)"_s);
        gw::Database::disconnect(adminName());
    }
    // An empty server string, as when only the PG* variables are set, yields just the dbname key
    // after trimming.
    gw::DatabaseTarget target() const
    {
        // In a libpq connection string the last value of a key counts.
        return {gw::Engine::PostgreSQL, (server + u" dbname="_s + name).trimmed()};
    }

private:
    static QString adminName() { return u"benchAdmin"_s; }
    void run(const QString& sql)
    {
        // Passing false keeps database() from opening the connection again; connectTo in the
        // constructor has already opened it.
        QSqlQuery query(QSqlDatabase::database(adminName(), false));
        if (!query.exec(sql))
            qFatal("%s", qPrintable(query.lastError().text()));
    }
    QString server;
    QString name;
};

// Scans from argv[2], past the database path, for the flag followed by its value; a flag in the
// last slot with no value after it is not found.
std::optional<QString> option(int argc, char** argv, const char* name)
{
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    gw::pinLocalTimeZone(); // as the program does at start-up
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program name, the path and flag-value pairs make an even argc, as in "floor_benchmark db
    // --postgres x" with argc 4; an odd count means a flag lacks its value.
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: floor_benchmark LARGE_DB [--postgres CONNINFO] [--postgres-large CONNINFO]\n");
        return 2;
    }
    // Under pg_virtualenv the PG* variables name the server; libpq reads them
    // itself when the connection string leaves them out.
    std::optional<QString> server = option(argc, argv, "--postgres");
    // An empty string leaves the whole connection to the PG* variables.
    if (!server && qEnvironmentVariableIsSet("PGHOST"))
        server = QString();
    const std::optional<QString> largeServer = option(argc, argv, "--postgres-large");

    QTemporaryDir dir;
    gw::initProgramGlobals(dir.path(), QDate::currentDate());
    // The fresh database lives in the temporary folder and goes away with it.
    const QString fresh = dir.filePath(u"fresh.db"_s);
    QString error;
    if (!gw::createDatabase(fresh, true, &error))
        qFatal("%s", qPrintable(error));
    std::printf("medians of %d runs\n", runs);
    const Figures freshFigures = measure(fresh);
    print("fresh demo", freshFigures);
    const Figures largeFigures = measure(QString::fromLocal8Bit(argv[1]));
    print("large", largeFigures);

    std::optional<Figures> freshPostgres;
    std::optional<Figures> largePostgres;
    if (server) {
        // scratch lives only in this block, so its destructor drops the database as soon as the
        // fresh PostgreSQL figures are taken.
        ScratchDatabase scratch(*server);
        if (!gw::createDatabase(scratch.target(), true, &error))
            qFatal("%s", qPrintable(error));
        freshPostgres = measureProgram(scratch.target());
    }
    // The large PostgreSQL database is measured as it stands; nothing is created on it first.
    if (largeServer)
        largePostgres = measureProgram({gw::Engine::PostgreSQL, *largeServer});
    std::printf("\n%-16s %-22s %12s %16s\n", "", "", "SQLite", "PostgreSQL");
    sideBySide("fresh demo", freshFigures, freshPostgres);
    sideBySide("large", largeFigures, largePostgres);
    return 0;
}
