#pragma once

#include "ReportData.h"
#include "ShiftFigures.h"
#include "SqlText.h"

#include <QDateTime>
#include <QString>

namespace gw {

// The shift slip's template in Frf/, printed on receipt paper like the ticket.
inline constexpr char16_t ShiftSlipTemplate[] = u"Shift.html";

// What the operator typed against the figures the window showed.
struct ShiftCloseInput {
    ShiftFigures figures; // as shown; the close is refused when they changed since
    QString user;
    QString floatText;
    QString paidInText;
    QString paidOutText;
    QString paidRemark;
    DrawerCount counts{};
    QString remark;
};

// The drawer's money from the typed texts, all in fen.
struct ShiftCash {
    qint64 floatFen = 0;
    qint64 paidInFen = 0;
    qint64 paidOutFen = 0;
    qint64 expectedFen = 0;
    qint64 countedFen = 0;
    qint64 differenceFen = 0; // counted − expected: negative when the drawer is short
};

struct ShiftCloseResult {
    enum class Status {
        Closed,
        FloatInvalid,   // the opening float box; `entry` says why
        PaidInInvalid,  // the paid-in box
        PaidOutInvalid, // the paid-out box
        Changed,        // another close or a bill landed since the window read its figures
        Failed,         // `error` holds the engine's text; nothing was written
    };
    Status status = Status::Failed;
    FenEntry::Status entry = FenEntry::Status::Ok;
    QString error;
    int shiftIndex = 0;
    QString serial;
    ShiftCash cash;
};

// The cash figures of typed texts; Closed when every amount box is valid,
// otherwise the status of the first box that is not.
ShiftCloseResult ComputeShiftCash(const ShiftCloseInput& input);

// The message the window shows for a refusal; empty for Closed and Failed.
QString ShiftCloseMessage(const ShiftCloseResult& result);

// Stores the close in one transaction: the figures are read again for the
// same period and must equal those shown, and the row is written only while
// no later close of the desk exists. The serial is made from the end's day.
ShiftCloseResult RunShiftClose(const ShiftCloseInput& input);

// Every close, newest first, for the list of past closes.
SqlText ShiftCloseListSql();

// The data of a close's slip: the close as stored ("Shift", every column),
// the count table ("Count": Caption, Count, Amount for each denomination),
// and PrintTime.
bool LoadShiftSlipData(int shiftIndex, ReportData* data, QString* error);

} // namespace gw
