/*
 * Drives the shift-close window against a fresh database with a fake clock, scripted message
 * answers and a recording preview, and checks the figures it shows, what confirming stores and
 * prints, the list of past closes and the slip as a PDF. init seeds one earlier close and three
 * bills, so every test starts from the same open shift: two bills, 100.00 room, 27.50 other, a
 * 500.00 float. Tests either work the window through its boxes and actions, or close directly
 * through closeNow, which uses LoadShiftFigures and RunShiftClose without the window. The helpers
 * rely on init having run, and cleanup tears down in the reverse of init's order.
 */
#include "ShiftForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "Globals.h"
#include "PdfRenderer.h"
#include "Query.h"
#include "RecordTableModel.h"
#include "ReportTemplate.h"
#include "RowTexts.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The shift window offscreen, and the shift slip as a PDF.
class ShiftFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowShowsTheShiftAndCountsLive();
    void namesAreShownAsTyped();
    void confirmStoresPrintsAndCloses();
    void answeringNoStoresNothing();
    void invalidFloatIsRefusedBeforeAsking();
    void figuresChangedMeanwhileAreReadAgain();
    void pastClosesNewestFirstCanBeReprinted();
    void pastClosesShowWhatWasTypedBesideTheCount();
    void slipPdfHoldsTheClose();

private:
    void addBill(const QString& created, double room, double other, qint64 countedBy = 0);
    void count(TFormShift& form, const DrawerCount& counts);
    int closeNow(const QString& floatText, const DrawerCount& counts);
    // Set to 22:00 on the test day by init; tests move it with set when a serial or a print time
    // must fall on another moment.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    const QString desk = u"一号收银台"_s;
};

void ShiftFormTest::init()
{
    // 22:00 is both the end of the open shift in periodLabel and the end time the slip prints.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(22, 0)));
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    // The desk name must match the BillDesk and ShiftDesk of the seeded rows, since the figures
    // are loaded per desk.
    QVERIFY(writeSetting(Setting::DeskName, desk));
    QVERIFY(writeSetting(Setting::RinkName, u"冰雪乐园"_s));
    globals().CurrentUser = u"前台收银"_s;
    QString error;
    // This close ends at 14:00 with a 500 float: the window takes 14:00 as the open shift's start
    // and 500 as its default float, and serial JB26121101 makes the day's next close JB26121102.
    const qint64 earlier = insertRow(Database::connection(), u"ShiftClose"_s,
                                     {{u"ShiftSerial"_s, u"JB26121101"_s},
                                      {u"ShiftUser"_s, u"经营主管"_s},
                                      {u"ShiftDesk"_s, desk},
                                      {u"ShiftBeginTime"_s, u"2026-12-11 08:00:00"_s},
                                      {u"ShiftEndTime"_s, u"2026-12-11 14:00:00"_s},
                                      {u"ShiftFloat"_s, 500}},
                                     &error);
    QVERIFY2(earlier > 0, qPrintable(error));
    // Tied to the earlier close through BillShift, so its 999 stays out of the open shift; the
    // other two bills give 100.00 room, 27.50 other, 127.50 in all.
    addBill(u"2026-12-11 13:00:00"_s, 999, 0, earlier); // the earlier shift's
    addBill(u"2026-12-11 15:00:00"_s, 60, 27.5);
    addBill(u"2026-12-11 20:00:00"_s, 40, 0);
}

void ShiftFormTest::cleanup()
{
    preview.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

// `countedBy`: the close that counted the bill; 0 for none yet.
void ShiftFormTest::addBill(const QString& created, double room, double other, qint64 countedBy)
{
    QString error;
    // The creation time doubles as the serial, which keeps serials unique as long as no two bills
    // share a time.
    Columns bill = {{u"BillSerial"_s, created},
                    {u"BillCreateTime"_s, created},
                    {u"BillRoomCost"_s, room},
                    {u"BillOtherCost"_s, other},
                    {u"BillTotalCost"_s, room + other},
                    {u"BillDesk"_s, desk}};
    // BillShift is written only for a positive key; with 0 the column is left out and the bill
    // counts in the next close.
    if (countedBy > 0)
        bill.append({u"BillShift"_s, countedBy});
    QVERIFY2(insertRow(Database::connection(), u"Bill"_s, bill, &error) > 0, qPrintable(error));
}

void ShiftFormTest::count(TFormShift& form, const DrawerCount& counts)
{
    // Box i takes the count of the i-th denomination, from 100 yuan down to 0.1 as the slip lists
    // them; the window recomputes its figures on each setValue.
    for (int i = 0; i < DenominationCount; ++i)
        form.countBoxes[size_t(i)]->setValue(counts[size_t(i)]);
}

int ShiftFormTest::closeNow(const QString& floatText, const DrawerCount& counts)
{
    QString error;
    // Reads the figures at the fake clock's time and closes with a fixed paid-out of 20; with a
    // float of 500 the expected cash is 500 + 127.50 − 20 = 607.50.
    const auto figures = LoadShiftFigures(Database::connection(), desk, clock->now(), &error);
    if (!figures)
        qFatal("closeNow: %s", qPrintable(error));
    ShiftCloseInput input;
    input.figures = *figures;
    input.user = globals().CurrentUser;
    input.floatText = floatText;
    input.paidOutText = u"20"_s;
    input.paidRemark = u"买冰刀磨石"_s;
    input.counts = counts;
    input.remark = u"短一角"_s;
    const ShiftCloseResult result = RunShiftClose(input);
    // Any other status ends the whole run, because callers go on to use the returned shift index.
    if (result.status != ShiftCloseResult::Status::Closed)
        qFatal("closeNow: %s", qPrintable(result.error));
    return result.shiftIndex;
}

void ShiftFormTest::windowShowsTheShiftAndCountsLive()
{
    TFormShift form;
    form.show();
    QCOMPARE(form.windowTitle(), u"交班结算"_s);
    QCOMPARE(form.userLabel->text(), u"前台收银"_s);
    QCOMPARE(form.deskLabel->text(), desk);
    // The period runs from the earlier close's end to the clock's time.
    QCOMPARE(form.periodLabel->text(), u"2026-12-11 14:00:00 至 2026-12-11 22:00:00"_s);
    QCOMPARE(form.billCountLabel->text(), u"2"_s);
    QCOMPARE(form.roomIncomeLabel->text(), u"100.00"_s);
    QCOMPARE(form.otherIncomeLabel->text(), u"27.50"_s);
    QCOMPARE(form.totalIncomeLabel->text(), u"127.50"_s);
    // The float left by the previous close is the default.
    QCOMPARE(form.floatEdit->text(), u"500.00"_s);
    // 500.00 float + 127.50 takings.
    QCOMPARE(form.expectedLabel->text(), u"627.50"_s);
    QCOMPARE(form.countedLabel->text(), u"0.00"_s);

    form.paidInEdit->setText(u"10"_s);
    form.paidOutEdit->setText(u"20.5"_s);
    // 627.50 + 10 paid in − 20.50 paid out.
    QCOMPARE(form.expectedLabel->text(), u"617.00"_s);
    // 600 + 10 + 5 + 1 + 0.50 + 0.40 = 616.90, ten fen under the 617.00 expected, so the
    // difference shows in red.
    count(form, {6, 0, 0, 1, 1, 1, 1, 4});
    QCOMPARE(form.countAmountLabels[0]->text(), u"600.00"_s);
    QCOMPARE(form.countAmountLabels[7]->text(), u"0.40"_s);
    QCOMPARE(form.countedLabel->text(), u"616.90"_s);
    QCOMPARE(form.differenceLabel->text(), u"-0.10"_s);
    QCOMPARE(form.differenceLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    // A fifth 0.1 coin makes 617.00: the difference reads zero and turns black.
    form.countBoxes[7]->setValue(5);
    QCOMPARE(form.differenceLabel->text(), u"0.00"_s);
    QCOMPARE(form.differenceLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Letters O in place of zeros: the float can't be read, so the expected cash shows an error
    // text and the difference is left blank.
    form.floatEdit->setText(u"5OO"_s);
    QCOMPARE(form.expectedLabel->text(), u"金额有误"_s);
    QCOMPARE(form.differenceLabel->text(), QString());
}

// A user or desk name that looks like markup is shown as its letters.
void ShiftFormTest::namesAreShownAsTyped()
{
    globals().CurrentUser = u"<b>小李</b>"_s;
    QVERIFY(writeSetting(Setting::DeskName, u"<img src=x>二号"_s));
    TFormShift form;
    form.show();
    QCOMPARE(form.userLabel->text(), u"<b>小李</b>"_s);
    QCOMPARE(form.deskLabel->text(), u"<img src=x>二号"_s);
    // Each label that shows a name or a worked text must be plain text, since QLabel's automatic
    // format would render markup.
    for (QLabel* label : {form.userLabel, form.deskLabel, form.periodLabel, form.differenceLabel})
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void ShiftFormTest::confirmStoresPrintsAndCloses()
{
    TFormShift form;
    form.show();
    form.paidOutEdit->setText(u"20"_s);
    form.paidRemarkEdit->setText(u"买冰刀磨石"_s);
    form.remarkEdit->setText(u"短一角"_s);
    count(form, {6, 0, 0, 0, 1, 2, 0, 4}); // 607.40 of 607.50
    // The queued yes answers the confirmation question; the success message then names the new
    // serial.
    messages->answer({true});
    form.ConfirmExecute();
    QCOMPARE(messages->shown[0].kind, u"question"_s);
    QCOMPARE(messages->shown[0].title, u"交班确认"_s);
    QCOMPARE(messages->texts(), (QStringList{u"交班结算保存后不能修改，确实要交班吗？"_s,
                                             u"交班结算成功，交班编号：JB26121102"_s}));
    QCOMPARE(preview->titles, QStringList{u"交班结算单"_s});
    QVERIFY(preview->shownHtml[0].contains(u"JB26121102"_s));
    QVERIFY(form.Changed);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The stored row keeps the user from globals, the typed paid-out and remark, and the −0.1
    // worked from the count.
    QCOMPARE(rowTexts(u"Select ShiftUser, ShiftPaidOut, ShiftDifference, ShiftRemark"
                      u" From ShiftClose Where ShiftSerial = ?"_s,
                      {u"JB26121102"_s}),
             QStringList{u"前台收银/20.0/-0.1/短一角"_s});
}

void ShiftFormTest::answeringNoStoresNothing()
{
    TFormShift form;
    form.show();
    messages->answer({false});
    // Answered no, only the question appears: no success message, no slip, no row beyond init's
    // close, and Changed stays false.
    form.ConfirmExecute();
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 1);
    QVERIFY(preview->titles.isEmpty());
    QVERIFY(!form.Changed);
}

void ShiftFormTest::invalidFloatIsRefusedBeforeAsking()
{
    TFormShift form;
    form.show();
    form.activateWindow();
    // QApplication reports a focus widget only for the active window, so the test waits for it
    // before checking focus.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.paidInEdit->setText(u"1.005"_s);
    // Focus starts on the paid-in box; the check below shows that the refusal moves it to the
    // float box.
    form.paidInEdit->setFocus();
    form.floatEdit->setText(u"五百"_s);
    messages->answer({true});
    // The queued answer goes unused: the only message is the format error, so no question was
    // asked.
    form.ConfirmExecute();
    QCOMPARE(messages->texts(), QStringList{u"金额格式有误，请重新输入"_s});
    QCOMPARE(QApplication::focusWidget(), form.floatEdit);
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 1);
}

// A bill corrected while the window stood open: the window reads the figures
// again and keeps what the operator counted.
void ShiftFormTest::figuresChangedMeanwhileAreReadAgain()
{
    TFormShift form;
    form.show();
    // 600 + 20 + 5 + 2 + 0.50 = 627.50, the expected cash before the change.
    count(form, {6, 0, 1, 0, 1, 2, 1, 0});
    // Raises the 20:00 bill from 40 to 50 behind the open window.
    QCOMPARE(
        ExecSql(SqlText(u"Update Bill Set BillTotalCost = 50, BillRoomCost = 50 Where BillCreateTime = ?"_s,
                        {u"2026-12-11 20:00:00"_s})),
        1);
    messages->answer({true});
    form.ConfirmExecute();
    QCOMPARE(messages->texts().last(), u"打开本窗口后又有结帐或交班，数据已重新读取，请核对后再确认交班"_s);
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 1);
    // Takings read again as 137.50, so the expected cash is 637.50; the kept count of 627.50 now
    // falls 10.00 short, and no close is stored.
    QCOMPARE(form.totalIncomeLabel->text(), u"137.50"_s);
    QCOMPARE(form.countedLabel->text(), u"627.50"_s);
    QCOMPARE(form.differenceLabel->text(), u"-10.00"_s);
    QVERIFY(form.isVisible());
}

void ShiftFormTest::pastClosesNewestFirstCanBeReprinted()
{
    // Closes at 22:00 as JB26121102; the clock then moves to the next morning, so the second close
    // is JB26121201, the first of that day.
    closeNow(u"500"_s, {6, 0, 0, 0, 1, 2, 0, 4});
    clock->set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    closeNow(u"500"_s, {4, 1, 1, 1, 0, 0, 0, 0});
    TFormShift form;
    form.show();
    QStringList serials;
    for (const QVariantMap& row : form.closeGrid->model()->rows())
        serials << row[u"ShiftSerial"_s].toString();
    QCOMPARE(serials, (QStringList{u"JB26121201"_s, u"JB26121102"_s, u"JB26121101"_s}));
    // Row 1 of the newest-first list is JB26121102.
    form.pages->setCurrentIndex(1);
    form.closeGrid->selectRow(1);
    form.ReprintExecute();
    QCOMPARE(preview->titles, QStringList{u"交班结算单"_s});
    QVERIFY(preview->shownHtml[0].contains(u"JB26121102"_s));
    QVERIFY(!preview->shownHtml[0].contains(u"JB26121201"_s));
    // Reprinting writes nothing.
    QCOMPARE(countRows(u"Select * From ShiftClose"_s), 3);
}

// A shortage made up by a typed float or paid-in amount shows in the list,
// beside the close that typed it.
void ShiftFormTest::pastClosesShowWhatWasTypedBesideTheCount()
{
    {
        // The inner block destroys this window before a fresh one lists the stored closes.
        TFormShift form;
        form.show();
        form.floatEdit->setText(u"512.3"_s);
        form.paidInEdit->setText(u"45"_s);
        form.paidOutEdit->setText(u"0.6"_s);
        count(form, {6, 1, 1, 1, 1, 1, 1, 2}); // 686.70 = 512.30 + 127.50 + 45 − 0.60 + 2.50 over
        messages->answer({true});
        form.ConfirmExecute();
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    TFormShift form;
    form.show();
    const RecordTableModel* model = form.closeGrid->model();
    // Finds a column by its header caption, so the test doesn't depend on column order; an unknown
    // caption returns a text that shows in the failed comparison.
    const auto cell = [model](int row, const QString& caption) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == caption)
                return model->data(model->index(row, column)).toString();
        }
        return u"no column %1"_s.arg(caption);
    };
    QCOMPARE(model->rowCount(), 2);
    const QStringList captions = {u"备用金"_s, u"存入现金"_s, u"取出现金"_s, u"应有现金"_s, u"实点现金"_s, u"差额"_s};
    QStringList newest, earlier;
    for (const QString& caption : captions) {
        newest << cell(0, caption);
        earlier << cell(1, caption);
    }
    QCOMPARE(newest, (QStringList{u"512.30"_s, u"45.00"_s, u"0.60"_s, u"684.20"_s, u"686.70"_s, u"2.50"_s}));
    // init's close stored only its float, so its other amounts read as zero.
    QCOMPARE(earlier, (QStringList{u"500.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
}

void ShiftFormTest::slipPdfHoldsTheClose()
{
    // Without pdftotext the test is skipped, not failed.
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // The same close that confirmStoresPrintsAndCloses makes through the window: 607.40 counted of
    // 607.50.
    const int shift = closeNow(u"500"_s, {6, 0, 0, 0, 1, 2, 0, 4});
    // Five minutes later, so the slip's print time differs from the shift's end of 22:00.
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(22, 5)));
    ReportData data;
    QString error;
    QVERIFY2(LoadShiftSlipData(shift, &data, &error), qPrintable(error));
    QString html;
    QVERIFY2(RenderTemplateFile(QString::fromUtf16(ShiftSlipTemplate), data, &html, &error),
             qPrintable(error));
    const QString pdf = program->appDir() + u"shift.pdf"_s;
    QVERIFY2(RenderPdf(html, TicketPaper, pdf, &error), qPrintable(error));

    QProcess extract;
    extract.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    // Waits up to 30 seconds for the text extraction.
    QVERIFY(extract.waitForFinished(30000));
    // The CJK font shares glyphs between radicals and ideographs; NFKC folds
    // most radicals back (and "：" to ":"), 角 (U+2EC6) needs a hand. Blanks
    // between columns depend on the fonts' widths, so lines are compared
    // without them.
    const auto squeezed = [](const QString& line) {
        return line.normalized(QString::NormalizationForm_KC).replace(QChar(0x2EC6), u'角').remove(u' ');
    };
    // Blank lines are dropped and every other line is squeezed; the expected lines go through the
    // same squeeze, so their spaces after colons don't matter.
    QStringList lines;
    for (const QString& line : QString::fromUtf8(extract.readAllStandardOutput()).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << squeezed(line);
    }
    const QStringList expected = {
        u"冰雪乐园"_s,
        u"交班结算单"_s,
        u"交班编号： JB26121102"_s,
        u"操作员： 前台收银"_s,
        u"收银台： 一号收银台"_s,
        u"班次开始： 2026-12-11 14:00:00"_s,
        u"班次结束： 2026-12-11 22:00:00"_s,
        u"结帐单数 2"_s,
        u"房租收入 100.00"_s,
        u"其他收入 27.50"_s,
        u"收入合计 127.50"_s,
        u"备用金 500.00"_s,
        u"存入现金 0.00"_s,
        u"取出现金 20.00"_s,
        u"存取说明：买冰刀磨石"_s,
        u"应有现金 607.50"_s,
        u"面额 张/枚 金额"_s,
        u"100 元 6 600.00"_s,
        u"50 元 0 0.00"_s,
        u"20 元 0 0.00"_s,
        u"10 元 0 0.00"_s,
        u"5 元 1 5.00"_s,
        u"1 元 2 2.00"_s,
        u"0.5 元 0 0.00"_s,
        u"0.1 元 4 0.40"_s,
        u"实点现金 607.40"_s,
        u"差额 -0.10"_s,
        u"备注：短一角"_s,
        u"打印时间：2026-12-11 22:05:00"_s,
        u"交班人签字："_s,
        u"接班人签字："_s,
    };
    QStringList wanted;
    for (const QString& line : expected)
        wanted << squeezed(line);
    QCOMPARE(lines, wanted);
}

QTEST_MAIN(ShiftFormTest)
#include "ShiftFormTest.moc"
