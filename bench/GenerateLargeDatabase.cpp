// Writes a large Glidewarden database for the benchmarks: 300 rooms, 1,000,000
// bills with 3,000,000 consumption entries and 1,000,000 money records spread
// over ten years. Usage: generate_large_database PATH
#include "DatabaseCreator.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int rooms = 300;
constexpr int bills = 1'000'000;
// Each bill gets this many cost entries of 5, so its other cost is 5 × 3 = 15 and its total 60 +
// 15 = 75.
constexpr int linesPerBill = 3;

// SQLITE_OK, SQLITE_DONE and SQLITE_ROW count as success; any other code prints the step's name
// with sqlite's message and exits with 1.
void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db, sql);
    return statement;
}

// SQLITE_TRANSIENT makes sqlite copy the bytes, so temporaries such as roomName(i) may be bound.
void text(sqlite3_stmt* s, int i, const std::string& value)
{
    sqlite3_bind_text(s, i, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
}

// Resetting after each step lets the same prepared insert run again with new bindings.
void run(sqlite3* db, sqlite3_stmt* s)
{
    check(sqlite3_step(s), db, "insert");
    sqlite3_reset(s);
}

std::string roomName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "R%03d", i);
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_large_database PATH\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QString error;
    // The schema comes from createDatabase; the rows below are then written straight through
    // sqlite3 into the same file.
    if (!gw::createDatabase(path, false, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    check(sqlite3_open(argv[1], &db), db, "open");
    // No journal, no syncing and a single transaction around every insert trade crash safety for
    // write speed.
    check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db, "begin");

    sqlite3_stmt* room = prepare(db, "INSERT INTO Room (RoomName, RoomType, RoomPrice, RoomRemark, RoomState, RoomUser, "
                                     "RoomBeginTime, RoomEndTime, RoomOtherCost, RoomNote) "
                                     "VALUES (?, ?, ?, '', ?, ?, ?, ?, 0, '')");
    const char* states[] = {"空闲", "空闲", "预订", "占用", "超时"};
    for (int i = 1; i <= rooms; ++i) {
        // Every fifth room is the per-use kind at 15, the others timed at 30; states cycle by i %
        // 5, so room 5 takes states[0] and room 3 takes states[3].
        const bool timed = i % 5 != 0;
        const char* state = states[i % 5];
        text(room, 1, roomName(i));
        text(room, 2, timed ? "计时收费" : "计次收费");
        sqlite3_bind_double(room, 3, timed ? 30 : 15);
        text(room, 4, state);
        text(room, 5, "顾客");
        text(room, 6, "2026-12-11 10:00:00");
        text(room, 7, "2026-12-11 12:00:00");
        run(db, room);
    }

    // A fixed seed gives the same room choices on every run.
    std::mt19937 random(20261211);
    sqlite3_stmt* bill = prepare(db, "INSERT INTO Bill (BillSerial, BillCreateTime, BillBeginTime, BillEndTime, BillRoomName, "
                                     "BillRoomUser, BillRoomPrice, BillRoomType, BillRoomCost, BillOtherCost, "
                                     "BillTotalCost, BillRemark) VALUES (?, ?, ?, ?, ?, '顾客', 30, '计时收费', ?, ?, ?, '')");
    sqlite3_stmt* cost = prepare(db, "INSERT INTO Cost (CostBill, CostRoom, CostReason, CostMoney, CostRemark) "
                                     "VALUES (?, ?, '可乐', ?, '')");
    sqlite3_stmt* money = prepare(db, "INSERT INTO MoneyTable (MoneyKind, MoneyGetPay, MoneySerial, MoneyAccount, MoneyUser, "
                                      "MoneyRecordTime, MoneyCreateTime, MoneyIn, MoneyOut, MoneySum, MoneyReason, "
                                      "MoneyMan, MoneyType, MoneyToken, MoneyRemark, MoneyPower) "
                                      "VALUES ('财务收入', 0, ?, 2, '消费顾客', ?, ?, ?, 0, ?, '销售收入', '', '现金', "
                                      "'收据', ?, '')");
    const QDate first = QDate(2016, 12, 11);
    // The +1 counts the last day too.
    const int days = int(first.daysTo(QDate(2026, 12, 10))) + 1;
    long long billKey = 2; // key 1 is the reserved row
    for (int day = 0, made = 0; day < days && made < bills; ++day) {
        const QDate date = first.addDays(day);
        const std::string stem = date.toString(QStringLiteral("yyMMdd")).toStdString();
        const std::string dayText = date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        // Splits the bills still owed evenly over the days still left, rounding down; the
        // remainder moves to later days, and on the last day the divisor is 1, so the total
        // reaches bills exactly.
        const int today = (bills - made) / (days - day);
        // billKey advances with each bill so its cost entries point at the bill just inserted,
        // which holds while bill keys run consecutively from 2.
        for (int n = 1; n <= today; ++n, ++made, ++billKey) {
            char serial[32];
            // The bill serial is the day's yyMMdd stem and a three-digit n; the money serial puts
            // "SR" before the stem and two digits of n, three once n reaches 100.
            std::snprintf(serial, sizeof serial, "%s%03d", stem.c_str(), n);
            char moneySerial[32];
            std::snprintf(moneySerial, sizeof moneySerial, "SR%s%02d", stem.c_str(), n);
            // Begin hours run from 9 to 20 by n % 12, and each end is two hours later, at most 22.
            const int hour = 9 + n % 12;
            char begin[32];
            char end[32];
            std::snprintf(begin, sizeof begin, "%s %02d:00:00", dayText.c_str(), hour);
            std::snprintf(end, sizeof end, "%s %02d:00:00", dayText.c_str(), hour + 2);
            // random() % rooms gives 0 to 299, so the names run from R001 to R300.
            const std::string name = roomName(1 + int(random() % rooms));
            const double other = 5.0 * linesPerBill;
            text(bill, 1, serial);
            text(bill, 2, end);
            text(bill, 3, begin);
            text(bill, 4, end);
            text(bill, 5, name);
            sqlite3_bind_double(bill, 6, 60);
            sqlite3_bind_double(bill, 7, other);
            sqlite3_bind_double(bill, 8, 60 + other);
            run(db, bill);
            for (int line = 0; line < linesPerBill; ++line) {
                sqlite3_bind_int64(cost, 1, billKey);
                text(cost, 2, name);
                sqlite3_bind_double(cost, 3, 5);
                run(db, cost);
            }
            text(money, 1, moneySerial);
            text(money, 2, dayText + " 00:00:00");
            text(money, 3, dayText + " 00:00:00");
            sqlite3_bind_double(money, 4, 60 + other);
            sqlite3_bind_double(money, 5, 60 + other);
            text(money, 6, std::string("对应单据：") + serial);
            run(db, money);
        }
    }
    // Every statement is finalized before the commit.
    for (sqlite3_stmt* s : {room, bill, cost, money})
        sqlite3_finalize(s);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    std::printf("wrote %s in %.1f s\n", argv[1], timer.elapsed() / 1000.0);
    return 0;
}
