#pragma once

#include "SqlText.h"

#include <QDate>
#include <QString>

namespace gw {

// The program-wide values every area reads. The period dates are computed once
// at start-up and kept, so a program left running into the next month keeps
// showing the month it started in.
struct Globals {
    QString AppDir;  // program folder, with a trailing separator: pictures, sounds, help, templates
    QString DataDir; // where the database, options, backups and exports go, with a trailing separator:
                     // AppDir when portable, the user's data folder when installed (DataFolder.h)
    QString IniPath; // DataDir + "Glidewarden.ini"
    QString CurrentUser;
    QString CurrentRights;
    QDate MonthStart;
    QDate MonthEnd;
    QDate YearStart;
    QDate YearEnd;
    bool LargeLayout = false;
    SqlText AccountBookFilter;
};

Globals& globals();

// Sets AppDir, DataDir, IniPath and the four period dates.
void initProgramGlobals(const QString& appDir, const QDate& today);

// The database file in DataDir.
QString databasePath();

} // namespace gw
