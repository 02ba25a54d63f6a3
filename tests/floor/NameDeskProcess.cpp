// One front desk of the name race tests, in a process of its own: its own
// connection to the test's database, one catalogue write, its outcome printed
// as "outcome N ERROR".
//
// NameDeskProcess DATABASE APPDIR ACTION ARG...
//   addroom NAME | addaccount NAME | renameroom INDEX NAME | deleteuser INDEX
//   | deleteaccount INDEX NAME | addmoney ACCOUNTNAME
#include "Accounts.h"
#include "Database.h"
#include "DatabaseTarget.h"
#include "Globals.h"
#include "MoneyRecords.h"
#include "RoomCatalogue.h"
#include "Users.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace gw;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fputs("NameDeskProcess DATABASE APPDIR ACTION ARG...\n", stderr);
        return 2;
    }
    initProgramGlobals(args[2], QDate(2026, 12, 12));
    globals().CurrentUser = u"收银员"_s;
    QTextStream out(stdout);
    QString error;
    if (!Database::open(ParseDatabaseTarget(args[1]), &error)) {
        out << "failed " << error << Qt::endl;
        return 1;
    }
    const QString action = args[3];
    int outcome = -1;
    if (action == u"addroom"_s)
        outcome = int(AddRoom({args[4], u"计时收费"_s, 30, QString()}, &error));
    else if (action == u"addaccount"_s)
        outcome = int(AddAccount({args[4], 1, 0, QString()}, &error));
    else if (action == u"renameroom"_s && args.size() > 5)
        outcome = int(EditRoom(args[4].toInt(), {args[5], u"计时收费"_s, 30, QString()}, &error));
    else if (action == u"deleteaccount"_s && args.size() > 5)
        outcome = int(DeleteAccount(args[4].toInt(), args[5], &error));
    else if (action == u"addmoney"_s) {
        const MoneyRecordResult result =
            AddMoneyRecord({u"SR26121201"_s, args[4], u"张三"_s, QDate(2026, 12, 12), u"会员卡"_s, u"100"_s, u"现金"_s,
                            u"收据"_s, u"李四"_s, QString()},
                           QString::fromUtf16(IncomeKind), 0, QDate(2026, 12, 12));
        outcome = int(result.status);
        error = MoneyRecordMessage(result);
    } else if (action == u"deleteuser"_s)
        outcome = int(DeleteUser(args[4].toInt(), &error));
    out << "outcome " << outcome << ' ' << error << Qt::endl;
    Database::close();
    return outcome < 0 ? 2 : 0;
}
