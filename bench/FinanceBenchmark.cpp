// Times the finance window on a large database: RefreshFinance for a book of
// 15 accounts with the report list open, and the journal of one day, each
// beside the floor: the same statements run bare through sqlite3.
// Usage: finance_benchmark LARGE_DB
// When the cash book holds fewer than 15 accounts, the benchmark adds them and
// spreads the money records over the 15, writing into the database it is given.
#include "BenchSupport.h"
#include "AccountBook.h"
#include "AccountTiles.h"
#include "ChoseForm.h"
#include "Database.h"
#include "DateText.h"
#include "FinanceForm.h"
#include "Globals.h"
#include "LocalTimeZone.h"
#include "MoneyJournal.h"
#include "MoneyGrid.h"
#include "MoneyTotals.h"
#include "RecordTableModel.h"
#include "SqlText.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace gw::bench;

namespace {

constexpr int bookAccounts = 15;
constexpr int cashType = 2;

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("%s: %s", sql, message);
}

// Gives the cash book 15 accounts and spreads the records over them, once.
void prepareBook(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "Select Count(*) From Account Where (AccountIndex > 1) And (AccountType = 2)", -1, &s,
                       nullptr);
    sqlite3_step(s);
    const int count = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (count >= bookAccounts) {
        sqlite3_close(db);
        return;
    }
    std::printf("adding %d cash accounts and spreading the money records over them...\n", bookAccounts - count);
    std::fflush(stdout);
    exec(db, "Begin");
    sqlite3_prepare_v2(db, "Insert Into Account (AccountName, AccountType, AccountBase) Values (?, 2, ?)", -1, &s,
                       nullptr);
    for (int i = count; i < bookAccounts; ++i) {
        const QByteArray name = u"现金%1"_s.arg(i + 1, 2, 10, QChar(u'0')).toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 2, 1000.0 * i);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    exec(db, "Create Temp Table Slot As Select AccountIndex, Row_Number() Over (Order By AccountIndex) - 1 As "
             "Place From Account Where (AccountIndex > 1) And (AccountType = 2)");
    exec(db, "Update MoneyTable Set MoneyAccount = (Select AccountIndex From Slot Where Place = MoneyIndex % 15)");
    exec(db, "Commit");
    exec(db, "Analyze");
    sqlite3_close(db);
}

const QString fenOf = u"Coalesce(Sum(Cast(Round(%1 * 100) As BigInt)), 0)"_s;
const QString joined = u" From Account, MoneyTable Where (AccountIndex = MoneyAccount)"_s;

// The journal's statements: opening amounts, the book before the day and up to
// its end, the day's income and expense, and the day's records.
void journalFloor(sqlite3* db, const gw::SqlText& book, const QDate& day)
{
    const QString start = gw::toDbText(day), end = gw::toDbText(day.addDays(1));
    rawQuery(db, gw::SqlText(u"Select AccountBase From Account Where (AccountIndex > 1)"_s) + book);
    rawQuery(db, gw::BookMoneyBeforeSql(day, book));
    rawQuery(db, gw::BookMoneyBeforeSql(day.addDays(1), book));
    for (const QString& sign : {u" And (MoneySum >= 0)"_s, u" And (MoneySum < 0)"_s})
        rawQuery(db, gw::SqlText(u"Select Count(MoneyIndex), "_s + fenOf.arg(u"MoneySum"_s) + joined +
                                     u" And (MoneyReason <> ?) And (MoneyCreateTime >= ?) And (MoneyCreateTime < ?)"_s +
                                     sign,
                                 {u"帐户平调"_s, start, end}) +
                         book);
    rawQuery(db, gw::JournalListSql(day, book));
}

// The tiles' statements: the count, the page of 15, and per account the
// balance up to the day and the month's movement (the month's end less its start).
void tilesFloor(sqlite3* db, const gw::SqlText& book, const QDate& day)
{
    const gw::SqlText where = gw::SqlText(u" From Account Where (AccountIndex > 1)"_s) + book;
    rawQuery(db, gw::SqlText(u"Select Count(*)"_s) + where);
    sqlite3_stmt* s = nullptr;
    const gw::SqlText list = gw::SqlText(u"Select AccountIndex"_s) + where +
                             gw::SqlText(u" Order By AccountIndex Limit 15 Offset 0"_s);
    std::vector<int> accounts;
    sqlite3_prepare_v2(db, list.text.toUtf8().constData(), -1, &s, nullptr);
    sqlite3_bind_int(s, 1, cashType);
    while (sqlite3_step(s) == SQLITE_ROW)
        accounts.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    const QDate monthStart(day.year(), day.month(), 1);
    for (int account : accounts) {
        rawQuery(db, gw::AccountMoneyBeforeSql(account, day.addDays(1)));
        rawQuery(db, gw::AccountMoneyBeforeSql(account, monthStart.addMonths(1)));
        rawQuery(db, gw::AccountMoneyBeforeSql(account, monthStart));
    }
}

// The report list's first screen of rows and its footer.
void reportFloor(sqlite3* db, const gw::SqlText& book)
{
    rawQuery(db, gw::ReportListSql(book, {}, u"按时间排"_s), 200);
    for (const gw::SqlText& part : gw::BookMoneyTotalsSql(book))
        rawQuery(db, part);
}

} // namespace

int main(int argc, char** argv)
{
    gw::pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: finance_benchmark LARGE_DB\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    prepareBook(path);
    QTemporaryDir dir;
    // An older file is upgraded as it opens; its safety copy goes to the temporary folder.
    gw::initProgramGlobals(dir.path(), QDate::currentDate());
    QString error;
    QElapsedTimer opening;
    opening.start();
    if (!gw::Database::open(path, &error))
        qFatal("%s", qPrintable(error));
    std::printf("opened in %.1f s (an upgrade of an older file included)\n", opening.elapsed() / 1000.0);
    // The day of the newest money record stands for "today".
    QSqlQuery newest(gw::Database::connection());
    newest.exec(u"Select Max(MoneyCreateTime) From MoneyTable"_s);
    newest.next();
    const QDate today = gw::fromDbValue(newest.value(0)).date();
    newest.finish();
    gw::initProgramGlobals(dir.path(), today);
    gw::ChooseAccountBook(QString::fromUtf16(gw::CashBook));

    gw::TFormFinance form;
    form.datePicker->setDate(today);
    // The first showing asks for the book; closing the chooser keeps the cash book.
    QTimer::singleShot(0, form.FormChose, &QDialog::reject);
    form.show();
    const int journalRows = form.journalGrid->model()->rowCount();
    const QString reportRows = form.reportGrid->footer(0);
    const double refresh = medianMs([&] { form.RefreshFinance(); });
    const double journal = medianMs([&] { form.LoadJournal(); });
    // Where RefreshFinance spends its time, part by part, beside the floor's parts.
    const double tilesMs = medianMs([&] { form.RefreshAccountTiles(); });
    const double reportMs = medianMs([&] { form.LoadReportList(); });
    const gw::SqlText book = gw::globals().AccountBookFilter;
    gw::Database::close();

    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const double refreshFloor = medianMs([&] {
        tilesFloor(raw, book, today);
        journalFloor(raw, book, today);
        reportFloor(raw, book);
    });
    const double journalFloorMs = medianMs([&] { journalFloor(raw, book, today); });
    const double tilesFloorMs = medianMs([&] { tilesFloor(raw, book, today); });
    const double reportFloorMs = medianMs([&] { reportFloor(raw, book); });
    sqlite3_close(raw);

    std::printf("medians of %d runs; day %s with %d records, report list of %s\n", medianRuns,
                qPrintable(today.toString(u"yyyy-MM-dd"_s)), journalRows, qPrintable(reportRows));
    printLine("RefreshFinance, 15 tiles + report", refresh, refreshFloor, 100);
    printLine("journal of one day", journal, journalFloorMs, 100);
    std::printf("floor parts: tiles %.2f ms, journal %.2f ms, report list %.2f ms\n", tilesFloorMs,
                journalFloorMs, reportFloorMs);
    std::printf("program parts: tiles %.2f ms, journal %.2f ms, report list %.2f ms\n", tilesMs, journal,
                reportMs);
    std::printf("peak resident memory %.1f MB\n", gw::bench::peakMemoryMb());
    return 0;
}
