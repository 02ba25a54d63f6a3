#pragma once

#include "RoomRecord.h"

class QSqlRecord;

namespace gw {

struct BillRecord {
    int index = 0;
    QString serial;
    QDateTime created;
    QDateTime begin;
    QDateTime end;
    QString roomName;
    QString roomUser;
    double roomPrice = 0;
    QString roomType;
    double roomCost = 0;
    double otherCost = 0;
    double totalCost = 0;
    QString remark;
    int unitMinutes = 60; // the billing unit the room charge was worked out by
};

// The billing unit in minutes of a bill row; 60 when it has none.
int BillUnitOf(const QSqlRecord& bill);

bool LoadBill(int billIndex, std::optional<BillRecord>* bill, QString* error);
// The bill's lines summed and rounded to two places; 0 without lines.
std::optional<double> BillLinesTotal(int billIndex, QString* error);
// Writes every field the bill window edits; the creation time stays.
WriteOutcome SaveBill(int billIndex, const BillRecord& bill, QString* error);
// Stores the other-consumption and total amounts after a line changed.
WriteOutcome StoreBillAmounts(int billIndex, double otherCost, double totalCost, QString* error);

} // namespace gw
