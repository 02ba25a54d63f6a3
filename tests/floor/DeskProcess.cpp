// One front desk of the race tests, in a process of its own as a second desk
// is: its own connection to the test's database. It reads the rooms it is
// given, says "ready", waits until the go file exists and then checks them
// out one after another, writing one line per room:
//   done SERIAL | otherdesk | failed ERROR
//
// DeskProcess DATABASE APPDIR GOFILE NOW RETRIES ROOM...
// DATABASE in the command-line form: a file path or "postgres:CONNINFO".
// NOW is the checkout time (ISO); RETRIES is how often a checkout that failed
// (SQLite: "database is locked") is tried again, as an operator presses again.
#include "Checkout.h"
#include "Clock.h"
#include "CostEntries.h"
#include "Database.h"
#include "DatabaseTarget.h"
#include "Globals.h"
#include "RoomGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace gw;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7) {
        std::fputs("DeskProcess DATABASE APPDIR GOFILE NOW RETRIES ROOM...\n", stderr);
        return 2;
    }
    const DatabaseTarget database = ParseDatabaseTarget(args[1]);
    const QString goFile = args[3];
    const QDateTime now = QDateTime::fromString(args[4], Qt::ISODate);
    const int retries = args[5].toInt();
    initProgramGlobals(args[2], now.date());
    globals().CurrentUser = u"收银员"_s;

    QTextStream out(stdout);
    QString error;
    if (!Database::open(database, &error)) {
        out << "failed " << error << Qt::endl;
        return 1;
    }
    // What this desk's room windows showed before the operator pressed checkout.
    struct ShownRoom {
        int index;
        SeenRoom seen;
        double otherCost;
    };
    QList<ShownRoom> rooms;
    for (qsizetype i = 6; i < args.size(); ++i) {
        std::optional<RoomRecord> room;
        if (!LoadRoom(args[i].toInt(), &room, &error) || !room) {
            out << "failed room " << args[i] << ' ' << error << Qt::endl;
            return 1;
        }
        // The window charges the consumption it shows.
        const std::optional<double> otherCost = OpenCostTotal(room->name, &error);
        if (!otherCost) {
            out << "failed room " << args[i] << ' ' << error << Qt::endl;
            return 1;
        }
        rooms.append({room->index, SeenRoom::of(*room), *otherCost});
    }
    out << "ready" << Qt::endl;
    while (!QFile::exists(goFile))
        QThread::msleep(2);

    for (const ShownRoom& room : rooms) {
        CheckoutResult result;
        for (int attempt = 0; attempt <= retries; ++attempt) {
            result = RunCheckout(room.index, {60, room.otherCost, 60 + room.otherCost}, now, room.seen);
            if (result.status != CheckoutResult::Status::Failed)
                break;
            QThread::msleep(10);
        }
        switch (result.status) {
        case CheckoutResult::Status::Done:
            out << "done " << result.billSerial << Qt::endl;
            break;
        case CheckoutResult::Status::OtherDesk:
            out << "otherdesk" << Qt::endl;
            break;
        default:
            out << "failed " << int(result.status) << ' ' << result.error << Qt::endl;
            break;
        }
    }
    Database::close();
    return 0;
}
