#include "Amounts.h"
#include "BillCakeForm.h"
#include "Database.h"
#include "RecordingOpener.h"
#include "RoomCakeForm.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The chart windows offscreen: what they draw, redrawing from the database,
// and saving the picture without ever starting another program.
class ChartFormsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roomChartAsPieAndBars();
    void billChartUsesTheFilterAndChoice();
    void failingQueryLeavesTheChartEmpty();
    void savesBesideTheProcessAndOpensIt();
    void asksWhereWhenTheFolderCannotBeWritten();
    void cancelledSaveOpensNothing();
    void namesShowAsTyped_data();
    void namesShowAsTyped();
    void barMarksShowWholeAmounts();
    void twentyBarsShowEveryNameAndValue();
    void smallSlicesMarksDoNotOverlap();
    void shortenedNameTipShowsTheNameAsTyped();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ScriptedFileDialogs> dialogs;
    std::unique_ptr<RecordingOpener> opener;
    std::unique_ptr<QTemporaryDir> workDir;
    QString previousDir;
};

void ChartFormsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    dialogs = std::make_unique<ScriptedFileDialogs>();
    opener = std::make_unique<RecordingOpener>();
    workDir = std::make_unique<QTemporaryDir>();
    previousDir = QDir::currentPath();
    QDir::setCurrent(workDir->path());
}

void ChartFormsTest::cleanup()
{
    QDir::setCurrent(previousDir);
    workDir.reset();
    opener.reset();
    dialogs.reset();
    messages.reset();
    program.reset();
}

namespace {

QStringList legendOf(const ChartWindow& form)
{
    QStringList texts;
    for (QLegendMarker* marker : form.chartView->chart()->legend()->markers())
        texts << marker->label();
    return texts;
}

// The texts the chart draws now: marks, axis labels, legend.
QStringList textsOf(ChartWindow& form)
{
    // The chart and its legend are laid out by posted events.
    QCoreApplication::processEvents();
    form.chartView->grab();
    QStringList shown;
    for (QGraphicsItem* item : form.chartView->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible())
            shown << text->toPlainText();
    }
    return shown;
}

// The text items the chart shows now, once its layout has settled.
QList<QGraphicsTextItem*> shownItems(ChartWindow& form)
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        form.chartView->grab();
    }
    QList<QGraphicsTextItem*> shown;
    for (QGraphicsItem* item : form.chartView->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible())
            shown << text;
    }
    return shown;
}

// The shown item that says `full`: in full, or shortened with `full` as its
// tooltip.
QGraphicsTextItem* itemSaying(const QList<QGraphicsTextItem*>& shown, const QString& full)
{
    for (QGraphicsTextItem* item : shown)
        if (item->toPlainText() == full || item->toolTip() == Qt::convertFromPlainText(full, Qt::WhiteSpaceNoWrap))
            return item;
    return nullptr;
}

// Names as a rink gives them to its rooms and areas.
const QStringList roomNames{
    u"一号冰场A区"_s,   u"一号冰场B区"_s,   u"VIP包厢01"_s,      u"VIP包厢02"_s,     u"儿童乐园滑道"_s,
    u"速滑训练道3号"_s, u"花样滑冰练习区"_s, u"情侣包厢08"_s,     u"豪华KTV包厢12"_s, u"冰球场（东）"_s,
    u"冰球场（西）"_s,  u"教学区1"_s,        u"教学区2"_s,        u"旱冰场北侧"_s,    u"旱冰场南侧"_s,
    u"亲子包厢Family"_s, u"二楼观景台"_s,    u"休息区吧台"_s,     u"会员专享区"_s,    u"Room 20"_s};

void addBill(const QString& room, double rent, const QString& begin)
{
    QString error;
    if (insertRow(Database::connection(), u"Bill"_s,
                  {{u"BillBeginTime"_s, begin},
                   {u"BillRoomName"_s, room},
                   {u"BillRoomCost"_s, rent},
                   {u"BillTotalCost"_s, rent + 1}},
                  &error) < 0)
        qFatal("addBill: %s", qPrintable(error));
}

} // namespace

void ChartFormsTest::roomChartAsPieAndBars()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"A02"_s, u"占用"_s);
    addRoom(u"A03"_s, u"空闲"_s);
    TFormRoomCake form;
    form.show();
    QCOMPARE(form.windowTitle(), u"FormRoomCake"_s);
    QCOMPARE(form.chartView->chart()->title(), u"图形数据分析"_s);
    auto* pie = qobject_cast<QPieSeries*>(form.chartView->chart()->series().value(0));
    QVERIFY(pie);
    QCOMPARE(pie->count(), 2);
    QCOMPARE(pie->slices()[0]->label(), u"空闲 2"_s);
    QVERIFY(textsOf(form).contains(u"空闲 2"_s));
    QCOMPARE(legendOf(form), (QStringList{u"空闲 66.7%"_s, u"占用 33.3%"_s}));

    // Switching to bars reads the database again: the room added meanwhile shows.
    addRoom(u"A04"_s, u"超时"_s);
    form.displayChoice->setCurrentIndex(1);
    QCOMPARE(form.chartView->chart()->series().size(), 1);
    auto* bars = qobject_cast<QStackedBarSeries*>(form.chartView->chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 3);
    QCOMPARE(bars->barSets()[0]->at(0), 2.0);
    QCOMPARE(legendOf(form), (QStringList{u"空闲 50.0%"_s, u"占用 25.0%"_s, u"超时 25.0%"_s}));
    // Each bar carries its mark, the count over it.
    const QStringList shown = textsOf(form);
    QCOMPARE(shown.count(u"2"_s), 1);
    QCOMPARE(shown.count(u"1"_s), 2);
    QVERIFY(messages->texts().isEmpty());
}

void ChartFormsTest::billChartUsesTheFilterAndChoice()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"A02"_s, u"空闲"_s);
    addBill(u"A01"_s, 30, u"2026-12-01 10:00:00"_s);
    addBill(u"A02"_s, 50, u"2026-11-30 10:00:00"_s);
    TFormBillCake form;
    form.BillFilter = SqlText(u" And (BillBeginTime >= ?)"_s, {u"2026-12-01 00:00:00"_s});
    form.show();
    QCOMPARE(form.windowTitle(), u"FormBillCake"_s);
    QCOMPARE(form.points(), (QList<ChartPoint>{{u"A01"_s, 30}}));
    form.contentChoice->setCurrentText(u"经营收入"_s);
    QCOMPARE(form.points(), (QList<ChartPoint>{{u"A01"_s, 31}}));
    form.BillFilter = SqlText();
    form.displayChoice->setCurrentIndex(1);
    QCOMPARE(form.points(), (QList<ChartPoint>{{u"A02"_s, 51}, {u"A01"_s, 31}}));
}

void ChartFormsTest::failingQueryLeavesTheChartEmpty()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addBill(u"A01"_s, 30, u"2026-12-01 10:00:00"_s);
    TFormBillCake form;
    form.BillFilter = SqlText(u" And (NoSuchColumn = ?)"_s, {1});
    form.contentChoice->setCurrentText(u"物品消费"_s);
    messages->clear();
    form.show();
    QCOMPARE(messages->texts(), QStringList{u"单据获取失败"_s});
    QVERIFY(form.points().isEmpty());
    auto* pie = qobject_cast<QPieSeries*>(form.chartView->chart()->series().value(0));
    QVERIFY(pie);
    QCOMPARE(pie->count(), 0);
}

void ChartFormsTest::savesBesideTheProcessAndOpensIt()
{
    addRoom(u"A01"_s, u"空闲"_s);
    TFormRoomCake form;
    form.show();
    QTest::mouseClick(form.saveButton, Qt::LeftButton);
    const QString saved = QDir(workDir->path()).filePath(u"RoomCake.bmp"_s);
    QCOMPARE(opener->opened, QStringList{saved});
    QImage picture;
    QVERIFY(picture.load(saved, "BMP"));
    QCOMPARE(picture.size(), form.chartView->size());
    QVERIFY(dialogs->started.isEmpty());
}

void ChartFormsTest::asksWhereWhenTheFolderCannotBeWritten()
{
    // A folder of that name stands where the picture would go, so the file
    // cannot be written there (this holds also for a test run as root).
    QVERIFY(QDir(workDir->path()).mkdir(u"BillCake.bmp"_s));
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(u"收入.bmp"_s);
    dialogs->answers << chosen;
    TFormBillCake form;
    form.show();
    form.ActionToBmpExecute();
    QCOMPARE(dialogs->started.size(), 1);
    QVERIFY(dialogs->started[0].endsWith(u"/BillCake.bmp"_s));
    QCOMPARE(opener->opened, QStringList{chosen});
    QImage picture;
    QVERIFY(picture.load(chosen, "BMP"));
}

void ChartFormsTest::cancelledSaveOpensNothing()
{
    QVERIFY(QDir(workDir->path()).mkdir(u"RoomCake.bmp"_s));
    TFormRoomCake form;
    form.show();
    form.ActionToBmpExecute(); // the scripted dialog answers with a cancel
    QCOMPARE(dialogs->started.size(), 1);
    QVERIFY(opener->opened.isEmpty());
    QVERIFY(messages->texts().isEmpty());
}

void ChartFormsTest::namesShowAsTyped_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("expected");
    const QString name = u"<b>A&amp;B</b>"_s;
    QTest::newRow("pie") << 0 << QStringList{name + u" 30"_s, name + u" 100.0%"_s};
    QTest::newRow("bars") << 1 << QStringList{name, name + u" 100.0%"_s};
}

// Room and item names are typed by the operator; one that looks like markup
// must be drawn as those very characters in the marks, the axis and the
// legend, not rendered as bold text or an entity.
void ChartFormsTest::namesShowAsTyped()
{
    QFETCH(int, display);
    QFETCH(QStringList, expected);
    addRoom(u"<b>A&amp;B</b>"_s, u"空闲"_s);
    addBill(u"<b>A&amp;B</b>"_s, 30, u"2026-12-01 10:00:00"_s);
    TFormBillCake form;
    form.displayChoice->setCurrentIndex(display);
    form.show();
    const QStringList shown = textsOf(form);
    for (const QString& text : expected)
        QVERIFY2(shown.contains(text), qPrintable(text + u" not among: "_s + shown.join(u" | "_s)));
}

// A bar's mark is the amount itself: a large yearly total with cents is not
// cut to six digits or written with an exponent.
void ChartFormsTest::barMarksShowWholeAmounts()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"A02"_s, u"空闲"_s);
    addBill(u"A01"_s, 1234567.5, u"2026-12-01 10:00:00"_s);
    addBill(u"A02"_s, 12345.67, u"2026-12-01 10:00:00"_s);
    TFormBillCake form;
    form.displayChoice->setCurrentIndex(1);
    form.show();
    const QStringList shown = textsOf(form);
    QVERIFY2(shown.contains(u"1234567.5"_s), qPrintable(shown.join(u" | "_s)));
    QVERIFY2(shown.contains(u"12345.67"_s), qPrintable(shown.join(u" | "_s)));
}

// Twenty bars at the window's own size: every bar says its name and its
// value, none cut to "…", and no two of these texts cover each other.
void ChartFormsTest::twentyBarsShowEveryNameAndValue()
{
    QList<ChartPoint> expected;
    for (qsizetype i = 0; i < roomNames.size(); ++i) {
        const double rent = double(9876543 - i * 432150) / 100; // whole fen, as the database sums them
        addRoom(roomNames[i], u"空闲"_s);
        addBill(roomNames[i], rent, u"2026-12-01 10:00:00"_s);
        expected.append({roomNames[i], rent});
    }
    TFormBillCake form;
    form.displayChoice->setCurrentIndex(1);
    form.show();
    QCOMPARE(form.points(), expected);
    const QList<QGraphicsTextItem*> shown = shownItems(form);
    const QRectF chartBox = form.chartView->chart()->sceneBoundingRect();
    QList<QRectF> names;
    QList<QRectF> values;
    for (const ChartPoint& point : std::as_const(expected)) {
        QGraphicsTextItem* name = itemSaying(shown, point.label);
        QVERIFY2(name, qPrintable(point.label));
        QGraphicsTextItem* value = itemSaying(shown, AmountToText(point.value));
        QVERIFY2(value, qPrintable(AmountToText(point.value)));
        names << name->sceneBoundingRect();
        values << value->sceneBoundingRect();
        QVERIFY2(chartBox.contains(names.last()), qPrintable(point.label));
        QVERIFY2(chartBox.contains(values.last()), qPrintable(point.label));
    }
    for (QGraphicsTextItem* item : shown)
        QVERIFY2(!item->toPlainText().contains(u'…'), qPrintable(item->toPlainText()));
    for (qsizetype i = 0; i < expected.size(); ++i)
        for (qsizetype j = 0; j < i; ++j) {
            QVERIFY2(!names[i].intersects(names[j]), qPrintable(expected[i].label + u" / "_s + expected[j].label));
            QVERIFY2(!values[i].intersects(values[j]), qPrintable(expected[i].label + u" / "_s + expected[j].label));
        }
    // Left to right in the order of the points.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QVERIFY(names[i].center().x() > names[i - 1].center().x());
        QVERIFY(std::abs(values[i].center().x() - names[i].center().x()) < 2);
    }
}

// One large slice and many small ones at the window's own size: every slice
// has its mark, and no two marks cover each other.
void ChartFormsTest::smallSlicesMarksDoNotOverlap()
{
    QList<ChartPoint> expected;
    for (qsizetype i = 0; i < roomNames.size(); ++i) {
        const double rent = i == 0 ? 50000 : 400 - double(i) * 10;
        addRoom(roomNames[i], u"空闲"_s);
        addBill(roomNames[i], rent, u"2026-12-01 10:00:00"_s);
        expected.append({roomNames[i], rent});
    }
    TFormBillCake form;
    form.show();
    QCOMPARE(form.points(), expected);
    const QList<QGraphicsTextItem*> shown = shownItems(form);
    const QRectF chartBox = form.chartView->chart()->sceneBoundingRect();
    QList<QRectF> marks;
    for (const ChartPoint& point : std::as_const(expected)) {
        QGraphicsTextItem* mark = itemSaying(shown, MarkText(point));
        QVERIFY2(mark, qPrintable(MarkText(point)));
        marks << mark->sceneBoundingRect();
        QVERIFY2(chartBox.contains(marks.last()), qPrintable(point.label));
    }
    for (qsizetype i = 0; i < marks.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY2(!marks[i].intersects(marks[j]),
                     qPrintable(MarkText(expected[i]) + u" / "_s + MarkText(expected[j])));
}

// A bar name too long for its place is shortened, the whole name in its
// tooltip; the tooltip once carried the name itself, which a tooltip renders
// as markup: "<b><font color=red size=6>…" showed large and red, tags gone.
void ChartFormsTest::shortenedNameTipShowsTheNameAsTyped()
{
    const QString name = u"<b><font color=red size=6>一号冰场超长名称的VIP包厢与旱冰场北侧观景台</font></b>"_s;
    for (qsizetype i = 0; i < roomNames.size(); ++i) {
        const QString room = i == 0 ? name : roomNames[i];
        addRoom(room, u"空闲"_s);
        addBill(room, 100 + double(i), u"2026-12-01 10:00:00"_s);
    }
    TFormBillCake form;
    form.displayChoice->setCurrentIndex(1);
    form.show();
    const QList<QGraphicsTextItem*> shown = shownItems(form);
    QGraphicsTextItem* mark = nullptr;
    for (QGraphicsTextItem* item : shown)
        if (!item->toolTip().isEmpty())
            mark = item;
    QVERIFY2(mark, "the long name is not shortened");
    QVERIFY(mark->toPlainText().endsWith(u'…'));
    // The tip as the tooltip shows it: markup when it looks like markup.
    const QString tip = mark->toolTip();
    QTextDocument rendered;
    if (Qt::mightBeRichText(tip))
        rendered.setHtml(tip);
    else
        rendered.setPlainText(tip);
    QCOMPARE(rendered.toPlainText(), name);
}

QTEST_MAIN(ChartFormsTest)
#include "ChartFormsTest.moc"
