// Times the room floor's busiest operations on a fresh database and on a large
// one, beside the floor: the same reads and writes as a minimal hand-written
// SQLite transaction. Usage: floor_benchmark LARGE_DB
#include "Bookings.h"
#include "Checkout.h"
#include "CostEntries.h"
#include "DashboardRooms.h"
#include "Database.h"
#include "DatabaseCreator.h"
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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int runs = 25;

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
    explicit RawDb(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
    ~RawDb() { sqlite3_close(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    long long query(const char* sql, std::initializer_list<const char*> texts = {})
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        int i = 1;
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

struct Figures {
    double roomShow, roomShowRules, roomShowFloor, checkout, checkoutFloor, refresh, refreshRules, refreshFloor;
};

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

Figures measure(const QString& path)
{
    QString error;
    if (!gw::Database::open(path, &error))
        qFatal("%s", qPrintable(error));
    QSqlQuery pick(gw::Database::connection());
    pick.exec(u"Select RoomIndex, RoomName From Room Where RoomIndex > 1 And RoomType = '计时收费' Order By RoomIndex Limit 1"_s);
    pick.next();
    const int room = pick.value(0).toInt();
    const QString name = pick.value(1).toString();
    const QByteArray nameUtf8 = name.toUtf8();
    occupy(room, name);

    Figures f{};
    gw::TFormRoom form;
    form.RecordIndex = room;
    f.roomShow = medianMs([&] { form.hide(); }, [&] { form.show(); });
    form.hide();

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
        gw::loadRoomPage(u"所有房间"_s, u"按编号排"_s, 0, 36, &page, &error);
        gw::countRooms(&counts, &error);
    });

    const QDateTime now(QDate(2026, 12, 11), QTime(12, 40));
    f.checkout = medianMs([&] { occupy(room, name); }, [&] {
        if (gw::RunCheckout(room, {60, 15, 75}, now).status != gw::CheckoutResult::Status::Done)
            qFatal("checkout failed");
    });
    gw::Database::close();

    RawDb raw(path);
    const char* n = nameUtf8.constData();
    f.roomShowFloor = medianMs([] {}, [&] {
        raw.exec("BEGIN");
        raw.query("SELECT * FROM Room WHERE RoomIndex = 2");
        raw.query("SELECT * FROM Book WHERE BookRoom = ?", {n});
        raw.query("SELECT * FROM Cost WHERE CostBill = 0 AND CostRoom = ?", {n});
        raw.query("SELECT Sum(CostMoney) FROM Cost WHERE CostBill = 0 AND CostRoom = ?", {n});
        raw.exec("COMMIT");
    });
    f.refreshFloor = medianMs([] {}, [&] {
        raw.exec("BEGIN");
        raw.query("SELECT Count(*) FROM Room WHERE RoomIndex > 1");
        raw.query("SELECT RoomIndex, RoomName, RoomState, RoomType, RoomBeginTime, RoomEndTime FROM Room "
                  "WHERE RoomIndex > 1 ORDER BY RoomIndex LIMIT 36 OFFSET 0");
        raw.query("SELECT RoomState, Count(*) FROM Room WHERE RoomIndex > 1 GROUP BY RoomState");
        raw.exec("COMMIT");
    });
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

} // namespace

int main(int argc, char** argv)
{
    gw::pinLocalTimeZone(); // as the program does at start-up
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_benchmark LARGE_DB\n");
        return 2;
    }
    QTemporaryDir dir;
    gw::initProgramGlobals(dir.path(), QDate::currentDate());
    const QString fresh = dir.filePath(u"fresh.db"_s);
    QString error;
    if (!gw::createDatabase(fresh, true, &error))
        qFatal("%s", qPrintable(error));
    std::printf("medians of %d runs\n", runs);
    print("fresh demo", measure(fresh));
    print("large", measure(QString::fromLocal8Bit(argv[1])));
    return 0;
}
