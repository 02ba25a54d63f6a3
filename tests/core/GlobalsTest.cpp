/*
 * Checks that initProgramGlobals derives the period dates and folder paths held in globals() from
 * a program folder and a given day. periodDates runs once per table row, and programFolderPaths
 * once with a fixed day. Each test initialises the globals again before reading them, so no test
 * depends on another having run first.
 */
#include "Globals.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;

class GlobalsTest : public QObject {
    Q_OBJECT
private slots:
    void periodDates_data();
    void periodDates();
    void programFolderPaths();
};

void GlobalsTest::periodDates_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("monthStart");
    QTest::addColumn<QDate>("monthEnd");
    QTest::addColumn<QDate>("yearEnd");
    QTest::newRow("ordinary") << QDate(2026, 12, 11) << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QDate(2026, 12, 31);
    // 2028 is a leap year, so the month end is 29 February, while the 2027 row ends on the 28th.
    QTest::newRow("leap february") << QDate(2028, 2, 10) << QDate(2028, 2, 1) << QDate(2028, 2, 29) << QDate(2028, 12, 31);
    QTest::newRow("plain february") << QDate(2027, 2, 28) << QDate(2027, 2, 1) << QDate(2027, 2, 28) << QDate(2027, 12, 31);
    QTest::newRow("last day of a month") << QDate(2026, 4, 30) << QDate(2026, 4, 1) << QDate(2026, 4, 30) << QDate(2026, 12, 31);
}

void GlobalsTest::periodDates()
{
    QFETCH(QDate, today);
    QFETCH(QDate, monthStart);
    QFETCH(QDate, monthEnd);
    QFETCH(QDate, yearEnd);
    initProgramGlobals(u"/opt/rink"_s, today);
    QCOMPARE(globals().MonthStart, monthStart);
    QCOMPARE(globals().MonthEnd, monthEnd);
    // YearStart has no column because every row expects 1 January of the row's own year.
    QCOMPARE(globals().YearStart, QDate(today.year(), 1, 1));
    QCOMPARE(globals().YearEnd, yearEnd);
}

void GlobalsTest::programFolderPaths()
{
    initProgramGlobals(u"/opt/rink"_s, QDate(2026, 12, 11));
    // The folder is given without a trailing slash, and AppDir adds one; the ini and database
    // names are then joined onto it.
    QCOMPARE(globals().AppDir, u"/opt/rink/"_s);
    QCOMPARE(globals().IniPath, u"/opt/rink/Glidewarden.ini"_s);
    QCOMPARE(databasePath(), u"/opt/rink/Glidewarden.db"_s);
}

QTEST_GUILESS_MAIN(GlobalsTest)
#include "GlobalsTest.moc"
