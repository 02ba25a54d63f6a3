#pragma once

#include "RoomRecord.h"

#include <QList>

namespace gw {

struct BookingRecord {
    int index = 0;
    QString room;
    QDateTime begin;
    QDateTime end;
    QString useTime; // the duration text as shown, "1:00:00"
    QString remark;
};

// Every booking of the room, past ones included, in key order.
bool LoadBookingsOf(const QString& roomName, QList<BookingRecord>* bookings, QString* error);
bool LoadBooking(int bookIndex, std::optional<BookingRecord>* booking, QString* error);

// Appends a booking and turns an idle room into "预订"; other states stay.
bool AddBooking(int roomIndex, const BookingRecord& booking, QString* error);
// Changes a booking; the room's state is not touched. NotFound changes nothing.
WriteOutcome EditBooking(int bookIndex, const BookingRecord& booking, QString* error);
// Deletes a booking; when it was the room's last, a booked room becomes idle.
WriteOutcome DeleteBooking(int roomIndex, int bookIndex, QString* error);

} // namespace gw
