#include "Globals.h"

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
    g.IniPath = g.AppDir + u"Glidewarden.ini"_s;
    g.MonthStart = QDate(today.year(), today.month(), 1);
    g.MonthEnd = g.MonthStart.addMonths(1).addDays(-1);
    g.YearStart = QDate(today.year(), 1, 1);
    g.YearEnd = g.YearStart.addYears(1).addDays(-1);
}

QString databasePath()
{
    return globals().AppDir + u"Glidewarden.db"_s;
}

} // namespace gw
