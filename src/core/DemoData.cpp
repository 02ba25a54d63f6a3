/*
 * Fills a freshly built database with believable rink data around the clock's now. It writes a
 * catalogue of items, extra money texts, a bank account and a second user; the 24 rooms with their
 * running tasks, drinks and bookings; and four months of checkouts with bills, consumption lines
 * and income records, plus monthly expenses. Shift closes and a change log follow. Every insert in
 * this file goes through DemoWriter, and the steps run in a fixed order, each ending the chain on
 * its first failure. The random generator is seeded with today's date, so two runs on the same day
 * draw the same values.
 */
#include "DemoData.h"

#include "Amounts.h"
#include "Clock.h"
#include "DateText.h"
#include "DemoAuditLog.h"
#include "Rows.h"
#include "ShiftDemo.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// One demo room. `timed` chooses the per-hour type and price rule. endMinutesFromNow is read only
// for running rooms and is negative for the overtime one: -12 means its task ended twelve minutes
// ago.
struct DemoRoom {
    const char16_t* name;
    bool timed;
    double price;
    const char16_t* state;
    int endMinutesFromNow; // for occupied and overtime rooms
};

// 24 rooms: the ice lanes and practice areas are timed, lockers and lessons per use.
const DemoRoom demoRooms[] = {
    {u"速滑道01", true, 30, u"占用", 95},    {u"速滑道02", true, 30, u"空闲", 0},
    {u"速滑道03", true, 30, u"超时", -12},   {u"速滑道04", true, 30, u"占用", 25},
    {u"速滑道05", true, 30, u"预订", 0},     {u"速滑道06", true, 30, u"空闲", 0},
    {u"花样区A", true, 40, u"占用", 150},    {u"花样区B", true, 40, u"空闲", 0},
    {u"花样区C", true, 40, u"预订", 0},      {u"儿童区01", true, 20, u"占用", 45},
    {u"儿童区02", true, 20, u"空闲", 0},     {u"儿童区03", true, 20, u"占用", 3},
    {u"冰球场", true, 120, u"空闲", 0},      {u"VIP包间1", true, 80, u"占用", 200},
    {u"VIP包间2", true, 80, u"空闲", 0},     {u"练习区01", true, 25, u"空闲", 0},
    {u"练习区02", true, 25, u"占用", 70},    {u"练习区03", true, 25, u"空闲", 0},
    {u"储物柜A", false, 5, u"占用", 0},      {u"储物柜B", false, 5, u"空闲", 0},
    {u"教练课01", false, 150, u"占用", 0},   {u"教练课02", false, 150, u"预订", 0},
    {u"体验票", false, 60, u"空闲", 0},      {u"团体票", false, 45, u"空闲", 0},
};

// Items with their prices: written as the CostReason catalogue and drawn at random for running
// rooms and history lines.
const std::pair<const char16_t*, double> demoItems[] = {
    {u"矿泉水", 3}, {u"可乐", 5}, {u"热巧克力", 12}, {u"护具租用", 10},
    {u"冰刀打磨", 15}, {u"手套", 20}, {u"储物柜押金", 10}, {u"教练指导", 100},
};

// Pairs of ParameterType and text, added beside the three checkout texts insertAll writes with
// types 1 to 3.
const std::pair<int, const char16_t*> demoParameters[] = {
    {0, u"房租"},     {0, u"水电费"},   {0, u"员工工资"}, {0, u"设备维修"}, {0, u"冰面维护"},
    {1, u"会员卡收入"}, {1, u"场地出租"}, {2, u"转帐"},     {2, u"支票"},     {3, u"发票"},
    {4, u"消费顾客"}, {4, u"市体育中心"}, {4, u"星光滑冰俱乐部"}, {5, u"王芳"}, {5, u"李强"},
};

// Ten customer names; addRooms takes them in turn, and history draws them at random.
const char16_t* const demoCustomers[] = {u"张先生", u"李女士", u"王同学", u"赵教练", u"陈先生",
                                         u"刘女士", u"周同学", u"吴先生", u"郑女士", u"孙先生"};

// Holds the connection and the error pointer so each step passes one object. add reports success
// only; addKeyed returns insertRow's result, a new key or a negative value on failure.
class DemoWriter {
public:
    DemoWriter(QSqlDatabase database, QString* errorText) : db(database), error(errorText) {}

    bool add(const QString& table, const Columns& columns)
    {
        return insertRow(db, table, columns, error) >= 0;
    }

    qint64 addKeyed(const QString& table, const Columns& columns)
    {
        return insertRow(db, table, columns, error);
    }

private:
    QSqlDatabase db;
    QString* error;
};

// The bank account is written after the fixed row with key 1 and cash with key 2 already exist.
bool addCatalogue(DemoWriter& out)
{
    for (const auto& [name, price] : demoItems) {
        if (!out.add(u"CostReason"_s, {{u"CostReasonName"_s, QString::fromUtf16(name)}, {u"CostReasonPrice"_s, price}}))
            return false;
    }
    for (const auto& [type, value] : demoParameters) {
        if (!out.add(u"Parameter"_s, {{u"ParameterType"_s, type}, {u"ParameterValue"_s, QString::fromUtf16(value)}}))
            return false;
    }
    return out.add(u"Account"_s, {{u"AccountName"_s, u"工商银行基本户"_s},
                                   {u"AccountType"_s, 1},
                                   {u"AccountBase"_s, 50000},
                                   {u"AccountRemark"_s, u"开户行：市中心支行"_s},
                                   {u"AccountPower"_s, QString()}})
        && out.add(u"Power"_s, {{u"PowerName"_s, u"前台收银"_s}, {u"PowerKey"_s, u"1234"_s}, {u"PowerRange"_s, u"经营报表"_s}});
}

bool addRooms(DemoWriter& out, const QDateTime& now, QRandomGenerator& random)
{
    int customer = 0;
    for (const DemoRoom& room : demoRooms) {
        const QString name = QString::fromUtf16(room.name);
        const QString state = QString::fromUtf16(room.state);
        // Occupied and overtime rooms get a customer, times and maybe consumption; every other
        // room gets an empty user.
        const bool running = state == u"占用"_s || state == u"超时"_s;
        Columns row = {{u"RoomName"_s, name},
                       {u"RoomType"_s, room.timed ? u"计时收费"_s : u"计次收费"_s},
                       {u"RoomPrice"_s, room.price},
                       {u"RoomRemark"_s, QString()},
                       {u"RoomState"_s, state},
                       {u"RoomOtherCost"_s, 0},
                       {u"RoomNote"_s, QString()}};
        if (running) {
            const QDateTime end = now.addSecs(room.endMinutesFromNow * 60);
            // A timed room began one or two hours before its end, since bounded(2) is 0 or 1. A
            // per-use room began 30 minutes ago, and its end time equals its begin.
            const QDateTime begin = room.timed ? end.addSecs(-3600 * (1 + random.bounded(2))) : now.addSecs(-1800);
            row.append({u"RoomUser"_s, QString::fromUtf16(demoCustomers[customer++ % 10])});
            row.append({u"RoomBeginTime"_s, toDbText(begin)});
            row.append({u"RoomEndTime"_s, toDbText(room.timed ? end : begin)});
            // A drink or two on most running rooms.
            for (int i = 0, n = int(random.bounded(3)); i < n; ++i) {
                const auto& [item, price] = demoItems[random.bounded(int(std::size(demoItems)))];
                // CostBill 0 ties the line to no written bill; history lines carry their bill's
                // key instead.
                if (!out.add(u"Cost"_s, {{u"CostBill"_s, 0},
                                         {u"CostRoom"_s, name},
                                         {u"CostReason"_s, QString::fromUtf16(item)},
                                         {u"CostMoney"_s, price},
                                         {u"CostRemark"_s, QString()}}))
                    return false;
            }
        } else {
            row.append({u"RoomUser"_s, QString()});
        }
        if (!out.add(u"Room"_s, row))
            return false;
        // Each reserved room gets a two-hour Book row one to three days ahead, starting on the
        // hour between 14:00 and 17:00; BookUseTime matches the two hours.
        if (state == u"预订"_s) {
            const QDateTime begin(now.date().addDays(1 + int(random.bounded(3))), QTime(14 + int(random.bounded(4)), 0));
            if (!out.add(u"Book"_s, {{u"BookRoom"_s, name},
                                     {u"BookBeginTime"_s, toDbText(begin)},
                                     {u"BookEndTime"_s, toDbText(begin.addSecs(7200))},
                                     {u"BookUseTime"_s, u"2:00:00"_s},
                                     {u"BookRemark"_s, u"电话预订"_s}}))
                return false;
        }
    }
    return true;
}

// Four months of takings: each day a handful of checkouts, each with its bill,
// consumption lines and income record, and at each month's start the expenses.
bool addHistory(DemoWriter& out, const QDateTime& now, QRandomGenerator& random)
{
    const QDate today = now.date();
    // From the same date four months back up to yesterday; today itself gets no history.
    for (QDate day = today.addMonths(-4); day < today; day = day.addDays(1)) {
        const QString stem = day.toString(u"yyMMdd"_s);
        int moneyOnDay = 0;
        // Between 4 and 11 bills a day, since bounded(8) gives 0 to 7.
        const int bills = 4 + int(random.bounded(8));
        for (int b = 1; b <= bills; ++b) {
            const DemoRoom& room = demoRooms[random.bounded(int(std::size(demoRooms)))];
            // Starts fall between 09:00 and 19:45, on a quarter hour.
            const QDateTime begin(day, QTime(9 + int(random.bounded(11)), int(random.bounded(4)) * 15));
            const int hours = room.timed ? 1 + int(random.bounded(3)) : 0;
            const QDateTime end = room.timed ? begin.addSecs(hours * 3600) : begin;
            // Example: a 30-per-hour lane for 2 hours costs 60; with one 12 item the bill total
            // and its income record both carry 72.
            const double roomCost = room.timed ? room.price * hours : room.price;
            double other = 0;
            QList<std::pair<QString, double>> lines;
            for (int i = 0, n = int(random.bounded(3)); i < n; ++i) {
                const auto& [item, price] = demoItems[random.bounded(int(std::size(demoItems)))];
                lines.append({QString::fromUtf16(item), price});
                other += price;
            }
            // The bill serial is the day's yyMMdd stem plus the bill's place in the day through
            // ZeroPad; the bill is dated two minutes after its end.
            const QString serial = stem + ZeroPad(b, 3);
            const qint64 bill = out.addKeyed(
                u"Bill"_s, {{u"BillSerial"_s, serial},
                            {u"BillCreateTime"_s, toDbText(end.addSecs(120))},
                            {u"BillBeginTime"_s, toDbText(begin)},
                            {u"BillEndTime"_s, toDbText(end)},
                            {u"BillRoomName"_s, QString::fromUtf16(room.name)},
                            {u"BillRoomUser"_s, QString::fromUtf16(demoCustomers[random.bounded(10)])},
                            {u"BillRoomPrice"_s, room.price},
                            {u"BillRoomType"_s, room.timed ? u"计时收费"_s : u"计次收费"_s},
                            {u"BillRoomCost"_s, roomCost},
                            {u"BillOtherCost"_s, other},
                            {u"BillTotalCost"_s, roomCost + other},
                            {u"BillRemark"_s, QString()}});
            // A negative key is insertRow's failure result; no Cost or income row is written for
            // it.
            if (bill < 0)
                return false;
            for (const auto& [item, price] : lines) {
                if (!out.add(u"Cost"_s, {{u"CostBill"_s, bill},
                                         {u"CostRoom"_s, QString::fromUtf16(room.name)},
                                         {u"CostReason"_s, item},
                                         {u"CostMoney"_s, price},
                                         {u"CostRemark"_s, QString()}}))
                    return false;
            }
            // One income record per bill, to account 2, the cash account insertAll writes. It is
            // dated at the day's midnight and carries the bill's total, and its serial count runs
            // apart from the bill count.
            if (!out.add(u"MoneyTable"_s, {{u"MoneyKind"_s, u"财务收入"_s},
                                           {u"MoneyGetPay"_s, 0},
                                           {u"MoneySerial"_s, u"SR"_s + stem + ZeroPad(++moneyOnDay, 2)},
                                           {u"MoneyAccount"_s, 2},
                                           {u"MoneyUser"_s, u"消费顾客"_s},
                                           {u"MoneyRecordTime"_s, toDbText(day)},
                                           {u"MoneyCreateTime"_s, toDbText(day)},
                                           {u"MoneyIn"_s, roomCost + other},
                                           {u"MoneyOut"_s, 0},
                                           {u"MoneySum"_s, roomCost + other},
                                           {u"MoneyReason"_s, u"销售收入"_s},
                                           {u"MoneyMan"_s, QString()},
                                           {u"MoneyType"_s, u"现金"_s},
                                           {u"MoneyToken"_s, u"收据"_s},
                                           {u"MoneyRemark"_s, u"对应单据："_s + serial},
                                           {u"MoneyPower"_s, QString()}}))
                return false;
        }
        // On each first of the month three expenses go to account key 3. Their MoneySum is the
        // negated amount, and their serials count from 01 apart from the day's income serials.
        if (day.day() == 1) {
            const std::pair<const char16_t*, double> expenses[] = {{u"房租", 12000}, {u"水电费", 3500}, {u"员工工资", 18000}};
            int expenseOnDay = 0;
            for (const auto& [reason, amount] : expenses) {
                if (!out.add(u"MoneyTable"_s, {{u"MoneyKind"_s, u"财务支出"_s},
                                               {u"MoneyGetPay"_s, 0},
                                               {u"MoneySerial"_s, u"ZC"_s + stem + ZeroPad(++expenseOnDay, 2)},
                                               {u"MoneyAccount"_s, 3},
                                               {u"MoneyUser"_s, u"市体育中心"_s},
                                               {u"MoneyRecordTime"_s, toDbText(day)},
                                               {u"MoneyCreateTime"_s, toDbText(day)},
                                               {u"MoneyIn"_s, 0},
                                               {u"MoneyOut"_s, amount},
                                               {u"MoneySum"_s, -amount},
                                               {u"MoneyReason"_s, QString::fromUtf16(reason)},
                                               {u"MoneyMan"_s, u"王芳"_s},
                                               {u"MoneyType"_s, u"转帐"_s},
                                               {u"MoneyToken"_s, u"发票"_s},
                                               {u"MoneyRemark"_s, QString()},
                                               {u"MoneyPower"_s, QString()}}))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

bool addDemoData(QSqlDatabase db, QString* error)
{
    // Read once, so every step dates its rows from the same moment.
    const QDateTime now = Clock::now();
    QRandomGenerator random(now.date().toJulianDay());
    DemoWriter out(db, error);
    // Rooms and history draw from one generator, so reordering them changes every value drawn. The
    // && chain stops at the first step that fails, leaving that step's error text in `error`.
    return addCatalogue(out) && addRooms(out, now, random) && addHistory(out, now, random)
           && addDemoShiftCloses(db, now, error) && addDemoAuditLog(db, now, error);
}

} // namespace gw
