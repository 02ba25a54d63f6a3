/*
 * Tests the room dashboard inside the real main window, shown offscreen, against rooms written
 * straight into a fresh database. init copies the program files and opens the database. Each test
 * then adds its rooms, calls startWindow and drives the board through its buttons, combo boxes,
 * mouse events and the window's one-second Timer1Timer. It reads back tile names, texts, pictures
 * and colours. ScriptedMessages records the messages shown and answers questions from a script,
 * FakeClock holds a time that tests advance by hand, and RecordingSoundPlayer lists the sounds
 * played. cleanup releases the window before the messages and the program.
 */
#include "Database.h"
#include "Globals.h"
#include "MainForm.h"
#include "ModalHelper.h"
#include "RoomDashboard.h"
#include "RoomForm.h"
#include "RoomTile.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The dashboard through the real main window, offscreen.
class DashboardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noRoomsShowsTheEmptyPicture();
    void pagingFollowsThePageSize_data();
    void pagingFollowsThePageSize();
    void filterOnALaterPageShowsAnEmptyPage();
    void filterWithNoMatchKeepsThePage();
    void countersIgnoreTheFilter();
    void bookedTileAndMissingPicture();
    void roomNameShowsAsTyped();
    void sortByStateThenIndex();
    void resizeSwitchesLayout_data();
    void resizeSwitchesLayout();
    void timerTurnsAVisibleRoomOvertime();
    void highlightFollowsThePointer();
    void checkoutJustBeforeTheEndWhileTheTimerTicks();
    void readOnlyDatabaseIsReportedOnce();
    void tileTurnsAmberNearTheEndUntilAnotherRoomIsShown();

private:
    void startWindow();
    QStringList visibleNames();
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<TFormMain> form;
    // Taken from form by startWindow and valid only while form lives.
    RoomDashboard* board = nullptr;
};

void DashboardTest::init()
{
    program = std::make_unique<TestProgram>();
    // Puts the program's files under appDir, where the tests find the pictures and the Remind.wav
    // chime.
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
}

void DashboardTest::cleanup()
{
    // Released in reverse order of creation, the window first.
    form.reset();
    messages.reset();
    program.reset();
}

void DashboardTest::startWindow()
{
    form = std::make_unique<TFormMain>(program->appDir());
    form->show();
    // FirstShow is called after show, and the test stops here unless it left the window Ready.
    form->FirstShow();
    QVERIFY(form->Ready);
    board = form->dashboard();
}

QStringList DashboardTest::visibleNames()
{
    QStringList names;
    // Walks every tile in its fixed order and skips hidden ones, so the list gives the page's
    // rooms in display order.
    for (int i = 0; i < RoomDashboard::TileCount; ++i) {
        if (!board->tile(i)->isHidden())
            names << board->tile(i)->name();
    }
    return names;
}

void DashboardTest::noRoomsShowsTheEmptyPicture()
{
    startWindow();
    QVERIFY(visibleNames().isEmpty());
    QVERIFY(!board->emptyPicture()->isHidden());
    QVERIFY(!board->priorButton()->isEnabled());
    QVERIFY(!board->nextButton()->isEnabled());
    const QStringList expected{u"空闲：0"_s, u"预订：0"_s, u"占用：0"_s, u"超时：0"_s, u"合计：0"_s};
    // Five counters: the four states in the order idle, booked, occupied, overtime, then the
    // total.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(board->counter(i)->text(), expected[i]);
    QVERIFY(messages->shown.isEmpty());
}

void DashboardTest::pagingFollowsThePageSize_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<bool>("nextOnFirst");
    // A small page holds 18 tiles and a large one 36; one room more than either size opens a
    // second page holding that room alone.
    QTest::newRow("19 small") << false << 19 << 18 << true;
    QTest::newRow("18 small") << false << 18 << 18 << false;
    QTest::newRow("36 large") << true << 36 << 36 << false;
    QTest::newRow("37 large") << true << 37 << 36 << true;
}

void DashboardTest::pagingFollowsThePageSize()
{
    QFETCH(bool, large);
    QFETCH(int, rooms);
    QFETCH(int, firstPage);
    QFETCH(bool, nextOnFirst);
    for (int i = 1; i <= rooms; ++i)
        addRoom(u"R%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"空闲"_s);
    startWindow();
    // ArrangeTiles switches the layout directly, with no resize.
    board->ArrangeTiles(large);
    QCOMPARE(visibleNames().size(), firstPage);
    QVERIFY(!board->priorButton()->isEnabled());
    QCOMPARE(board->nextButton()->isEnabled(), nextOnFirst);
    if (!nextOnFirst)
        return;
    QTest::mouseClick(board->nextButton(), Qt::LeftButton);
    QCOMPARE(board->roomPage(), 1);
    // The second page holds only the last room, R19 or R37.
    QCOMPARE(visibleNames(), QStringList{u"R%1"_s.arg(rooms)});
    QVERIFY(board->priorButton()->isEnabled());
    QVERIFY(!board->nextButton()->isEnabled());
    QTest::mouseClick(board->priorButton(), Qt::LeftButton);
    QCOMPARE(board->roomPage(), 0);
    QCOMPARE(visibleNames().size(), firstPage);
}

void DashboardTest::filterOnALaterPageShowsAnEmptyPage()
{
    for (int i = 1; i <= 19; ++i)
        addRoom(u"R%1"_s.arg(i), i <= 3 ? u"占用"_s : u"空闲"_s);
    startWindow();
    QTest::mouseClick(board->nextButton(), Qt::LeftButton);
    // Filtering to occupied rooms keeps page 1, where none of the three matches falls.
    board->filterCombo()->setCurrentText(u"占用房间"_s);
    // Rows are skipped past the end: an empty page, but rooms do match.
    QCOMPARE(board->roomPage(), 1);
    QVERIFY(visibleNames().isEmpty());
    // The empty picture stays hidden because rooms do match, only not on this page.
    QVERIFY(board->emptyPicture()->isHidden());
    QVERIFY(board->priorButton()->isEnabled());
    QVERIFY(!board->nextButton()->isEnabled());
    QTest::mouseClick(board->priorButton(), Qt::LeftButton);
    QCOMPARE(visibleNames(), (QStringList{u"R1"_s, u"R2"_s, u"R3"_s}));
}

void DashboardTest::filterWithNoMatchKeepsThePage()
{
    // 40 rooms make three small pages of 18, 18 and 4.
    for (int i = 1; i <= 40; ++i)
        addRoom(u"R%1"_s.arg(i), u"空闲"_s);
    startWindow();
    QTest::mouseClick(board->nextButton(), Qt::LeftButton);
    QTest::mouseClick(board->nextButton(), Qt::LeftButton);
    QCOMPARE(board->roomPage(), 2);
    QCOMPARE(visibleNames(), (QStringList{u"R37"_s, u"R38"_s, u"R39"_s, u"R40"_s}));
    // With no overtime room both paging buttons go dark and the empty picture shows.
    board->filterCombo()->setCurrentText(u"超时房间"_s);
    QVERIFY(!board->priorButton()->isEnabled());
    QVERIFY(!board->nextButton()->isEnabled());
    QVERIFY(!board->emptyPicture()->isHidden());
    board->filterCombo()->setCurrentText(u"所有房间"_s);
    // Back on all rooms, the kept page 2 returns with its four rooms.
    QCOMPARE(board->roomPage(), 2);
    QCOMPARE(visibleNames().size(), 4);
    QVERIFY(board->emptyPicture()->isHidden());
}

void DashboardTest::countersIgnoreTheFilter()
{
    // Two idle, one booked, three occupied and one overtime room, seven in all.
    const QStringList states{u"空闲"_s, u"空闲"_s, u"预订"_s, u"占用"_s, u"占用"_s, u"占用"_s, u"超时"_s};
    for (int i = 0; i < states.size(); ++i)
        addRoom(u"R%1"_s.arg(i), states[i]);
    startWindow();
    // The filter shows only R2, yet the counters still count all seven rooms.
    board->filterCombo()->setCurrentText(u"预订房间"_s);
    QCOMPARE(visibleNames(), QStringList{u"R2"_s});
    const QStringList expected{u"空闲：2"_s, u"预订：1"_s, u"占用：3"_s, u"超时：1"_s, u"合计：7"_s};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(board->counter(i)->text(), expected[i]);
}

void DashboardTest::bookedTileAndMissingPicture()
{
    addRoom(u"VIP包间1"_s, u"预订"_s);
    // Removes this booked tile's picture file before the window can load it.
    QVERIFY(QFile::remove(program->appDir() + u"Res/Blue64.jpg"_s));
    startWindow();
    RoomTile* tile = board->tile(0);
    QCOMPARE(tile->name(), u"VIP包间1"_s);
    QCOMPARE(tile->caption(), u"状态："_s);
    QCOMPARE(tile->timeText(), u"空闲"_s);
    QCOMPARE(tile->picture(), TilePicture::Booked);
    // Without its file the tile still shows its state, as a square of the state's colour.
    const QImage shown = tile->pixmap().toImage();
    QVERIFY(!shown.isNull());
    // The pixel at (30, 30) lies inside the fallback square and must have the booked colour.
    QCOMPARE(shown.pixelColor(30, 30), QColor(40, 110, 210));
}

// A label takes a text that looks like markup for markup: a room "1<b>号</b>"
// showed a bold "号", and its tip the same.
void DashboardTest::roomNameShowsAsTyped()
{
    // The name mixes a tag, an ampersand and an entity, so reading it as markup would change how
    // it looks.
    const QString name = u"1<b>号</b> & a&lt;b"_s;
    addRoom(name, u"空闲"_s);
    startWindow();
    RoomTile* tile = board->tile(0);
    QCOMPARE(tile->name(), name);
    QLabel* nameLabel = nullptr;
    // The name label is found among the tile's labels by its text.
    for (QLabel* label : tile->findChildren<QLabel*>()) {
        if (label->text() == name)
            nameLabel = label;
    }
    QVERIFY(nameLabel);
    // Plain text format shows the name exactly as typed.
    QCOMPARE(nameLabel->textFormat(), Qt::PlainText);
    // The tip is shown as markup whenever it looks like some; it must then read as the name.
    const QString tip = nameLabel->toolTip();
    QVERIFY(Qt::mightBeRichText(tip));
    QTextDocument shownTip;
    // Rendering the tip as HTML must give back the exact name, so the tip's markup characters must
    // be escaped.
    shownTip.setHtml(tip);
    QCOMPARE(shownTip.toPlainText(), name);
}

void DashboardTest::sortByStateThenIndex()
{
    // Keys follow insertion order c, a, b, d, which the default order must reproduce.
    addRoom(u"c"_s, u"空闲"_s);
    addRoom(u"a"_s, u"预订"_s);
    addRoom(u"b"_s, u"空闲"_s);
    addRoom(u"d"_s, u"超时"_s);
    startWindow();
    QCOMPARE(visibleNames(), (QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s}));
    board->sortCombo()->setCurrentText(u"按名称排"_s);
    QCOMPARE(visibleNames(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    board->sortCombo()->setCurrentText(u"按状态排"_s);
    // Ordered by the state texts as stored, then by key within a state.
    QStringList byState = visibleNames();
    // Only the two idle rooms are pinned: c, added first, must come right before b. The order of
    // the states among themselves is not checked.
    QCOMPARE(byState.indexOf(u"c"_s) + 1, byState.indexOf(u"b"_s));
}

void DashboardTest::resizeSwitchesLayout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QSize>("after");
    // Outer sizes, frame included.
    QTest::newRow("600 high is small") << QSize(840, 600) << false << QSize(840, 600);
    QTest::newRow("601 high is large") << QSize(840, 601) << true << QSize(1028, 745);
    QTest::newRow("wide and tall") << QSize(1200, 900) << true << QSize(1028, 745);
}

void DashboardTest::resizeSwitchesLayout()
{
    QFETCH(QSize, size);
    QFETCH(bool, large);
    QFETCH(QSize, after);
    for (int i = 1; i <= 40; ++i)
        addRoom(u"R%1"_s.arg(i), u"空闲"_s);
    startWindow();
    // The frame's extra size is taken off so that the requested size is the outer one.
    const QSize frame = form->frameGeometry().size() - form->size();
    form->resize(size - frame);
    // The window system may apply the size later, so the check retries until it matches.
    QTRY_COMPARE(form->frameGeometry().size(), after);
    QCOMPARE(globals().LargeLayout, large);
    // With 40 rooms the first page is full in either layout.
    QCOMPARE(visibleNames().size(), large ? 36 : 18);
    // Tile 5 sits in column 1 of row 1 (large) or column 2 of row 1 (small).
    QCOMPARE(board->tile(5)->pos(), large ? QPoint(232, 88) : QPoint(464, 96));
    QCOMPARE(board->nextButton()->pos(), large ? QPoint(792, 672) : QPoint(592, 494));
}

void DashboardTest::timerTurnsAVisibleRoomOvertime()
{
    // Whole seconds, as the database stores them.
    const QDateTime now(QDate::currentDate(), QTime(QTime::currentTime().hour(), 30, 0));
    // From here the program's time is now until the test advances it.
    FakeClock clock(now);
    RecordingSoundPlayer sound;
    // A01's end passed five seconds ago; A02 has 3725 seconds, that is 1:02:05, left.
    const int overdue = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(-5));
    addRoom(u"A02"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-1800), now.addSecs(3725));
    startWindow();
    QCOMPARE(board->tile(0)->timeText(), u"占用"_s); // until the first tick
    // The tick is called by hand, so the test does not wait on the window's own timer.
    form->Timer1Timer();
    QCOMPARE(board->tile(0)->timeText(), u"+ 00:00:05"_s);
    QCOMPARE(board->tile(0)->picture(), TilePicture::Ring);
    QCOMPARE(board->tile(1)->timeText(), u"01:02:05"_s);
    QCOMPARE(board->tile(1)->caption(), u"剩余："_s);
    // The tick writes the overtime state to the database, not only to the tile.
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {overdue}).toString(), u"超时"_s);
    QCOMPARE(sound.played.size(), 1);
    // The counters wait for the next refresh.
    QCOMPARE(board->counter(3)->text(), u"超时：0"_s);
    board->RefreshRooms();
    QCOMPARE(board->counter(3)->text(), u"超时：1"_s);
}

void DashboardTest::highlightFollowsThePointer()
{
    addRoom(u"A01"_s, u"空闲"_s);
    addRoom(u"A02"_s, u"空闲"_s);
    startWindow();
    // Point (150, 10) in tile 1's own coordinates, sent straight to that tile.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 10), board->tile(1)->mapToGlobal(QPointF(150, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board->tile(1), &move);
    QVERIFY(board->tile(1)->isHighlighted());
    QVERIFY(!board->tile(0)->isHighlighted());
    // HighlightTile moves the single highlight from tile 1 to tile 0.
    board->HighlightTile(0);
    QVERIFY(board->tile(0)->isHighlighted());
    QVERIFY(!board->tile(1)->isHighlighted());
    // Moving over the empty part of the panel clears every highlight.
    QMouseEvent away(QEvent::MouseMove, QPointF(5, 5), board->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(board, &away);
    QVERIFY(!board->tile(0)->isHighlighted());
}

namespace {

// The ticket preview waits for the operator; meanwhile the one-second timer goes on.
class TickingPreview final : public PreviewService {
public:
    // Installs itself as the preview service for its lifetime; the destructor removes it again.
    TickingPreview(TFormMain* mainForm, FakeClock* fakeClock) : form(mainForm), clock(fakeClock)
    {
        installPreviewService(this);
    }
    ~TickingPreview() override { installPreviewService(nullptr); }
    // Records the call and tile 0's text, then advances the clock one second and ticks twenty
    // times. The room's old end, ten seconds away, therefore passes while the preview is open.
    void preview(const QString&, const PaperSize&, const QString&) override
    {
        ++shown;
        // Read before any tick, so it shows what the tile held when the preview opened.
        tileTextAtPreview = form->dashboard()->tile(0)->timeText();
        for (int tick = 0; tick < 20; ++tick) {
            clock->advance(1);
            form->Timer1Timer();
        }
    }
    int shown = 0;
    QString tileTextAtPreview;

private:
    TFormMain* form;
    FakeClock* clock;
};

} // namespace

// Checking a room out ten seconds before its planned end while the ticket
// preview is open: the old end passes during the preview, and the tile still
// held the task. The room must stay checked out, with one bill.
void DashboardTest::checkoutJustBeforeTheEndWhileTheTimerTicks()
{
    const QDateTime now(QDate::currentDate(), QTime(QTime::currentTime().hour(), 30, 0));
    FakeClock clock(now);
    RecordingSoundPlayer sound;
    // The task ends ten seconds after now.
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(10));
    startWindow();
    form->Timer1Timer();
    // The first tick shows ten seconds left and plays the warning chime.
    QCOMPARE(board->tile(0)->timeText(), u"00:00:10"_s);
    TickingPreview preview(form.get(), &clock);

    // The checkout confirmation is answered yes.
    messages->answer({true});
    // Once the room window is modal, its bill action runs inside it; OpenRoomTile opens that
    // window.
    whenModal<TFormRoom>([](TFormRoom* roomWindow) { roomWindow->ActionBillExecute(); });
    board->OpenRoomTile(0);
    QCOMPARE(preview.shown, 1);
    QCOMPARE(preview.tileTextAtPreview, u"空闲"_s); // refreshed before the preview opened

    // Five more seconds after the checkout must neither turn the idle room overtime nor bill it
    // again.
    for (int tick = 0; tick < 5; ++tick) {
        clock.advance(1);
        form->Timer1Timer();
    }
    // Checked out once: the room is idle, with one bill and one money row.
    QCOMPARE(scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {room}).toString(), u"空闲"_s);
    QCOMPARE(countRows(u"Select * From Bill Where BillIndex > 1"_s), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
    QCOMPARE(board->tile(0)->timeText(), u"空闲"_s);
    // No ring: only the warning chime of the first tick, when ten seconds were left.
    QCOMPARE(sound.played, QStringList{program->appDir() + u"Remind.wav"_s});
    // The checkout confirmation is the only message shown.
    QCOMPARE(messages->texts(), QStringList{u"您确定要埋单结帐吗？"_s});
}

// A database file that cannot be written: the operator is told once which
// file it is, not "数据库打开失败" at every tick and after every refresh.
void DashboardTest::readOnlyDatabaseIsReportedOnce()
{
    if (onPostgres())
        QSKIP("a read-only database file is a SQLite matter; a server refuses writes through its rights");
    const QDateTime now(QDate::currentDate(), QTime(QTime::currentTime().hour(), 30, 0));
    FakeClock clock(now);
    RecordingSoundPlayer sound;
    addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(-5));
    // A02 is two seconds from its end, so it too falls due during the ticks.
    addRoom(u"A02"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(2));
    startWindow();
    // The program's connection is closed and the default connection reopened read-only on the same
    // file, so reads succeed and writes fail.
    Database::close();
    {
        // The local handle goes out of scope at the brace, but the connection stays registered and
        // open.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s);
        db.setDatabaseName(program->databaseFile());
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QVERIFY(db.open());
    }
    // Three rounds of four ticks and a refresh try many writes, yet the check expects one message.
    for (int round = 0; round < 3; ++round) {
        for (int tick = 0; tick < 4; ++tick) {
            clock.advance(1);
            form->Timer1Timer();
        }
        board->RefreshRooms();
    }
    QCOMPARE(messages->texts(), QStringList{u"数据库文件无法写入："_s + program->databaseFile()});
    // No write got through, so both rooms are still occupied.
    QCOMPARE(scalar(u"Select Count(*) From Room Where RoomState = '占用'"_s).toInt(), 2);
}

// The warning colour is the time text's, on the tile's own widget; paging
// that puts another room on the tile takes it away at once.
void DashboardTest::tileTurnsAmberNearTheEndUntilAnotherRoomIsShown()
{
    const QDateTime now(QDate::currentDate(), QTime(QTime::currentTime().hour(), 30, 0));
    FakeClock clock(now);
    RecordingSoundPlayer sound;
    // A01 has four minutes left, inside the warning period; the 17 B rooms fill the rest of page
    // 1.
    addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(240));
    for (int i = 2; i <= 18; ++i)
        addRoom(u"B%1"_s.arg(i, 2, 10, QChar(u'0')), u"空闲"_s);
    addRoom(u"C01"_s, u"空闲"_s); // the 19th room: alone on page 2
    startWindow();
    // The first label's text colour before any tick is kept as the plain colour.
    const QColor plain = board->tile(0)->findChildren<QLabel*>().first()->palette().color(QPalette::WindowText);
    form->Timer1Timer();
    QVERIFY(board->tile(0)->isWarning());
    QCOMPARE(board->tile(0)->timeText(), u"00:04:00"_s);
    QLabel* time = nullptr;
    // The time label is found by its text and kept so it can be checked after paging.
    for (QLabel* label : board->tile(0)->findChildren<QLabel*>()) {
        if (label->text() == u"00:04:00"_s)
            time = label;
    }
    QVERIFY(time);
    QCOMPARE(time->palette().color(QPalette::WindowText), QColor(230, 135, 0));
    QCOMPARE(sound.played, QStringList{program->appDir() + u"Remind.wav"_s});

    // Paging puts C01 on tile 0, and the same label loses the amber colour at once, without a
    // tick.
    board->nextButton()->click();
    QCOMPARE(board->tile(0)->name(), u"C01"_s);
    QVERIFY(!board->tile(0)->isWarning());
    QCOMPARE(time->palette().color(QPalette::WindowText), plain);
    // Back on page 1 the room is amber again at the next tick, without a second chime.
    board->priorButton()->click();
    // One tick later A01 is amber again, and the sound list must still hold only the first chime.
    clock.advance(1);
    form->Timer1Timer();
    QVERIFY(board->tile(0)->isWarning());
    QCOMPARE(sound.played.size(), 1);
}

// QTEST_MAIN builds a full QApplication, which the widgets need.
QTEST_MAIN(DashboardTest)
#include "DashboardTest.moc"
