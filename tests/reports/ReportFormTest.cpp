/*
 * Drives the report window TFormReport offscreen against a test database: bill and room lists with
 * their count and sum footers, the bill search, sorting, opening bills and rooms by double click,
 * Excel export, printing, lazy fetching of long lists, and opening from the main window. init
 * fixes the clock at 2026-06-15 09:30, builds a fresh program folder and database, and installs
 * recorders for messages, previews and opened files. It then adds three bills, two in June and one
 * in July, and only after that creates the form. cleanup destroys everything in the reverse order.
 * Dialogs the form opens modally are answered by handlers queued with whenModal before the call
 * that opens them.
 */
#include "ReportForm.h"
#include "BillCakeForm.h"
#include "BillForm.h"
#include "BillReportForm.h"
#include "BookStateForm.h"
#include "BillSearchForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "MainForm.h"
#include "ModalHelper.h"
#include "Query.h"
#include "RecordingOpener.h"
#include "RoomCakeForm.h"
#include "ReportTestData.h"
#include "RoomDashboard.h"
#include "RoomForm.h"
#include "RoomTile.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "Transaction.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The report window driven offscreen: lists, footers, searches, the bill
// window, export and print.
class ReportFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheMonthWithFooters();
    void searchWithQuoteFindsTheBill();
    void emptyResultKeepsTheCountFooter();
    void sortChoicesKeepTiesInKeyOrder();
    void doubleClickOpensTheBillAndReloads();
    void roomWindowChangesReachTheCaller();
    void exportWritesTheShownList();
    void printShowsRowsAndFilterWords();
    void roomPageShowsTimesOnlyWhileInUse();
    void otherWindowsAreOptional();
    void longListIsFetchedAsItScrolls();
    void billOfALongListIsSavedWhileTheListIsOpen();
    void mainWindowOpensTheReportAndRefreshesTiles();
    void mainWindowGivesTheReportItsOtherWindows();

private:
    // Reads one field, as text, from every row the grid's model has loaded so far; rows not yet
    // fetched are left out.
    QStringList column(DataGrid* grid, const QString& field) const;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    std::unique_ptr<RecordingOpener> opener;
    std::unique_ptr<TFormReport> form;
};

void ReportFormTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    opener = std::make_unique<RecordingOpener>();
    // The June amounts 30 and 12.5 give the 42.50 sum the tests expect. The July bill at 99 only
    // appears once all bills are listed.
    addReportBill(u"260601001"_s, u"2026-06-01 10:00:00"_s, u"A01"_s, 30, u"O'Brien"_s);
    addReportBill(u"260630001"_s, u"2026-06-30 18:00:00"_s, u"B02"_s, 12.5, u"张先生"_s);
    addReportBill(u"260701001"_s, u"2026-07-01 09:00:00"_s, u"A01"_s, 99);
    // Created after the clock is set, as at start-up.
    form = std::make_unique<TFormReport>();
}

void ReportFormTest::cleanup()
{
    // The form goes first, ahead of the database and clock it was made with.
    form.reset();
    opener.reset();
    preview.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

QStringList ReportFormTest::column(DataGrid* grid, const QString& field) const
{
    QStringList values;
    for (const QVariantMap& row : grid->model()->rows())
        values.append(row.value(field).toString());
    return values;
}

void ReportFormTest::showsTheMonthWithFooters()
{
    form->show();
    // The bill begun at 18:00 on the month's last day belongs to the month.
    QCOMPARE(column(form->DBGridEh2, u"BillSerial"_s), (QStringList{u"260601001"_s, u"260630001"_s}));
    // Footer 0 holds the record count and footer 5 the money sum: 30 + 12.5 = 42.50.
    QCOMPARE(form->DBGridEh2->footer(0), u"2 记录"_s);
    QCOMPARE(form->DBGridEh2->footer(5), u"42.50"_s);
    QVERIFY(messages->shown.isEmpty());
}

void ReportFormTest::searchWithQuoteFindsTheBill()
{
    form->show();
    // The handler is queued before the search window opens, because that window is modal and
    // blocks ActionFindBillExecute until it is answered.
    whenModal<TFormBillSearch>([](TFormBillSearch* search) {
        // The lower-case name with its quote must match O'Brien, and the filter words echo the
        // text as typed.
        search->Edit3->setText(u"o'brien"_s);
        search->ActionYesExecute();
    });
    form->ActionFindBillExecute();
    QCOMPARE(column(form->DBGridEh2, u"BillSerial"_s), QStringList{u"260601001"_s});
    QCOMPARE(form->DBGridEh2->footer(0), u"1 记录"_s);
    QCOMPARE(form->BillFilterWords, u"房主名称包含“o'brien”"_s);

    // Listing all bills brings in July too: 30 + 12.5 + 99 = 141.50.
    whenModal<TFormBillSearch>([](TFormBillSearch* search) { search->ActionAllExecute(); });
    form->ActionFindBillExecute();
    QCOMPARE(form->DBGridEh2->footer(0), u"3 记录"_s);
    QCOMPARE(form->DBGridEh2->footer(5), u"141.50"_s);

    // Cancelling changes nothing.
    whenModal<TFormBillSearch>([](TFormBillSearch* search) {
        search->Edit1->setText(u"nothing"_s);
        search->reject();
    });
    form->ActionFindBillExecute();
    QCOMPARE(form->DBGridEh2->footer(0), u"3 记录"_s);
    QVERIFY(messages->shown.isEmpty());
}

void ReportFormTest::emptyResultKeepsTheCountFooter()
{
    form->show();
    // The filter is a clause with a bound parameter, appended to the list's query. No bill has the
    // serial none.
    form->BillFilter = SqlText(u" And (BillSerial = ?)"_s, {u"none"_s});
    form->LoadBillList();
    QVERIFY(form->billListOpen());
    QCOMPARE(form->DBGridEh2->model()->rowCount(), 0);
    QCOMPARE(form->DBGridEh2->footer(0), u"2 记录"_s); // written only when the list has rows
    QCOMPARE(form->DBGridEh2->footer(5), u"0.00"_s);   // the sum follows the data
}

void ReportFormTest::sortChoicesKeepTiesInKeyOrder()
{
    // The two extra bills create ties: 30 twice and 12.5 twice. Sorted descending by amount, each
    // tie keeps the order the bills were added in, so 260601001 comes before 260610001 and
    // 260630001 before 260611001. Sorted by room name, B02 comes before A01 under the same rule.
    addReportBill(u"260610001"_s, u"2026-06-10 10:00:00"_s, u"B02"_s, 30);
    addReportBill(u"260611001"_s, u"2026-06-11 10:00:00"_s, u"A01"_s, 12.5);
    form->show();
    form->ComboBox4->setCurrentText(u"按降序排列"_s);
    form->ComboBox3->setCurrentText(u"按金额排序"_s);
    QCOMPARE(column(form->DBGridEh2, u"BillSerial"_s),
             (QStringList{u"260601001"_s, u"260610001"_s, u"260630001"_s, u"260611001"_s}));
    form->ComboBox3->setCurrentText(u"按房名排序"_s);
    QCOMPARE(column(form->DBGridEh2, u"BillSerial"_s),
             (QStringList{u"260630001"_s, u"260610001"_s, u"260601001"_s, u"260611001"_s}));
}

void ReportFormTest::doubleClickOpensTheBillAndReloads()
{
    form->show();
    // Row 1 is 260630001, the second June bill.
    form->DBGridEh2->selectRow(1);
    whenModal<TFormBill>([](TFormBill* bill) {
        QCOMPARE(bill->Edit1->text(), u"260630001"_s);
        bill->Edit5->setText(u"20"_s);
        bill->Edit7->setText(u"20"_s);
        bill->ActionYesExecute();
    });
    form->BillDoubleClicked();
    // The saved bill now costs 20, so the sum checked below reads 30 + 20 = 50.00.
    QCOMPARE(messages->texts(), QStringList{u"帐单修改成功"_s});
    QCOMPARE(form->billForm->Mode, u"修改"_s);
    // The list shows the new total at once; the dashboard is not concerned.
    QCOMPARE(form->DBGridEh2->footer(5), u"50.00"_s);
    QVERIFY(!form->Changed);
}

void ReportFormTest::roomWindowChangesReachTheCaller()
{
    const int room = addRoom(u"花样区A"_s, u"空闲"_s);
    form->show();
    // Other rooms may already be listed, so the new room's row is found by its RoomIndex rather
    // than assumed.
    const QList<QVariantMap>& rows = form->DBGridEh1->model()->rows();
    const auto at = std::find_if(rows.begin(), rows.end(), [room](const QVariantMap& row) {
        return row.value(u"RoomIndex"_s).toInt() == room;
    });
    QVERIFY(at != rows.end());
    const int row = int(at - rows.begin());
    form->DBGridEh1->selectRow(row);

    // Closed without a change: the main window has nothing to refresh.
    whenModal<TFormRoom>([](TFormRoom* window) { window->reject(); });
    form->RoomDoubleClicked();
    // The room window is given the index of the selected room.
    QCOMPARE(form->roomForm->RecordIndex, room);
    QVERIFY(!form->Changed);

    // A change made in the room window shows in the list and is handed on.
    whenModal<TFormRoom>([room](TFormRoom* window) {
        // The room window's change is made by writing the database and setting its Changed flag.
        // The report must then reload its list and set its own Changed.
        ExecSql(SqlText(u"Update Room Set RoomState = ? Where RoomIndex = ?"_s, {u"预订"_s, room}));
        window->Changed = true;
        window->reject();
    });
    form->RoomDoubleClicked();
    QVERIFY(form->Changed);
    QCOMPARE(form->DBGridEh1->model()->rows().value(row).value(u"RoomState"_s).toString(), u"预订"_s);
    form->hide();
    form->show();
    QVERIFY(!form->Changed); // every showing starts afresh
}

void ReportFormTest::exportWritesTheShownList()
{
    form->show();
    // The export is handed to the opener rather than reported in a message, so exactly one file is
    // recorded.
    form->ActionBillToExcelExecute();
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(opener->opened.size(), 1);
    XlsxSheet sheet;
    QString error;
    QVERIFY2(readXlsx(opener->opened.first(), &sheet, &error), qPrintable(error));
    // The heading date comes from the fixed clock.
    QCOMPARE(sheet.cells.value(u"A1"_s).text, u"日期:2026年06月15日"_s);
    QCOMPARE(sheet.cells.value(u"F3"_s).text, u"总金额"_s);
    // Row 3 holds the column header, so bills start at row 4, and column F holds the total.
    QCOMPARE(sheet.cells.value(u"B4"_s).text, u"260601001"_s);
    // Times are written as text cells with dots, while amounts are numeric cells.
    QCOMPARE(sheet.cells.value(u"D5"_s), (XlsxCell{u"s"_s, u"2026.06.30 18.00.00"_s}));
    QCOMPARE(sheet.cells.value(u"F5"_s), (XlsxCell{u"n"_s, u"12.5"_s}));
    // Only the two June bills are exported, so row 6 stays empty.
    QVERIFY(!sheet.cells.contains(u"A6"_s));

    form->ActionRoomToExcelExecute();
    QCOMPARE(opener->opened.size(), 2);
    // The file name carries the clock's time: 2026-06-15 09:30:00 becomes 20260615_093000.
    QVERIFY(opener->opened.last().endsWith(u"/导出数据/房间列表_20260615_093000.xlsx"_s));
}

void ReportFormTest::printShowsRowsAndFilterWords()
{
    form->show();
    form->ActionBillPrintExecute();
    // The preview recorder keeps each title and its HTML. The bill printout must carry the month's
    // filter words, only the June bills, and the count with the 42.50 sum.
    QCOMPARE(preview->titles, QStringList{u"帐单列表"_s});
    const QString& html = preview->shownHtml.first();
    QVERIFY(html.contains(u"当月记录：开始时间 2026-06-01 至 2026-06-30"_s));
    QVERIFY(html.contains(u"260630001"_s));
    QVERIFY(!html.contains(u"260701001"_s));
    QVERIFY(html.contains(u"合计：2 张帐单"_s));
    QVERIFY(html.contains(u"42.50"_s));

    form->ActionRoomPrintExecute();
    QCOMPARE(preview->titles.last(), u"房间列表"_s);
    QVERIFY(preview->shownHtml.last().contains(u"所有房间；显示所有房间"_s));
    QVERIFY(messages->shown.isEmpty());
}

void ReportFormTest::roomPageShowsTimesOnlyWhileInUse()
{
    const QDateTime begin(QDate(2026, 6, 15), QTime(9, 0));
    // Both rooms get the same times and differ only in state, and the state decides whether column
    // 2 shows the time.
    addRoom(u"空闲的"_s, u"空闲"_s, u"计时收费"_s, begin, begin.addSecs(3600));
    addRoom(u"占用的"_s, u"占用"_s, u"计时收费"_s, begin, begin.addSecs(3600));
    form->show();
    const int rows = form->DBGridEh1->model()->rowCount();
    QCOMPARE(form->DBGridEh1->footer(0), u"%1 记录"_s.arg(rows));
    QStringList shown;
    // Only the two rooms added here end in 的, so any other rooms in the list are skipped.
    for (int r = 0; r < rows; ++r) {
        const QString name = form->DBGridEh1->model()->index(r, 1).data().toString();
        if (name.endsWith(u"的"_s))
            shown.append(name + u'|' + form->DBGridEh1->model()->index(r, 2).data().toString());
    }
    // A free room shows the placeholder, while an occupied one shows its begin time to the minute.
    QCOMPARE(shown, (QStringList{u"空闲的|-- -- --"_s, u"占用的|2026-06-15 09:00"_s}));
    // Picking a display choice reloads the list at once, and the count footer follows it.
    form->ComboBox1->setCurrentText(u"显示占用房间"_s);
    QCOMPARE(column(form->DBGridEh1, u"RoomName"_s), QStringList{u"占用的"_s});
    QCOMPARE(form->DBGridEh1->footer(0), u"1 记录"_s);
}

void ReportFormTest::otherWindowsAreOptional()
{
    form->show();
    // Unset windows: nothing happens.
    form->ActionRunExecute();
    form->ActionRoomBookExecute();
    form->ActionRoomAnalysisExecute();
    form->ActionBillAnalysisExecute();
    QVERIFY(messages->shown.isEmpty());

    SqlText handed;
    // The chart action hands the current bill filter to showBillCake.
    form->showBillCake = [&handed](const SqlText& filter) { handed = filter; };
    form->ActionBillAnalysisExecute();
    QCOMPARE(handed, form->BillFilter);
    // When showBillReport returns true the list reloads, and the new bill of 2026-06-15 brings the
    // month to 3 records.
    form->showBillReport = [] {
        addReportBill(u"260615009"_s, u"2026-06-15 08:00:00"_s, u"C03"_s, 1);
        return true;
    };
    form->ActionRunExecute();
    QCOMPARE(form->DBGridEh2->footer(0), u"3 记录"_s);
}

void ReportFormTest::longListIsFetchedAsItScrolls()
{
    {
        // The 450 inserts run in one transaction, which must commit before the form loads.
        Transaction transaction(Database::connection());
        for (int i = 0; i < 450; ++i)
            addReportBill(u"L%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"2026-06-02 10:00:00"_s, u"D04"_s, 1);
        QVERIFY(transaction.commit());
    }
    form->show();
    // The count footer covers all 450 + 2 June bills, although the grid holds fewer loaded rows
    // until it fetches more.
    QCOMPARE(form->DBGridEh2->footer(0), u"452 记录"_s);
    QVERIFY(form->DBGridEh2->model()->rowCount() < 452);
    QVERIFY(form->DBGridEh2->model()->canFetchMore({}));
    form->DBGridEh2->model()->fetchAll();
    QStringList serials = column(form->DBGridEh2, u"BillSerial"_s);
    QCOMPARE(serials.size(), 452);
    // Dropping duplicates must still leave 452, so no row is fetched twice across fetches.
    serials.removeDuplicates();
    QCOMPARE(serials.size(), 452);
}

void ReportFormTest::billOfALongListIsSavedWhileTheListIsOpen()
{
    // The list's statement stays open while the grid has rows to fetch; the
    // bill window writes on the same connection meanwhile.
    {
        Transaction transaction(Database::connection());
        for (int i = 0; i < 450; ++i)
            addReportBill(u"L%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"2026-06-02 10:00:00"_s, u"D04"_s, 1);
        QVERIFY(transaction.commit());
    }
    form->show();
    // Rows are still waiting to be fetched, so the list's statement is still open when the bill is
    // saved.
    QVERIFY(form->DBGridEh2->model()->canFetchMore({}));
    form->DBGridEh2->selectRow(1);
    whenModal<TFormBill>([](TFormBill* bill) {
        QCOMPARE(bill->Edit1->text(), u"260630001"_s);
        bill->Edit5->setText(u"20"_s);
        bill->Edit7->setText(u"20"_s);
        bill->ActionYesExecute();
    });
    form->BillDoubleClicked();
    QCOMPARE(messages->texts(), QStringList{u"帐单修改成功"_s});
    QCOMPARE(form->DBGridEh2->footer(0), u"452 记录"_s);
    // After the edit the sum is 30 + 20 + 450 × 1 = 500.00, and the count is unchanged.
    QCOMPARE(form->DBGridEh2->footer(5), u"500.00"_s);
    form->DBGridEh2->model()->fetchAll();
    // The reloaded list still fetches to its end.
    QCOMPARE(form->DBGridEh2->model()->rowCount(), 452);
}

void ReportFormTest::mainWindowOpensTheReportAndRefreshesTiles()
{
    addRoom(u"A01"_s, u"空闲"_s);
    Database::close();
    TFormMain main(program->appDir());
    main.show();
    // QTRY_VERIFY keeps processing events until the main window reports Ready; the first tile is
    // checked only after that.
    QTRY_VERIFY(main.Ready);
    QCOMPARE(main.dashboard()->tile(0)->name(), u"A01"_s);
    bool shown = false;
    whenModal<TFormReport>([&shown](TFormReport* report) {
        // The report opened from the main window carries its title and already shows the two June
        // bills.
        shown = report->windowTitle() == u"经营报表"_s && report->DBGridEh2->footer(0) == u"2 记录"_s;
        // As a change made through the room window would.
        ExecSql(SqlText(u"Update Room Set RoomName = ? Where RoomName = ?"_s, {u"A02"_s, u"A01"_s}));
        report->Changed = true;
        report->reject();
    });
    // The click opens the report modally, and the handler above runs while it is open.
    QTest::mouseClick(main.reportButton(), Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(messages->shown.isEmpty()); // no "not yet open" message any more
    // The report closed with Changed set, so the main window refreshed its tiles and now shows the
    // new name.
    QCOMPARE(main.dashboard()->tile(0)->name(), u"A02"_s);
}

// Guards against a report window whose calendar, chart and operating-report
// buttons do nothing because the main window never handed it those windows.
void ReportFormTest::mainWindowGivesTheReportItsOtherWindows()
{
    Database::close();
    TFormMain main(program->appDir());
    main.show();
    QTRY_VERIFY(main.Ready);
    QStringList opened;
    bool filterHandedOver = false;
    // Each inner handler is queued just before the action that opens its window, all while the
    // report itself is open.
    whenModal<TFormReport>([&](TFormReport* report) {
        whenModal<TFormBookState>([&](TFormBookState* window) {
            opened << window->windowTitle();
            window->reject();
        });
        report->ActionRoomBookExecute();
        whenModal<TFormRoomCake>([&](TFormRoomCake* window) {
            opened << u"room chart"_s;
            window->reject();
        });
        report->ActionRoomAnalysisExecute();
        whenModal<TFormBillCake>([&](TFormBillCake* window) {
            opened << u"bill chart"_s;
            // The bill chart must receive the report's bill filter, and that filter must not be
            // empty.
            filterHandedOver = !report->BillFilter.isEmpty() && window->BillFilter == report->BillFilter;
            window->reject();
        });
        report->ActionBillAnalysisExecute();
        whenModal<TFormBillReport>([&](TFormBillReport* window) {
            opened << window->windowTitle();
            window->reject();
        });
        report->ActionRunExecute();
        report->reject();
    });
    QTest::mouseClick(main.reportButton(), Qt::LeftButton);
    // The calendar and operating-report window titles and the marks for the two charts must appear
    // in the order the actions ran.
    QCOMPARE(opened, (QStringList{u"房间预订状况"_s, u"room chart"_s, u"bill chart"_s, u"经营状况报表"_s}));
    QVERIFY(filterHandedOver);
}

QTEST_MAIN(ReportFormTest)
#include "ReportFormTest.moc"
