/*
 * Inserts one bill row straight into the Bill table of the open connection so report and search
 * tests have rows to query, and returns the new row's key.
 */
#include "ReportTestData.h"

#include "Database.h"
#include "Rows.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace gw::test {

int addReportBill(const QString& serial, const QString& begin, const QString& roomName, double total,
                  const QString& user, const QString& type, const QString& remark)
{
    // The begin text is parsed only to derive the end time 3600 seconds later; the create and
    // begin columns store the text exactly as passed, while price 20 and other cost 0 are fixed,
    // so room cost and total both equal total.
    const QDateTime start = QDateTime::fromString(begin, u"yyyy-MM-dd HH:mm:ss"_s);
    QString error;
    const qint64 key = insertRow(Database::connection(), u"Bill"_s,
                                 {{u"BillSerial"_s, serial},
                                  {u"BillCreateTime"_s, begin},
                                  {u"BillBeginTime"_s, begin},
                                  {u"BillEndTime"_s, start.addSecs(3600).toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                                  {u"BillRoomName"_s, roomName},
                                  {u"BillRoomUser"_s, user},
                                  {u"BillRoomPrice"_s, 20},
                                  {u"BillRoomType"_s, type},
                                  {u"BillRoomCost"_s, total},
                                  {u"BillOtherCost"_s, 0},
                                  {u"BillTotalCost"_s, total},
                                  {u"BillRemark"_s, remark}},
                                 &error);
    // A failed insert stops the whole test run with the database's error, rather than letting
    // later comparisons fail on missing rows.
    if (key < 0)
        qFatal("addReportBill: %s", qPrintable(error));
    return int(key);
}

} // namespace gw::test
