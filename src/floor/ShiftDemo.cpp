/*
 * Seeds the demo database with closes of the current desk at 23:00 on the days listed in
 * demoShifts, written directly with insertRow rather than through RunShiftClose. For each close it
 * reads the unmarked bills dated up to that hour, derives the expected cash from a fixed float,
 * builds a drawer count from it and marks those bills. The entries must run oldest first: each
 * close begins where the previous one ended.
 */
#include "ShiftDemo.h"

#include "DateText.h"
#include "Desk.h"
#include "Rows.h"
#include "ShiftClose.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

struct DemoShift {
    int daysBack;
    const char16_t* user;
    qint64 paidOutFen;
    const char16_t* paidRemark;
    qint64 differenceFen;
    const char16_t* remark;
};

// Five to two days back, oldest first; the third is meant to be 10 fen (one jiao) short.
const DemoShift demoShifts[] = {
    {5, u"经营主管", 0, u"", 0, u""},
    {4, u"前台收银", 20000, u"购买冰刀磨石", 0, u""},
    {3, u"前台收银", 0, u"", -10, u"短款一角，原因待查"},
    {2, u"经营主管", 0, u"", 0, u""},
};

} // namespace

bool addDemoShiftCloses(QSqlDatabase db, const QDateTime& now, QString* error)
{
    const QString desk = CurrentDesk();
    const qint64 floatFen = 50000;
    for (const DemoShift& demo : demoShifts) {
        const QDate day = now.date().addDays(-demo.daysBack);
        const std::optional<ShiftFigures> figures =
            LoadShiftFigures(db, desk, QDateTime(day, QTime(23, 0)), error, ShiftBills::UnmarkedUpToEnd);
        if (!figures)
            return false;
        const qint64 expected = ExpectedFen(floatFen, figures->totalFen, 0, demo.paidOutFen);
        // The drawer is the expected cash plus the intended difference; FewestPieces drops any
        // remainder below 10 fen.
        const DrawerCount counts = FewestPieces(expected + demo.differenceFen);
        // Each day's serial is fixed at sequence 01 and is not drawn through MakeShiftSerial.
        Columns row = {{u"ShiftSerial"_s, u"JB"_s + day.toString(u"yyMMdd"_s) + u"01"_s},
                       {u"ShiftUser"_s, QString::fromUtf16(demo.user)},
                       {u"ShiftDesk"_s, desk},
                       {u"ShiftBeginTime"_s, toDbText(figures->begin)},
                       {u"ShiftEndTime"_s, toDbText(figures->end)},
                       {u"ShiftBillCount"_s, figures->billCount},
                       {u"ShiftRoomCost"_s, FenToAmount(figures->roomFen)},
                       {u"ShiftOtherCost"_s, FenToAmount(figures->otherFen)},
                       {u"ShiftTotalCost"_s, FenToAmount(figures->totalFen)},
                       {u"ShiftFloat"_s, FenToAmount(floatFen)},
                       {u"ShiftPaidIn"_s, 0},
                       {u"ShiftPaidOut"_s, FenToAmount(demo.paidOutFen)},
                       {u"ShiftPaidRemark"_s, QString::fromUtf16(demo.paidRemark)},
                       {u"ShiftExpected"_s, FenToAmount(expected)},
                       {u"ShiftCounted"_s, FenToAmount(CountedFen(counts))},
                       {u"ShiftDifference"_s, FenToAmount(CountedFen(counts) - expected)},
                       {u"ShiftRemark"_s, QString::fromUtf16(demo.remark)}};
        for (int i = 0; i < DenominationCount; ++i)
            row.append({QString::fromUtf16(Denominations[i].column), counts[size_t(i)]});
        // A negative key means the insert failed; the bills are then left unmarked.
        const qint64 shift = insertRow(db, u"ShiftClose"_s, row, error);
        if (shift < 0 || !MarkShiftBills(db, *figures, int(shift), error, ShiftBills::UnmarkedUpToEnd))
            return false;
    }
    return true;
}

} // namespace gw
