/*
 * Holds the single program-wide Globals object and fills its folders, options path and month and
 * year bounds from the program folder and a given day.
 */
#include "Globals.h"

#include "DataFolder.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace gw {

Globals& globals()
{
    static Globals instance;
    return instance;
}

void initProgramGlobals(const QString& appDir, const QDate& today)
{
    Globals& g = globals();
    g.AppDir = QDir(appDir).absolutePath() + u'/';
    g.DataDir = dataDirFor(appDir);
    g.IniPath = g.DataDir + u"Glidewarden.ini"_s;
    g.MonthStart = QDate(today.year(), today.month(), 1);
    // One month on less a day lands on the month's last day, so a February in a leap year ends on
    // the 29th without a table.
    g.MonthEnd = g.MonthStart.addMonths(1).addDays(-1);
    g.YearStart = QDate(today.year(), 1, 1);
    g.YearEnd = g.YearStart.addYears(1).addDays(-1);
}

QString databasePath()
{
    return globals().DataDir + u"Glidewarden.db"_s;
}

} // namespace gw
