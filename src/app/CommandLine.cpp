/*
 * Builds the help and version texts and decides whether the command line asks for either. Only
 * whole arguments after the program name count. When both are asked for, the help wins. The help
 * text fills in the install mode, the program folder and the data folder, all worked out from the
 * application folder, and the chosen text is written to standard output in the local 8-bit
 * encoding.
 */
#include "CommandLine.h"

#include "DataFolder.h"

#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace gw {

QString programVersion()
{
    // GW_VERSION has to be a string literal macro defined at build time, since QStringLiteral
    // accepts only a literal.
    return QStringLiteral(GW_VERSION);
}

QString versionText()
{
    // Two lines, each ending in the version: the command name first, then the Chinese program
    // name.
    return u"glidewarden "_s + programVersion() + u"\n锐滑溜冰场管理软件 "_s + programVersion() + u'\n';
}

QString helpText(const QString& appDir)
{
    // The mode changes only the word in the "Files" heading; both folders come from appDir.
    const bool installed = installModeOf(appDir) == InstallMode::Installed;
    // A '/' is appended before converting, so the printed program folder ends in a separator,
    // which is a backslash on Windows.
    const QString programFolder = QDir::toNativeSeparators(QDir(appDir).absolutePath() + u'/');
    const QString dataFolder = QDir::toNativeSeparators(dataDirFor(appDir));
    return u"Usage: glidewarden [OPTION]...\n"
           u"The front desk of a skating rink (锐滑溜冰场管理软件): rooms timed or charged per use,\n"
           u"bookings, checkout, a finance ledger, reports and settings.\n"
           u"Without options, opens the program's window.\n"
           u"\n"
           u"Options:\n"
           u"      --create-database [--demo] [PATH]\n"
           u"                     create a new database at PATH (default: Glidewarden.db in the\n"
           u"                     data folder) and end; --demo adds a demo rink; an existing\n"
           u"                     file is never overwritten\n"
           u"      --create-database --postgres CONNINFO [--demo]\n"
           u"                     create the tables and first rows in an empty PostgreSQL database\n"
           u"                     named by a libpq connection string (\"host=10.0.0.5 dbname=rink\");\n"
           u"                     a database that already holds them is never overwritten\n"
           u"  -h, --help         print this help and end\n"
           u"  -v, --version      print the version and end\n"
           u"\n"
           u"Files (%1 mode):\n"
           u"  program folder     %2\n"
           u"                     pictures (Res/), printout templates (Frf/), ring sound, Help.html\n"
           u"  data folder        %3\n"
           u"                     database Glidewarden.db, options Glidewarden.ini,\n"
           u"                     backups 数据库备份/, spreadsheet exports 导出数据/;\n"
           u"                     a template copied into its Frf/ is used instead of the program's\n"_s.arg(
               installed ? u"installed"_s : u"portable"_s, programFolder, dataFolder);
}

namespace {
bool asksFor(const QStringList& arguments, const QString& longName, const QString& shortName)
{
    // Index 0, the program name, is skipped, and only exact matches count: "--help=x" or a
    // combined "-hv" asks for nothing.
    const QStringList options = arguments.mid(1);
    return options.contains(longName) || options.contains(shortName);
}
} // namespace

bool isInformationCommand(const QStringList& arguments)
{
    return asksFor(arguments, u"--help"_s, u"-h"_s) || asksFor(arguments, u"--version"_s, u"-v"_s);
}

void runInformationCommand(const QStringList& arguments, const QString& appDir)
{
    // The help is checked first, so "-v -h" prints the help.
    const QString text = asksFor(arguments, u"--help"_s, u"-h"_s) ? helpText(appDir) : versionText();
    // toLocal8Bit turns the Chinese lines into the locale's encoding before they are written.
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

} // namespace gw
