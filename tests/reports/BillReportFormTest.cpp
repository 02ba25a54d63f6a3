/*
 * Checks the operating report window against four seeded bills and three rooms, with the clock
 * fixed at 15 June 2026, so the month action covers June. init builds the fake clock, test
 * program, scripted messages, recording preview and recording opener before the form; the form is
 * created last and destroyed first. Tests drive the window through its actions, buttons and grids,
 * read what it shows through column and the footers, and follow its outputs into the recorded
 * preview HTML, an opened xlsx file or a rendered PDF. Several tests add hundreds of bills so the
 * grid has to fetch its list in parts.
 */
#include "BillReportForm.h"
#include "BillForm.h"
#include "BillSearchForm.h"
#include "DataGrid.h"
#include "GridExport.h"
#include "Database.h"
#include "ModalHelper.h"
#include "PdfRenderer.h"
#include "RecordingOpener.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "Transaction.h"
#include "XlsxReader.h"

#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QEvent>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The operating report window offscreen, started in June 2026: both views,
// their footers, the ranges, the bill window and the outputs.
class BillReportFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstShowingListsEveryBill();
    void roomViewWithoutFilterShowsEveryRoom();
    void monthTakesItsLastDayWhole();
    void searchForQuotesAndPercentSigns();
    void emptyResultKeepsTheCountFooter();
    void doubleClickEditsTheBillAndReportsTheChange();
    void cancelledBillWindowChangesNothing();
    void exportWritesTheSelectedView();
    void printFeedsTheSelectedView();
    void longListIsFetchedAsItScrolls();
    void restoredLongListStillExportsEveryBill();
    void longPrintoutRepeatsHeaderAndNumbersPages();
    void failedListLeavesNothingToPrintOrExport();

private:
    static int addBill(const QString& serial, const QString& room, const QString& begin, double rent,
                       double other);
    static QStringList column(const DataGrid* grid, int column);
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    std::unique_ptr<RecordingOpener> opener;
    std::unique_ptr<TFormBillReport> form;
};


namespace {

// Counts the hide events a widget gets: a minimize must reach the grid.
class HideCounter : public QObject {
public:
    int hides = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        // Passes the event on: the base filter returns false, so the grid still handles its hide.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void BillReportFormTest::init()
{
    // Mid-June: the month action covers 1 to 30 June, and the xlsx date header reads this day.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    opener = std::make_unique<RecordingOpener>();
    addRoom(u"A01"_s, u"空闲"_s);
    // B02 charges per use; C03 is occupied and has no bill, so it lists with zeros.
    addRoom(u"B02"_s, u"空闲"_s, u"计次收费"_s);
    addRoom(u"C03"_s, u"占用"_s);
    // Together the seeded bills make 67.00 room, 8.50 other and 75.50 in all; A01 holds 25.00 and
    // 12.50, and B02 holds 30.00.
    addBill(u"260601001"_s, u"A01"_s, u"2026-06-01 10:00:00"_s, 20, 5);
    addBill(u"260630001"_s, u"A01"_s, u"2026-06-30 18:00:00"_s, 10, 2.5); // last day of the month, evening
    // Midnight of 1 July is just past June, so the month range leaves it out.
    addBill(u"260701001"_s, u"B02"_s, u"2026-07-01 00:00:00"_s, 30, 0);
    addBill(u"260520001"_s, u"旧房间"_s, u"2026-05-20 12:00:00"_s, 7, 1); // its room was deleted
    // Created last, so it opens against the seeded rows and the fake clock.
    form = std::make_unique<TFormBillReport>();
}

void BillReportFormTest::cleanup()
{
    form.reset();
    opener.reset();
    preview.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

int BillReportFormTest::addBill(const QString& serial, const QString& room, const QString& begin, double rent,
                                double other)
{
    QString error;
    // The room is stored as a name, so a bill can name a room that no longer exists; begin and end
    // are the same moment.
    const qint64 key = insertRow(Database::connection(), u"Bill"_s,
                                 {{u"BillSerial"_s, serial},
                                  {u"BillBeginTime"_s, begin},
                                  {u"BillEndTime"_s, begin},
                                  {u"BillRoomName"_s, room},
                                  {u"BillRoomType"_s, u"计时收费"_s},
                                  {u"BillRoomCost"_s, rent},
                                  {u"BillOtherCost"_s, other},
                                  {u"BillTotalCost"_s, rent + other}},
                                 &error);
    // A failed insert ends the run, because every count and sum below depends on each row.
    if (key < 0)
        qFatal("addBill: %s", qPrintable(error));
    return int(key);
}

QStringList BillReportFormTest::column(const DataGrid* grid, int column)
{
    QStringList texts;
    // Reads only the rows the model holds at the moment; a partly fetched grid gives fewer than
    // its query would.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data().toString();
    return texts;
}

void BillReportFormTest::firstShowingListsEveryBill()
{
    form->show();
    QCOMPARE(form->windowTitle(), u"经营状况报表"_s);
    // The first showing opens the by-bill view.
    QVERIFY(form->billGrid->isVisible());
    QVERIFY(!form->roomGrid->isVisible());
    // Every bill in key order, the deleted room's one included.
    QCOMPARE(column(form->billGrid, 1),
             (QStringList{u"260601001"_s, u"260630001"_s, u"260701001"_s, u"260520001"_s}));
    // The footers sum every bill: room 20 + 10 + 30 + 7 = 67.00, other 5 + 2.50 + 0 + 1 = 8.50.
    QCOMPARE(form->billGrid->footer(3), u"4 记录"_s);
    QCOMPARE(form->billGrid->footer(5), u"67.00"_s);
    QCOMPARE(form->billGrid->footer(6), u"8.50"_s);
    QCOMPARE(form->billGrid->footer(7), u"75.50"_s);
    QVERIFY(messages->texts().isEmpty());
}

void BillReportFormTest::roomViewWithoutFilterShowsEveryRoom()
{
    form->show();
    form->byRoomButton->setChecked(true);
    QVERIFY(!form->billGrid->isVisible());
    QVERIFY(form->roomGrid->isVisible());
    QCOMPARE(column(form->roomGrid, 1), (QStringList{u"A01"_s, u"B02"_s, u"C03"_s}));
    // A01 sums its two bills: room 20 + 10 = 30.00, total 25 + 12.50 = 37.50; C03 has no bill and
    // shows zeros.
    QCOMPARE(column(form->roomGrid, 3), (QStringList{u"30.00"_s, u"30.00"_s, u"0.00"_s}));
    QCOMPARE(column(form->roomGrid, 5), (QStringList{u"37.50"_s, u"30.00"_s, u"0.00"_s}));
    // The deleted room's bill counts in no line.
    QCOMPARE(form->roomGrid->footer(0), u"3 记录"_s);
    // 37.50 + 30.00 + 0.00: the deleted room's 8.00 is left out, unlike in the bill view's 75.50.
    QCOMPARE(form->roomGrid->footer(5), u"67.50"_s);
    // The mode stays for the next showing.
    form->hide();
    form->show();
    QVERIFY(form->roomGrid->isVisible());
}

void BillReportFormTest::monthTakesItsLastDayWhole()
{
    form->show();
    // The 30th is taken to its end, so the 18:00 bill is in and the 1 July midnight bill is out:
    // 25.00 + 12.50 = 37.50.
    form->ActionMonthExecute();
    QCOMPARE(column(form->billGrid, 1), (QStringList{u"260601001"_s, u"260630001"_s}));
    QCOMPARE(form->billGrid->footer(3), u"2 记录"_s);
    QCOMPARE(form->billGrid->footer(7), u"37.50"_s);
    form->byRoomButton->setChecked(true);
    // With a range, rooms without a bill in it drop out.
    QCOMPARE(column(form->roomGrid, 1), QStringList{u"A01"_s});
    QCOMPARE(form->roomGrid->footer(0), u"1 记录"_s);
}

void BillReportFormTest::searchForQuotesAndPercentSigns()
{
    // An apostrophe and a percent sign in the room name: the search must neither break its SQL nor
    // treat % as a wildcard.
    addBill(u"260602001"_s, u"D'0%4"_s, u"2026-06-02 10:00:00"_s, 8, 0);
    addBill(u"260602002"_s, u"D'004"_s, u"2026-06-02 11:00:00"_s, 9, 0); // a percent sign is no wildcard
    form->show();
    whenModal<TFormBillSearch>([](TFormBillSearch* search) {
        // Lower-case d still finds D'0%4, so the match ignores case; D'004 would match as well if
        // % were a wildcard.
        search->Edit2->setText(u"d'0%"_s);
        search->ActionYesExecute();
    });
    form->ActionSearchExecute();
    QVERIFY(messages->texts().isEmpty());
    QCOMPARE(column(form->billGrid, 2), QStringList{u"D'0%4"_s});
    QCOMPARE(form->billGrid->footer(7), u"8.00"_s);
}

void BillReportFormTest::emptyResultKeepsTheCountFooter()
{
    form->show();
    whenModal<TFormBillSearch>([](TFormBillSearch* search) {
        search->Edit1->setText(u"无此编号"_s);
        search->ActionYesExecute();
    });
    form->ActionSearchExecute();
    // No bill has that serial: the grid is empty and the sums read 0.00, while the count footer
    // still reads 4 records.
    QCOMPARE(form->billGrid->model()->rowCount(), 0);
    QCOMPARE(form->billGrid->footer(3), u"4 记录"_s);
    QCOMPARE(form->billGrid->footer(7), u"0.00"_s);
}

void BillReportFormTest::doubleClickEditsTheBillAndReportsTheChange()
{
    form->show();
    // Row 1 is 260630001, whose total of 12.50 becomes 100.
    form->billGrid->selectRow(1);
    whenModal<TFormBill>([](TFormBill* bill) {
        QCOMPARE(bill->Edit1->text(), u"260630001"_s);
        bill->Edit7->setText(u"100"_s);
        bill->ActionYesExecute();
    });
    // Accepting the bill window shows the success message, sets Changed and reloads the grid.
    form->BillDoubleClicked();
    QCOMPARE(messages->texts(), QStringList{u"帐单修改成功"_s});
    QCOMPARE(form->billForm->Mode, u"修改"_s);
    QVERIFY(form->Changed);
    QCOMPARE(form->billGrid->footer(7), u"163.00"_s); // reloaded: 75.50 - 12.50 + 100
    // A new showing starts unchanged again.
    form->hide();
    form->show();
    // Showing the window again clears Changed.
    QVERIFY(!form->Changed);
}

void BillReportFormTest::cancelledBillWindowChangesNothing()
{
    form->show();
    // A rejected bill window shows no message and sets no change flag.
    whenModal<TFormBill>([](TFormBill* bill) { bill->reject(); });
    form->BillDoubleClicked();
    QVERIFY(!form->Changed);
    QVERIFY(messages->texts().isEmpty());
}

void BillReportFormTest::exportWritesTheSelectedView()
{
    form->show();
    form->byRoomButton->setChecked(true);
    // The room view is exported, and the file goes to the recording opener.
    form->ActionToExcelExecute();
    QVERIFY(messages->texts().isEmpty());
    QCOMPARE(opener->opened.size(), 1);
    XlsxSheet sheet;
    QString error;
    QVERIFY2(readXlsx(opener->opened.first(), &sheet, &error), qPrintable(error));
    // Row 1 holds the clock's date, row 3 the captions and rows 4 to 6 the three rooms in grid
    // order; amounts are stored as numbers, 37.5 for A01.
    QCOMPARE(sheet.cells.value(u"A1"_s).text, u"日期:2026年06月15日"_s);
    QCOMPARE(sheet.cells.value(u"A3"_s).text, u"房间编号"_s);
    QCOMPARE(sheet.cells.value(u"F3"_s).text, u"总金额"_s);
    QCOMPARE(sheet.cells.value(u"B6"_s).text, u"C03"_s);
    QCOMPARE(sheet.cells.value(u"F4"_s), (XlsxCell{u"n"_s, u"37.5"_s}));
    // Column A holds nothing after the last room.
    QVERIFY(!sheet.cells.contains(u"A7"_s));
}

void BillReportFormTest::printFeedsTheSelectedView()
{
    form->show();
    // The month range comes first, so the printout holds only the two June bills and their 37.50.
    form->ActionMonthExecute();
    form->ActionPrintExecute();
    QCOMPARE(preview->titles, QStringList{u"经营状况报表"_s});
    QString html = preview->shownHtml.last();
    QVERIFY(html.contains(u"260630001"_s));
    QVERIFY(!html.contains(u"260701001"_s));
    QVERIFY(html.contains(u"合计：2 记录"_s));
    QVERIFY(html.contains(u"37.50"_s));
    QVERIFY(html.contains(u"2026-06-01"_s)); // the period in words

    // The room view prints under the same range: A01 only.
    form->byRoomButton->setChecked(true);
    form->ActionPrintExecute();
    html = preview->shownHtml.last();
    QVERIFY(html.contains(u"按房间显示"_s));
    QVERIFY(html.contains(u"A01"_s));
    QVERIFY(!html.contains(u"B02"_s));
    QVERIFY(messages->texts().isEmpty());
}

void BillReportFormTest::longListIsFetchedAsItScrolls()
{
    {
        // All 600 bills are committed before the form reads; with the four seeded bills they make
        // 604.
        Transaction transaction(Database::connection());
        for (int i = 0; i < 600; ++i)
            addBill(u"L%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"A01"_s, u"2026-06-03 10:00:00"_s, 1, 0);
        QVERIFY(transaction.commit());
    }
    form->show();
    // The footers count and sum the whole list, 604 records and 600 + 67 = 667.00 of room rent,
    // even though the grid has fetched fewer rows.
    QCOMPARE(form->billGrid->footer(3), u"604 记录"_s);
    QCOMPARE(form->billGrid->footer(5), u"667.00"_s);
    QVERIFY(form->billGrid->model()->rowCount() < 604);
    // fetchAll reads on to the end; dropping duplicates changes nothing, so no row came twice
    // across fetches.
    form->billGrid->model()->fetchAll();
    QStringList serials = column(form->billGrid, 1);
    QCOMPARE(serials.size(), 604);
    serials.removeDuplicates();
    QCOMPARE(serials.size(), 604);

    // Closing lets go of the list's statement; the next showing reads anew.
    form->hide();
    // Once hidden nothing more can be fetched, and the next showing starts a fresh, partly fetched
    // list.
    QVERIFY(!form->billGrid->model()->canFetchMore({}));
    form->show();
    QVERIFY(form->billGrid->model()->canFetchMore({}));
    const int shown = form->billGrid->model()->rowCount();
    form->hide();
    // Hidden halfway, the list holds no statement (the file can be compacted,
    // which SQLite refuses beside an open read) and yet goes on where it stopped.
    if (!onPostgres()) {
        QSqlQuery query(Database::connection());
        QVERIFY2(query.exec(u"VACUUM"_s), qPrintable(query.lastError().text()));
    }
    // Hidden, the grid keeps the rows it fetched and resumes from there, reaching all 604 without
    // repeats.
    QCOMPARE(form->billGrid->model()->rowCount(), shown);
    QVERIFY(form->billGrid->model()->canFetchMore({}));
    form->billGrid->model()->fetchAll();
    serials = column(form->billGrid, 1);
    QCOMPARE(serials.size(), 604);
    serials.removeDuplicates();
    QCOMPARE(serials.size(), 604);
}

// Minimized, the grid lets go of its statement; once restored the list
// must still reach its last bill when scrolled or exported, not stop at the
// rows shown before the minimize.
void BillReportFormTest::restoredLongListStillExportsEveryBill()
{
    {
        Transaction transaction(Database::connection());
        for (int i = 0; i < 600; ++i)
            addBill(u"L%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"A01"_s, u"2026-06-03 10:00:00"_s, 1, 0);
        QVERIFY(transaction.commit());
    }
    form->show();
    QVERIFY(form->billGrid->model()->rowCount() < 604);
    QVERIFY(form->billGrid->model()->canFetchMore({}));
    // Counts hide events on the grid, so the test knows the minimize reached it.
    HideCounter counter;
    form->billGrid->installEventFilter(&counter);
    // Minimize, then restore; the window is visible again afterwards.
    form->setWindowState(Qt::WindowMinimized);
    form->setWindowState(Qt::WindowNoState);
    QVERIFY(form->isVisible());
    QVERIFY(counter.hides > 0);
    // The export must hold every bill, not only the rows fetched before the minimize, and the grid
    // then holds all 604 once each.
    QCOMPARE(GridExportTable(*form->billGrid).rows.size(), 604);
    QStringList serials = column(form->billGrid, 1);
    QCOMPARE(serials.size(), 604);
    serials.removeDuplicates();
    QCOMPARE(serials.size(), 604);
    QCOMPARE(messages->texts(), QStringList());
}

void BillReportFormTest::longPrintoutRepeatsHeaderAndNumbersPages()
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    {
        Transaction transaction(Database::connection());
        // 200 more bills of 1.00 make 204 records and 200 + 75.50 = 275.50 in all, enough for at
        // least three pages.
        for (int i = 0; i < 200; ++i)
            addBill(u"L%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"A01"_s, u"2026-06-03 10:00:00"_s, 1, 0);
        QVERIFY(transaction.commit());
    }
    form->show();
    form->ActionPrintExecute();
    QCOMPARE(preview->shownHtml.size(), 1);
    const QString pdf = program->appDir() + u"run.pdf"_s;
    QString error;
    // Rendered on a default PaperSize.
    QVERIFY2(RenderPdf(preview->shownHtml.first(), PaperSize{}, pdf, &error), qPrintable(error));
    QProcess extract;
    extract.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(extract.waitForFinished(30000));
    // NFKC folds the CJK radicals pdftotext returns back; 页 needs a hand.
    QString text =
        QString::fromUtf8(extract.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    text.replace(QChar(0x2EDA), u'页');
    // pdftotext ends each page with a form feed; an empty piece after the last one is dropped.
    QStringList pages = text.split(u'\f');
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    const int count = int(pages.size());
    QVERIFY2(count >= 3, qPrintable(u"only %1 pages"_s.arg(count)));
    // Each page repeats the column captions and shows its number out of the total.
    for (int i = 0; i < count; ++i) {
        QVERIFY2(pages[i].contains(u"记录号"_s) && pages[i].contains(u"房租费用"_s),
                 qPrintable(u"no column header on page %1"_s.arg(i + 1)));
        QVERIFY(pages[i].contains(u"第%1页/共%2页"_s.arg(i + 1).arg(count)));
    }
    // The total is checked on the last page; spaces are removed because the layout pads columns,
    // and NFKC has turned the full-width colon into ':'.
    QVERIFY(QString(pages.last()).remove(u' ').contains(u"合计:204记录"_s));
    QVERIFY(pages.last().contains(u"275.50"_s));
}

// A list that cannot be read is closed: print and export then do nothing.
void BillReportFormTest::failedListLeavesNothingToPrintOrExport()
{
    // A filter naming a column that doesn't exist makes the list's query fail when the window
    // shows.
    form->BillFilter = SqlText(u" And (NoSuchColumn = ?)"_s, {1});
    form->show();
    QCOMPARE(messages->texts(), QStringList{u"数据库打开失败"_s});
    QCOMPARE(form->billGrid->model()->rowCount(), 0);
    // Print, export and double-click each do nothing and show no further message.
    form->ActionPrintExecute();
    form->ActionToExcelExecute();
    form->BillDoubleClicked();
    // The room view reads under the same filter and fails in turn, which gives the second message.
    form->byRoomButton->setChecked(true);
    QCOMPARE(messages->texts(), (QStringList{u"数据库打开失败"_s, u"数据库打开失败"_s}));
    form->ActionPrintExecute();
    form->ActionToExcelExecute();
    // After both failures nothing was previewed or opened, and the message count stays at two.
    QVERIFY(preview->shownHtml.isEmpty());
    QVERIFY(opener->opened.isEmpty());
    QCOMPARE(messages->texts().size(), 2);
}

QTEST_MAIN(BillReportFormTest)
#include "BillReportFormTest.moc"
