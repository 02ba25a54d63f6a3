#include "CakeForm.h"
#include "Accounts.h"
#include "DataGrid.h"
#include "Database.h"
#include "DateText.h"
#include "FinanceForm.h"
#include "Globals.h"
#include "ModalHelper.h"
#include "PdfRenderer.h"
#include "PointChart.h"
#include "RecordingOpener.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QProcess>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The analysis window offscreen: what chart and grid show for each choice,
// the picture, the printout, and its opening from the finance window.
class CakeFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pieChartsByMagnitudeAndGridListsEveryGroup();
    void barsDrawTheSameGroupsBySizeWithSignedMarks();
    void noRecordsLeaveChartAndGridEmpty();
    void twentyFiveCustomersChartTwentyListTwentyFive();
    void choicesRedrawFromTheDatabase();
    void failingFilterLeavesBothEmpty();
    void savesCakeBmpBesideTheProcessAndOpensIt();
    void asksWhereWhenTheFolderCannotBeWritten();
    void printoutMatchesItsGoldenText();
    void financeWindowHandsOverTheReportFilter();
    void namesThatLookLikeMarkupShowAsTyped();
    void barMarksSitOverTheirBarsAfterARedraw();
    void pictureIsDrawnOnWhite();

private:
    // Adds an account with no base or remark and returns its key, read back by exact name.
    int account(const QString& name, int type);
    // Every record is dated on the fake clock's day. The sum is split by sign into MoneyIn or
    // MoneyOut, while MoneySum stays signed, so the grid's income, expense and net columns all
    // have data.
    void money(int accountIndex, double sum, const QString& user);
    QString cell(int row, int column) const;
    // The record count followed by the income, expense and net totals, in the grid's first four
    // footers.
    QStringList footers() const;

    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ScriptedFileDialogs> dialogs;
    std::unique_ptr<RecordingOpener> opener;
    std::unique_ptr<RecordingPreview> previews;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<TFormCake> form;
    QString previousDir;
    int bank = 0;
};

void CakeFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    // Copies the program's resources, such as the Res icons the dimension icon is compared
    // against.
    program->copyProgramFiles();
    messages = std::make_unique<ScriptedMessages>();
    dialogs = std::make_unique<ScriptedFileDialogs>();
    opener = std::make_unique<RecordingOpener>();
    previews = std::make_unique<RecordingPreview>();
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
    workDir = std::make_unique<QTemporaryDir>();
    previousDir = QDir::currentPath();
    QDir::setCurrent(workDir->path());
    // Only bank accounts count as the book, so a cash account's records are left out of every
    // analysis.
    globals().AccountBookFilter = SqlText(u" And (AccountType = ?)"_s, {account::Bank});
    bank = account(u"工行"_s, account::Bank);
    form = std::make_unique<TFormCake>();
}

void CakeFormTest::cleanup()
{
    form.reset();
    // Leaves the temporary folder before it is deleted.
    QDir::setCurrent(previousDir);
    workDir.reset();
    clock.reset();
    previews.reset();
    opener.reset();
    dialogs.reset();
    messages.reset();
    program.reset();
}

int CakeFormTest::account(const QString& name, int type)
{
    QString error;
    if (AddAccount({name, type, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account %s: %s", qPrintable(name), qPrintable(error));
    return scalar(u"Select AccountIndex From Account Where AccountName = ?"_s, {name}).toInt();
}

void CakeFormTest::money(int accountIndex, double sum, const QString& user)
{
    const bool income = sum >= 0;
    QString error;
    if (insertRow(Database::connection(), u"MoneyTable"_s,
                  {{u"MoneyKind"_s, income ? u"财务收入"_s : u"财务支出"_s},
                   {u"MoneyAccount"_s, accountIndex},
                   {u"MoneyCreateTime"_s, toDbText(QDate(2026, 12, 11))},
                   {u"MoneyUser"_s, user},
                   {u"MoneyIn"_s, income ? sum : 0.0},
                   {u"MoneyOut"_s, income ? 0.0 : -sum},
                   {u"MoneySum"_s, sum}},
                  &error) < 0)
        qFatal("money: %s", qPrintable(error));
}

QString CakeFormTest::cell(int row, int column) const
{
    return form->grid->model()->data(form->grid->model()->index(row, column)).toString();
}

QStringList CakeFormTest::footers() const
{
    return {form->grid->footer(0), form->grid->footer(1), form->grid->footer(2), form->grid->footer(3)};
}

namespace {

QStringList legendOf(PointChart* chart)
{
    QStringList texts;
    for (QLegendMarker* marker : chart->chart()->legend()->markers())
        texts << marker->label();
    return texts;
}

// The texts the chart draws now: marks, axis labels, legend.
QStringList textsOf(PointChart* chart)
{
    QCoreApplication::processEvents(); // the chart is laid out by posted events
    // Grabbing paints the view, so the text items exist and have their final positions before they
    // are read.
    chart->grab();
    QStringList shown;
    for (QGraphicsItem* item : chart->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible())
            shown << text->toPlainText();
    }
    return shown;
}

} // namespace

// Records: 张三 +80, 王五 +45.5 and −45.5, 赵六 −20. By customer, 王五 nets zero and so has no slice.
// Slices take the absolute amount but keep the sign in the label. The legend shows each slice's
// share of the drawn total: 80 / (80 + 20) = 80%.
void CakeFormTest::pieChartsByMagnitudeAndGridListsEveryGroup()
{
    money(bank, 80, u"张三"_s);
    money(bank, 45.5, u"王五"_s);
    money(bank, -45.5, u"王五"_s);
    money(bank, -20, u"赵六"_s);
    form->show();
    QCOMPARE(form->windowTitle(), u"报表数据分析"_s);
    QCOMPARE(form->dimensionChoice->currentText(), u"按帐户分析"_s);
    QCOMPARE(form->kindChoice->currentText(), u"综合统计收支"_s);
    form->dimensionChoice->setCurrentText(u"按客户分析"_s);

    auto* pie = qobject_cast<QPieSeries*>(form->chart->chart()->series().value(0));
    QVERIFY(pie);
    // The expense is drawn as large as it is, and keeps its sign in its mark.
    QCOMPARE(pie->count(), 2);
    QCOMPARE(pie->slices()[0]->label(), u"张三 80"_s);
    QCOMPARE(pie->slices()[0]->value(), 80.0);
    QCOMPARE(pie->slices()[1]->label(), u"赵六 -20"_s);
    QCOMPARE(pie->slices()[1]->value(), 20.0);
    QVERIFY(textsOf(form->chart).contains(u"赵六 -20"_s));
    QCOMPARE(legendOf(form->chart), (QStringList{u"张三 80.0%"_s, u"赵六 20.0%"_s}));

    // The group that nets zero is missing from the chart but listed.
    QCOMPARE(form->grid->model()->rowCount(), 3);
    QCOMPARE((QStringList{cell(1, 0), cell(1, 1), cell(1, 2), cell(1, 3)}),
             (QStringList{u"王五"_s, u"45.50"_s, u"45.50"_s, u"0.00"_s}));
    QCOMPARE(cell(2, 3), u"-20.00"_s);
    // Income 80 + 45.5 = 125.5, expense 45.5 + 20 = 65.5, net 60, over three listed groups.
    QCOMPARE(footers(), (QStringList{u"共 3 条记录"_s, u"125.50"_s, u"65.50"_s, u"60.00"_s}));
    QVERIFY(messages->texts().isEmpty());
}

void CakeFormTest::barsDrawTheSameGroupsBySizeWithSignedMarks()
{
    money(bank, 1234567.5, u"张三"_s);
    money(bank, -12345.67, u"赵六"_s);
    form->dimensionChoice->setCurrentText(u"按客户分析"_s);
    form->show();
    const QList<ChartPoint> pie = form->chart->points();
    // Index 1 switches to bars. The point list, order and signs included, must match the pie's.
    form->chartTypeChoice->setCurrentIndex(1);
    QCOMPARE(form->chart->points(), pie);
    auto* bars = qobject_cast<QStackedBarSeries*>(form->chart->chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 2);
    // Each group gets its own bar set, holding its magnitude at its own category index.
    QCOMPARE(bars->barSets()[0]->at(0), 1234567.5);
    QCOMPARE(bars->barSets()[1]->at(1), 12345.67);
    const QStringList shown = textsOf(form->chart);
    for (const QString& text : {u"1234567.5"_s, u"-12345.67"_s, u"张三"_s, u"赵六"_s})
        QVERIFY2(shown.contains(text), qPrintable(text + u" not among: "_s + shown.join(u" | "_s)));
    // The expense mark carries its minus sign; the bare magnitude must not appear as text.
    QVERIFY(!shown.contains(u"12345.67"_s));
}

void CakeFormTest::noRecordsLeaveChartAndGridEmpty()
{
    form->show();
    auto* pie = qobject_cast<QPieSeries*>(form->chart->chart()->series().value(0));
    QVERIFY(pie);
    // With nothing to show the pie series still exists, just empty, and the footers show zero
    // records and zero totals.
    QCOMPARE(pie->count(), 0);
    QCOMPARE(form->grid->model()->rowCount(), 0);
    QCOMPARE(footers(), (QStringList{u"共 0 条记录"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    QVERIFY(messages->texts().isEmpty());
}

void CakeFormTest::twentyFiveCustomersChartTwentyListTwentyFive()
{
    // Customer k paid k yuan, or was paid k yuan when k is even.
    for (int k = 1; k <= 25; ++k)
        money(bank, k % 2 ? k : -k, u"客户%1"_s.arg(k));
    form->dimensionChoice->setCurrentText(u"按客户分析"_s);
    form->show();
    for (int type : {0, 1}) {
        form->chartTypeChoice->setCurrentIndex(type);
        const QList<ChartPoint> points = form->chart->points();
        // The chart keeps the 20 largest magnitudes, 25 down to 6, for pie and bars alike, while
        // the grid lists all 25. Customer 24 paid out, so the second point is −24.
        QCOMPARE(points.size(), 20);
        QCOMPARE(points.first(), (ChartPoint{u"客户25"_s, 25}));
        QCOMPARE(points[1], (ChartPoint{u"客户24"_s, -24}));
        QCOMPARE(points.last(), (ChartPoint{u"客户6"_s, -6}));
    }
    auto* bars = qobject_cast<QStackedBarSeries*>(form->chart->chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 20);
    QCOMPARE(form->grid->model()->rowCount(), 25);
    QCOMPARE(form->grid->footer(0), u"共 25 条记录"_s);
}

void CakeFormTest::choicesRedrawFromTheDatabase()
{
    const int other = account(u"农行"_s, account::Bank);
    const int cash = account(u"备用金"_s, account::Cash);
    money(bank, 80, u"张三"_s);
    money(other, -30, u"张三"_s);
    money(cash, 500, u"张三"_s); // another book
    form->show();
    // By account: 工行 +80 and 农行 −30. The cash account's 500 is outside the bank book and is left
    // out.
    QCOMPARE(form->chart->points(), (QList<ChartPoint>{{u"工行"_s, 80}, {u"农行"_s, -30}}));
    QCOMPARE(form->dimensionIcon->pixmap().toImage(),
             QImage(globals().AppDir + u"Res/YellowTower.ico"_s)
                 .convertToFormat(form->dimensionIcon->pixmap().toImage().format()));

    // Every change reads the records again.
    money(other, -70, u"李四"_s);
    // This record is added after the window opened. Changing the kind reads it in: 农行's expenses
    // are now −30 − 70 = −100.
    form->kindChoice->setCurrentText(u"仅统计支出"_s);
    QCOMPARE(form->chart->points(), (QList<ChartPoint>{{u"农行"_s, -100}}));
    form->dimensionChoice->setCurrentText(u"按客户分析"_s);
    // 张三's only bank-book expense is 农行's −30. Both images are converted to the same format so
    // pixels are compared, not formats.
    QCOMPARE(form->chart->points(), (QList<ChartPoint>{{u"李四"_s, -70}, {u"张三"_s, -30}}));
    QCOMPARE(form->dimensionIcon->pixmap().toImage(),
             QImage(globals().AppDir + u"Res/Customer.ico"_s)
                 .convertToFormat(form->dimensionIcon->pixmap().toImage().format()));
    form->kindChoice->setCurrentText(u"仅统计收入"_s);
    QCOMPARE(form->chart->points(), (QList<ChartPoint>{{u"张三"_s, 80}}));
    // Income only: a single group of 80, no expense, net 80.
    QCOMPARE(footers(), (QStringList{u"共 1 条记录"_s, u"80.00"_s, u"0.00"_s, u"80.00"_s}));
}

void CakeFormTest::failingFilterLeavesBothEmpty()
{
    money(bank, 80, u"张三"_s);
    form->ReportFilter = SqlText(u" And (NoSuchColumn = ?)"_s, {1});
    form->dimensionChoice->setCurrentText(u"按业务员分析"_s);
    form->show();
    // The bad column makes the query fail. Both messages appear in this order, and chart and grid
    // are left empty instead of showing stale data.
    QCOMPARE(messages->texts(), (QStringList{u"业务员获取失败"_s, u"数据库打开失败"_s}));
    QVERIFY(form->chart->points().isEmpty());
    QCOMPARE(form->grid->model()->rowCount(), 0);
    QCOMPARE(form->grid->footer(0), u"共 0 条记录"_s);
}

void CakeFormTest::savesCakeBmpBesideTheProcessAndOpensIt()
{
    money(bank, 80, u"张三"_s);
    form->show();
    QCOMPARE(form->saveButton->text(), u"存成图片"_s);
    // The picture goes to Cake.bmp in the current directory, the temporary folder, with no dialog.
    // It is then handed to the opener, and its size equals the chart widget's.
    QTest::mouseClick(form->saveButton, Qt::LeftButton);
    const QString saved = QDir(workDir->path()).filePath(u"Cake.bmp"_s);
    QCOMPARE(opener->opened, QStringList{saved});
    QImage picture;
    QVERIFY(picture.load(saved, "BMP"));
    QCOMPARE(picture.size(), form->chart->size());
    QVERIFY(dialogs->started.isEmpty());
}

void CakeFormTest::asksWhereWhenTheFolderCannotBeWritten()
{
    // A folder of that name stands where the picture would go, so the file
    // cannot be written there (this holds also for a test run as root).
    QVERIFY(QDir(workDir->path()).mkdir(u"Cake.bmp"_s));
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(u"分析.bmp"_s);
    // The answer is queued before the save. The dialog is expected to start at the refused
    // Cake.bmp path, and the opener receives the path chosen in its place.
    dialogs->answers << chosen;
    form->show();
    form->ActionToBmpExecute();
    QCOMPARE(dialogs->started.size(), 1);
    QVERIFY(dialogs->started[0].endsWith(u"/Cake.bmp"_s));
    QCOMPARE(opener->opened, QStringList{chosen});
    QImage picture;
    QVERIFY(picture.load(chosen, "BMP"));
}

void CakeFormTest::printoutMatchesItsGoldenText()
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    // Skips the test rather than failing when the PDF text extractor is not on the PATH.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(writeSetting(Setting::RinkName, u"冰雪乐园"_s));
    money(bank, 80, u"张三"_s);
    money(bank, 45.5, u"王五"_s);
    money(bank, -45.5, u"王五"_s);
    money(bank, -1234.25, u"赵六"_s);
    form->dimensionChoice->setCurrentText(u"按客户分析"_s);
    form->show();
    // The print button lives on the second page of the tabs.
    form->pages->setCurrentIndex(1);
    QCOMPARE(form->printButton->text(), u"报表打印"_s);
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    QCOMPARE(previews->titles, QStringList{u"报表数据分析"_s});

    const QString pdf = program->appDir() + u"cake.pdf"_s;
    QString error;
    // Renders the previewed HTML to a PDF on a default paper size, so the extracted text can be
    // compared line by line.
    QVERIFY2(RenderPdf(previews->shownHtml.value(0), PaperSize{}, pdf, &error), qPrintable(error));
    QProcess extract;
    extract.start(pdftotext, {pdf, u"-"_s});
    QVERIFY(extract.waitForFinished(30000));
    // The CJK font shares glyphs between radicals and ideographs; NFKC folds
    // the radicals back (and full-width colons and blanks to ASCII ones).
    QString text =
        QString::fromUtf8(extract.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // 页 comes back as the supplementary radical U+2EDA, which NFKC leaves
    // alone, and 户 as 戶, whose glyph the font draws it with.
    text.replace(QChar(0x2EDA), u'页');
    text.replace(QChar(0x6236), u'户');
    // Blank lines are dropped and runs of white space collapsed, matching the golden file split
    // with empty parts skipped.
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty())
            lines << simplified;
    }
    QFile golden(QStringLiteral(GW_GOLDEN_DIR) + u"/Cake.txt"_s);
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, expected);
}

void CakeFormTest::financeWindowHandsOverTheReportFilter()
{
    money(bank, 80, u"张三"_s);
    const int other = account(u"农行"_s, account::Bank);
    money(other, 20, u"张三"_s);
    TFormFinance finance;
    finance.ReportFilter = SqlText(u" And (AccountName = ?)"_s, {u"农行"_s});
    QList<ChartPoint> shown;
    // whenModal answers the cake window once it opens modally. It records the points the window
    // drew, then closes it so the click returns.
    whenModal<TFormCake>([&shown](TFormCake* cake) {
        shown = cake->chart->points();
        cake->closeButton->click();
    });
    auto* button = finance.findChild<QPushButton*>(u"ActionCake"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u"报表分析"_s);
    button->click();
    // A custom report on one account, analysed by account: a single slice.
    QCOMPARE(shown, (QList<ChartPoint>{{u"农行"_s, 20}}));
    QVERIFY(messages->texts().isEmpty());
}

// Both names go through the pie marks and legend, the bar marks and legend, the grid cells and the
// printout, and must come back as typed each time.
void CakeFormTest::namesThatLookLikeMarkupShowAsTyped()
{
    // Customer names are the operator's own text; none of it is markup,
    // a template tag or a format directive.
    const QString tagged = u"<b>A&amp;B</b>"_s;
    // Holds a percent sign, an underscore, both quote kinds and doubled braces.
    const QString odd = u"50%_'q'\"{{RinkName}}"_s;
    money(bank, 80, tagged);
    money(bank, -20, odd);
    form->dimensionChoice->setCurrentText(u"按客户分析"_s);
    form->show();
    QStringList shown = textsOf(form->chart);
    for (const QString& text : {tagged + u" 80"_s, odd + u" -20"_s, tagged + u" 80.0%"_s, odd + u" 20.0%"_s})
        QVERIFY2(shown.contains(text), qPrintable(text + u" not among: "_s + shown.join(u" | "_s)));
    form->chartTypeChoice->setCurrentIndex(1);
    shown = textsOf(form->chart);
    // The label under a bar may be shortened to fit; the legend is not.
    for (const QString& text : {tagged, tagged + u" 80.0%"_s, odd + u" 20.0%"_s, u"-20"_s})
        QVERIFY2(shown.contains(text), qPrintable(text + u" not among: "_s + shown.join(u" | "_s)));
    QCOMPARE(cell(0, 0), tagged);
    QCOMPARE(cell(1, 0), odd);

    QVERIFY(writeSetting(Setting::RinkName, u"冰雪乐园"_s));
    form->ActionPrintExecute();
    QCOMPARE(previews->shownHtml.size(), 1);
    QTextDocument printed;
    // Parsing the previewed HTML and reading it as plain text recovers what a reader would see, so
    // the raw names appear only if they were escaped.
    printed.setHtml(previews->shownHtml[0]);
    const QString text = printed.toPlainText();
    QVERIFY2(text.contains(tagged), qPrintable(text));
    QVERIFY2(text.contains(odd), qPrintable(text));
    QVERIFY(messages->texts().isEmpty());
}

void CakeFormTest::barMarksSitOverTheirBarsAfterARedraw()
{
    money(bank, 50, u"张三"_s);
    form->dimensionChoice->setCurrentText(u"按客户分析"_s);
    form->chartTypeChoice->setCurrentIndex(1);
    form->show();
    QCoreApplication::processEvents();
    // New groups with other sizes, drawn into the same plot area.
    money(bank, -400, u"赵六"_s);
    money(bank, 100, u"王五"_s);
    // Switching the kind away and back redraws with the two new records in the same plot area.
    form->kindChoice->setCurrentText(u"仅统计支出"_s);
    form->kindChoice->setCurrentText(u"综合统计收支"_s);
    QCoreApplication::processEvents();
    form->chart->grab();
    const QList<ChartPoint> points = form->chart->points();
    QCOMPARE(points, (QList<ChartPoint>{{u"赵六"_s, -400}, {u"王五"_s, 100}, {u"张三"_s, 50}}));
    QList<QGraphicsTextItem*> marks;
    for (QGraphicsItem* item : form->chart->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        // Only text items parented to the chart itself count as bar marks; the legend's and the
        // axes' texts are left out.
        if (text && text->isVisible() && text->parentItem() == form->chart->chart())
            marks << text;
    }
    const QRectF plot = form->chart->chart()->plotArea();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QString value = i == 0 ? u"-400"_s : QString::number(points[i].value);
        const auto found = std::find_if(marks.begin(), marks.end(),
                                        [&](QGraphicsTextItem* mark) { return mark->toPlainText() == value; });
        QVERIFY2(found != marks.end(), qPrintable(value));
        const QRectF box = (*found)->mapRectToParent((*found)->boundingRect());
        // Over the middle of its bar, its foot on the bar's top.
        const double barMiddle = plot.left() + plot.width() * (double(i) + 0.5) / double(points.size());
        // The expected top assumes the value axis reaches 1.12 times the largest magnitude. For
        // 张三's 50 the bar rises 50 / 448 of the plot height above its bottom.
        const double barTop = plot.bottom() - plot.height() * std::abs(points[i].value) / (400 * 1.12);
        // Marks may sit up to 2 pixels off the bar's middle and top.
        QVERIFY2(std::abs(box.center().x() - barMiddle) < 2, qPrintable(value));
        QVERIFY2(std::abs(box.bottom() - barTop) < 2, qPrintable(value));
    }
}

void CakeFormTest::pictureIsDrawnOnWhite()
{
    money(bank, 80, u"张三"_s);
    form->show();
    form->ActionToBmpExecute();
    QImage picture;
    QVERIFY(picture.load(QDir(workDir->path()).filePath(u"Cake.bmp"_s), "BMP"));
    QCOMPARE(picture.size(), form->chart->size());
    // Around the chart, from the picture's edge inwards, nothing but white.
    const int w = picture.width();
    const int h = picture.height();
    // Checks the corners and two edge midpoints, at insets of 0 to 5 pixels, for pure white.
    for (int inset = 0; inset < 6; ++inset)
        for (const QPoint& at : {QPoint(inset, inset), QPoint(w - 1 - inset, inset), QPoint(inset, h - 1 - inset),
                                 QPoint(w - 1 - inset, h - 1 - inset), QPoint(w / 2, inset),
                                 QPoint(inset, h / 2)})
            QVERIFY2(picture.pixelColor(at) == QColor(Qt::white),
                     qPrintable(u"%1,%2 is %3"_s.arg(at.x()).arg(at.y()).arg(picture.pixelColor(at).name())));
    // The chart itself is in the picture: its one slice is drawn in colour.
    int coloured = 0;
    // Samples every fourth pixel in each direction. More than 500 strongly saturated samples show
    // the slice was drawn into the picture.
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const QColor colour = picture.pixelColor(x, y);
            coloured += colour.hsvSaturation() > 100 ? 1 : 0;
        }
    QVERIFY2(coloured > 500, qPrintable(QString::number(coloured)));
}

QTEST_MAIN(CakeFormTest)
#include "CakeFormTest.moc"
