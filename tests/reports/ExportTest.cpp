#include "BillReportForm.h"
#include "DataGrid.h"
#include "ExcelExport.h"
#include "GridExport.h"
#include "RecordingOpener.h"
#include "ReportTestData.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

#include <csignal>
#include <cerrno>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Lists exported to a workbook and read back cell by cell.
class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cellsFollowTheValueRules();
    void emptyListHasDateLineAndHeader();
    void overlongTextIsCutToWhatACellHolds();
    void gridExportSkipsHiddenColumns();
    void workbookWithoutProgramStaysAndIsNamed();
    void unwritableFolderSaysSo();
    void unwritableFolderAsksForAPlace();
    void cancelledPlaceWritesNothing();
    void listThatIsNotOpenWritesNothing();
    void exportRemovesWorkbooksLeftByKilledExports();
    void operatingReportWritesKeysAsNumbers();
    void listLongerThanASheetIsRefused_data();
    void listLongerThanASheetIsRefused();
    void fullDiskGivesTheReasonNotAQuestion();
    void refusedListIsReadOnlyPastTheLimit();

private:
    XlsxSheet readBack(const QString& path);
    DataGrid* billGrid();
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingOpener> opener;
    std::unique_ptr<ScriptedFileDialogs> dialogs;
    std::unique_ptr<DataGrid> grid;
};

void ExportTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2024, 1, 5), QTime(14, 3, 9)));
    program = std::make_unique<TestProgram>();
    messages = std::make_unique<ScriptedMessages>();
    opener = std::make_unique<RecordingOpener>();
    dialogs = std::make_unique<ScriptedFileDialogs>();
}

void ExportTest::cleanup()
{
    SetExportRowLimitForTests(0);
    grid.reset();
    dialogs.reset();
    opener.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

XlsxSheet ExportTest::readBack(const QString& path)
{
    XlsxSheet sheet;
    QString error;
    if (!readXlsx(path, &sheet, &error))
        qFatal("readBack: %s", qPrintable(error));
    return sheet;
}

DataGrid* ExportTest::billGrid()
{
    grid = std::make_unique<DataGrid>(
        QList<GridColumn>{{u"BillIndex"_s, u"记录号"_s, 60, GridColumn::Format::Integer},
                          {u"BillSerial"_s, u"帐单编号"_s, 70},
                          {u"BillRemark"_s, u"备注"_s, 70},
                          {u"BillBeginTime"_s, u"开始时间"_s, 125, GridColumn::Format::DateTime},
                          {u"BillTotalCost"_s, u"总金额"_s, 60, GridColumn::Format::Money}});
    grid->setRows({{{u"BillIndex"_s, 2},
                    {u"BillSerial"_s, u"240105001"_s},
                    {u"BillRemark"_s, u"secret"_s},
                    {u"BillBeginTime"_s, u"2024-01-05 09:30:00"_s},
                    {u"BillTotalCost"_s, 12.5}},
                   {{u"BillIndex"_s, 3},
                    {u"BillSerial"_s, u"0012"_s},
                    {u"BillRemark"_s, u"x"_s},
                    {u"BillBeginTime"_s, u"2024-01-06 00:00:00"_s},
                    {u"BillTotalCost"_s, 0}}});
    grid->view()->setColumnHidden(2, true);
    return grid.get();
}

void ExportTest::cellsFollowTheValueRules()
{
    ExportTable table;
    table.titles = {u"名称"_s, u"金额"_s, u"开始时间"_s, u"日期"_s, u"结束时间"_s};
    table.rows = {{u"O'Brien 100%"_s, 12.5, QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7)), QDate(2024, 2, 29),
                   QVariant()},
                  {u"0012"_s, 3, QDateTime(QDate(2024, 1, 6), QTime(0, 0)), QVariant(), u"-- -- --"_s}};
    const QString path = program->appDir() + u"t.xlsx"_s;
    QString error;
    QVERIFY2(WriteWorkbook(table, QDate(2024, 1, 5), path, &error), qPrintable(error));
    const XlsxSheet sheet = readBack(path);
    const QMap<QString, XlsxCell> expected{
        {u"A1"_s, {u"s"_s, u"日期:2024年01月05日"_s}},
        {u"A3"_s, {u"s"_s, u"名称"_s}},
        {u"B3"_s, {u"s"_s, u"金额"_s}},
        {u"C3"_s, {u"s"_s, u"开始时间"_s}},
        {u"D3"_s, {u"s"_s, u"日期"_s}},
        {u"E3"_s, {u"s"_s, u"结束时间"_s}},
        {u"A4"_s, {u"s"_s, u"O'Brien 100%"_s}},
        {u"B4"_s, {u"n"_s, u"12.5"_s}},
        {u"C4"_s, {u"s"_s, u"2024.01.05 09.05.07"_s}},
        {u"D4"_s, {u"s"_s, u"2024.02.29"_s}},
        {u"A5"_s, {u"s"_s, u"0012"_s}}, // a text of digits stays text
        {u"B5"_s, {u"n"_s, u"3"_s}},
        {u"C5"_s, {u"s"_s, u"2024.01.06"_s}}, // midnight exactly: the date alone
        {u"E5"_s, {u"s"_s, u"-- -- --"_s}}};
    QCOMPARE(sheet.cells, expected);
    // Fitted: the date-time column is wider than the short number column.
    QVERIFY(sheet.widths.value(u"C"_s) > sheet.widths.value(u"B"_s));
    QVERIFY(sheet.widths.value(u"C"_s) >= 19);
}

void ExportTest::emptyListHasDateLineAndHeader()
{
    ExportTable table;
    table.titles = {u"房间编号"_s, u"房间名称"_s};
    const QString path = program->appDir() + u"empty.xlsx"_s;
    QString error;
    QVERIFY2(WriteWorkbook(table, QDate(2024, 1, 5), path, &error), qPrintable(error));
    const QMap<QString, XlsxCell> expected{{u"A1"_s, {u"s"_s, u"日期:2024年01月05日"_s}},
                                           {u"A3"_s, {u"s"_s, u"房间编号"_s}},
                                           {u"B3"_s, {u"s"_s, u"房间名称"_s}}};
    QCOMPARE(readBack(path).cells, expected);
}

void ExportTest::overlongTextIsCutToWhatACellHolds()
{
    // One value longer than a cell holds (32,767 characters) failed the whole
    // export with "建立Excel对象不成功，请重试!", however often it was retried.
    ExportTable table;
    table.titles = {u"房间名称"_s, u"总金额"_s};
    table.rows = {{QString(40000, u'W'), 1}, {u"冰场"_s, 2}, {QString(32766, u'W') + u"\U0001F600"_s, 3}};
    const QString path = program->appDir() + u"long.xlsx"_s;
    QString error;
    QVERIFY2(WriteWorkbook(table, QDate(2024, 1, 5), path, &error), qPrintable(error));
    const XlsxSheet sheet = readBack(path);
    QCOMPARE(sheet.cells.value(u"A4"_s).text, QString(32767, u'W'));
    QCOMPARE(sheet.cells.value(u"B4"_s).text, u"1"_s);
    QCOMPARE(sheet.cells.value(u"A5"_s).text, u"冰场"_s);
    // The emoji would straddle the limit: it goes whole.
    QCOMPARE(sheet.cells.value(u"A6"_s).text, QString(32766, u'W'));
}

void ExportTest::gridExportSkipsHiddenColumns()
{
    ExportGridToExcel(*billGrid(), u"帐单列表"_s);
    QVERIFY(messages->shown.isEmpty());
    const QString path = program->appDir() + u"导出数据/帐单列表_20240105_140309.xlsx"_s;
    QCOMPARE(opener->opened, QStringList{path});
    QVERIFY(!QFile::exists(path + u".tmp"_s));
    const QMap<QString, XlsxCell> expected{
        {u"A1"_s, {u"s"_s, u"日期:2024年01月05日"_s}},
        {u"A3"_s, {u"s"_s, u"记录号"_s}},
        {u"B3"_s, {u"s"_s, u"帐单编号"_s}},
        {u"C3"_s, {u"s"_s, u"开始时间"_s}}, // the hidden remark leaves no gap
        {u"D3"_s, {u"s"_s, u"总金额"_s}},
        {u"A4"_s, {u"n"_s, u"2"_s}},
        {u"B4"_s, {u"s"_s, u"240105001"_s}},
        {u"C4"_s, {u"s"_s, u"2024.01.05 09.30.00"_s}},
        {u"D4"_s, {u"n"_s, u"12.5"_s}},
        {u"A5"_s, {u"n"_s, u"3"_s}},
        {u"B5"_s, {u"s"_s, u"0012"_s}},
        {u"C5"_s, {u"s"_s, u"2024.01.06"_s}},
        {u"D5"_s, {u"n"_s, u"0"_s}}};
    QCOMPARE(readBack(path).cells, expected);

    // A second export in the same second gets a name of its own.
    ExportGridToExcel(*grid, u"帐单列表"_s);
    QCOMPARE(opener->opened.last(), program->appDir() + u"导出数据/帐单列表_20240105_140309_2.xlsx"_s);
}

void ExportTest::workbookWithoutProgramStaysAndIsNamed()
{
    opener->canOpen = false;
    ExportGridToExcel(*billGrid(), u"房间列表"_s);
    const QString path = program->appDir() + u"导出数据/房间列表_20240105_140309.xlsx"_s;
    QCOMPARE(messages->texts(), QStringList{u"本机未安装EXCEL,本功能必须在安装有EXCEL的电脑上才能运行!\n"_s +
                                            QDir::toNativeSeparators(path)});
    QVERIFY(QFile::exists(path));
}

void ExportTest::unwritableFolderSaysSo()
{
    // A file where the folder should be: the workbook cannot be written there,
    // nor in the place chosen instead (a folder that does not exist).
    QFile blocker(program->appDir() + u"导出数据"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialogs->answers = {program->appDir() + u"没有的文件夹/帐单.xlsx"_s};
    ExportGridToExcel(*billGrid(), u"帐单列表"_s);
    QCOMPARE(messages->texts(), QStringList{u"建立Excel对象不成功，请重试!\n"_s + qt_error_string(ENOENT)});
    QVERIFY(opener->opened.isEmpty());
}

// The export used to give up when the folder beside the program could not be
// written (a read-only program folder), where the charts ask for a place.
void ExportTest::unwritableFolderAsksForAPlace()
{
    QFile blocker(program->appDir() + u"导出数据"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(u"我的帐单"_s); // typed without the suffix
    dialogs->answers = {chosen};
    ExportGridToExcel(*billGrid(), u"帐单列表"_s);
    QCOMPARE(dialogs->started, QStringList{QDir::home().filePath(u"帐单列表_20240105_140309.xlsx"_s)});
    QCOMPARE(dialogs->filters, QStringList{u"Excel 工作簿 (*.xlsx)"_s});
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(opener->opened, QStringList{chosen + u".xlsx"_s});
    QVERIFY(!QFile::exists(chosen + u".xlsx.tmp"_s));
    QCOMPARE(readBack(chosen + u".xlsx"_s).cells.value(u"B4"_s).text, u"240105001"_s);

    // An existing file chosen again is replaced by the whole new workbook.
    grid->setRows({{{u"BillIndex"_s, 9}, {u"BillSerial"_s, u"240105009"_s}}});
    dialogs->answers = {chosen + u".xlsx"_s};
    ExportGridToExcel(*grid, u"帐单列表"_s);
    QCOMPARE(opener->opened.last(), chosen + u".xlsx"_s);
    QCOMPARE(readBack(chosen + u".xlsx"_s).cells.value(u"B4"_s).text, u"240105009"_s);
    QVERIFY(messages->shown.isEmpty());
}

void ExportTest::cancelledPlaceWritesNothing()
{
    QFile blocker(program->appDir() + u"导出数据"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ExportGridToExcel(*billGrid(), u"帐单列表"_s); // the dialog cancelled
    QCOMPARE(dialogs->started.size(), 1);
    QVERIFY(messages->shown.isEmpty());
    QVERIFY(opener->opened.isEmpty());
    QCOMPARE(QDir(program->appDir()).entryList({u"*.xlsx*"_s}, QDir::Files), QStringList());
}

void ExportTest::listThatIsNotOpenWritesNothing()
{
    ExportGridToExcel(*billGrid(), u"帐单列表"_s, false);
    QVERIFY(messages->shown.isEmpty());
    QVERIFY(opener->opened.isEmpty());
    QVERIFY(!QFileInfo::exists(program->appDir() + u"导出数据"_s));
}

// An export that was killed while writing left "<name>.xlsx.tmp" in the
// export folder for good.
void ExportTest::exportRemovesWorkbooksLeftByKilledExports()
{
    const QDir folder(program->appDir() + u"导出数据"_s);
    QVERIFY(folder.mkpath(u"."_s));
    const QStringList leftovers{u"帐单列表_20240104_120000.xlsx.tmp"_s, u"房间列表_20240104_120000_3.xlsx.tmp"_s};
    const QStringList others{u"帐单列表_20240104_120000.xlsx"_s, u"笔记.xlsx.tmp"_s, u"帐单列表_20240104.xlsx.tmp"_s};
    for (const QString& file : leftovers + others) {
        QFile stale(folder.filePath(file));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left behind");
    }
    ExportGridToExcel(*billGrid(), u"帐单列表"_s);
    QCOMPARE(opener->opened, QStringList{folder.filePath(u"帐单列表_20240105_140309.xlsx"_s)});
    for (const QString& file : leftovers)
        QVERIFY2(!folder.exists(file), qPrintable(file));
    for (const QString& file : others)
        QVERIFY2(folder.exists(file), qPrintable(file));
}

// The operating report's lists declare their record and room numbers as
// plain columns; the query gives them as numbers, and they were written as
// text cells where the bill list writes number cells.
void ExportTest::operatingReportWritesKeysAsNumbers()
{
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    const int room = addRoom(u"A01"_s, u"空闲"_s);
    const int bill = addReportBill(u"0240105001"_s, u"2024-01-05 09:30:00"_s, u"A01"_s, 12.5);
    TFormBillReport form;
    form.show();
    form.ActionToExcelExecute();
    form.byRoomButton->setChecked(true);
    form.ActionToExcelExecute();
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(opener->opened.size(), 2);
    const XlsxSheet bills = readBack(opener->opened[0]);
    QCOMPARE(bills.cells.value(u"A3"_s).text, u"记录号"_s);
    QCOMPARE(bills.cells.value(u"A4"_s), (XlsxCell{u"n"_s, QString::number(bill)}));
    QCOMPARE(bills.cells.value(u"B4"_s), (XlsxCell{u"s"_s, u"0240105001"_s})); // a serial stays text
    QCOMPARE(bills.cells.value(u"C4"_s), (XlsxCell{u"s"_s, u"A01"_s}));
    const XlsxSheet rooms = readBack(opener->opened[1]);
    QCOMPARE(rooms.cells.value(u"A3"_s).text, u"房间编号"_s);
    QCOMPARE(rooms.cells.value(u"A4"_s), (XlsxCell{u"n"_s, QString::number(room)}));
    QCOMPARE(rooms.cells.value(u"B4"_s), (XlsxCell{u"s"_s, u"A01"_s}));
    QCOMPARE(rooms.cells.value(u"F4"_s), (XlsxCell{u"n"_s, u"12.5"_s}));
}

// A sheet holds 1,048,573 rows below the date line and the titles; a longer
// list would be cut short or fail half written. The limit is lowered here to
// try it on a short list.
void ExportTest::listLongerThanASheetIsRefused_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("export folder") << true;
    QTest::newRow("place chosen") << false;
}

void ExportTest::listLongerThanASheetIsRefused()
{
    QFETCH(bool, folderWritable);
    if (!folderWritable) {
        QFile blocker(program->appDir() + u"导出数据"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QTemporaryDir elsewhere;
    dialogs->answers = {elsewhere.filePath(u"帐单.xlsx"_s)};
    SetExportRowLimitForTests(1);
    DataGrid* grid2 = billGrid(); // two rows
    ExportGridToExcel(*grid2, u"帐单列表"_s);
    QCOMPARE(messages->texts(),
             QStringList{u"记录数超过Excel工作表的行数上限（1048573条），请缩小查询范围后再导出"_s});
    QVERIFY(dialogs->started.isEmpty());
    QVERIFY(opener->opened.isEmpty());
    QCOMPARE(QDir(program->appDir() + u"导出数据"_s).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(ExportTableToExcelFile(GridExportTable(*grid2), elsewhere.filePath(u"帐单.xlsx"_s)).status,
             ExportStatus::TooManyRows);

    // A list that just fits is written.
    messages->shown.clear();
    SetExportRowLimitForTests(2);
    ExportGridToExcel(*grid2, u"帐单列表"_s);
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(opener->opened.size(), 1);
    QCOMPARE(readBack(opener->opened.first()).cells.value(u"B5"_s).text, u"0012"_s);
}

// A write that fails once the workbook is begun (the disk full) used to ask
// where to save it instead, as if the folder were read-only, and never said
// why. A file size limit stands in for the full disk.
void ExportTest::fullDiskGivesTheReasonNotAQuestion()
{
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    ExportGridToExcel(*billGrid(), u"帐单列表"_s);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(messages->texts(), QStringList{u"建立Excel对象不成功，请重试!\n"_s + qt_error_string(EFBIG)});
    QVERIFY(dialogs->started.isEmpty());
    QVERIFY(opener->opened.isEmpty());
    QCOMPARE(QDir(program->appDir() + u"导出数据"_s).entryList(QDir::Files), QStringList());
}

namespace {

// A list fetched as it scrolls that counts the rows it hands out.
class CountingSource : public RowSource {
public:
    CountingSource(int total, int* given) : total(total), given(given) {}
    QList<QVariantMap> next(int count) override
    {
        QList<QVariantMap> rows;
        for (; rows.size() < count && *given < total; ++*given)
            rows.append({{u"BillIndex"_s, *given + 2}, {u"BillSerial"_s, QString::number(*given)}});
        return rows;
    }
    bool atEnd() const override { return *given >= total; }

private:
    int total;
    int* given;
};

} // namespace

// A list too long for a sheet used to be read whole into memory before it was
// refused; one row past the limit is all the refusal needs.
void ExportTest::refusedListIsReadOnlyPastTheLimit()
{
    grid = std::make_unique<DataGrid>(QList<GridColumn>{
        {u"BillIndex"_s, u"记录号"_s, 60, GridColumn::Format::Integer}, {u"BillSerial"_s, u"帐单编号"_s, 70}});
    int given = 0;
    constexpr int limit = 300; // above what a grid fetches when it is first shown
    grid->setRowSource(std::make_unique<CountingSource>(20000, &given));
    SetExportRowLimitForTests(limit);
    ExportGridToExcel(*grid, u"帐单列表"_s);
    QCOMPARE(messages->texts(),
             QStringList{u"记录数超过Excel工作表的行数上限（1048573条），请缩小查询范围后再导出"_s});
    QCOMPARE(given, limit + 1);
    QCOMPARE(grid->model()->rowCount(), limit + 1);

    // A list that fits is still read to its end and written whole.
    messages->shown.clear();
    SetExportRowLimitForTests(limit + 50);
    given = 0;
    grid->setRowSource(std::make_unique<CountingSource>(limit + 40, &given));
    ExportGridToExcel(*grid, u"帐单列表"_s);
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(given, limit + 40);
    QCOMPARE(opener->opened.size(), 1);
    QCOMPARE(readBack(opener->opened.first()).cells.value(u"B%1"_s.arg(limit + 43)).text,
             QString::number(limit + 39));
}

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
