#include "DashboardRooms.h"
#include "RoomTimer.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The warning before a room's time runs out: the amber time text and the
// chime, once per room and planned end, through the recording sound player.
class TimeWarningTest : public QObject {
    Q_OBJECT
private slots:
    void init() { memory = {}; }
    void chimesOnceWhenTheWarningTimeIsReached();
    void warningWindow_data();
    void warningWindow();
    void perUseRoomsAndAWarningOfZeroStaySilent();
    void laterPlannedEndChimesAgain();
    void pagingBackDoesNotChimeAgain();
    void anotherRoomOnTheTileLosesTheColour();
    void ringAndChimeInOneTickBothSound();

private:
    static TileData timedTile(int roomIndex, const QDateTime& begin, const QDateTime& end);
    QStringList remindsIn(const QStringList& played) const;
    TimerMemory memory;
    QString remindFile;
};

TileData TimeWarningTest::timedTile(int roomIndex, const QDateTime& begin, const QDateTime& end)
{
    TileData tile;
    tile.visible = true;
    tile.roomIndex = roomIndex;
    tile.type = u"计时收费"_s;
    tile.state = u"占用"_s;
    tile.begin = begin;
    tile.end = end;
    return tile;
}

QStringList TimeWarningTest::remindsIn(const QStringList& played) const
{
    QStringList reminds;
    for (const QString& file : played) {
        if (file == remindFile)
            reminds << file;
    }
    return reminds;
}

// From six minutes before the end, tick by tick: nothing until exactly five
// minutes are left, then amber and one chime, and amber without a chime after.
void TimeWarningTest::chimesOnceWhenTheWarningTimeIsReached()
{
    const QDateTime end(QDate(2026, 12, 11), QTime(15, 0, 0));
    FakeClock clock(end.addSecs(-302));
    TestProgram program;
    program.createAndOpenDatabase();
    remindFile = program.appDir() + u"Remind.wav"_s;
    RecordingSoundPlayer sound;
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, end.addSecs(-3600), end);
    QList<TileData> tiles{timedTile(room, end.addSecs(-3600), end)};

    QList<std::optional<bool>> warnings;
    QList<int> chimesAfter;
    for (int tick = 0; tick < 5; ++tick) {
        warnings << RunTimerTick(tiles, Clock::now(), memory).value(0).warning;
        chimesAfter << int(sound.played.size());
        clock.advance(1);
    }
    // 5:02, 5:01 left: plain; 5:00: amber and the chime; 4:59, 4:58: amber, silent.
    QCOMPARE(warnings, (QList<std::optional<bool>>{false, false, true, true, true}));
    QCOMPARE(chimesAfter, (QList<int>{0, 0, 1, 1, 1}));
    QCOMPARE(sound.played, QStringList{remindFile});
}

void TimeWarningTest::warningWindow_data()
{
    QTest::addColumn<QString>("remindMinutes");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<bool>("warning");
    QTest::newRow("default, 5:01 left") << QString() << 301 << false;
    QTest::newRow("default, 5:00 left") << QString() << 300 << true;
    QTest::newRow("default, end rounds to now") << QString() << 0 << true;
    QTest::newRow("default, overdue") << QString() << -1 << false;
    QTest::newRow("10 minutes, 9:59 left") << u"10"_s << 599 << true;
    QTest::newRow("10 minutes, 10:01 left") << u"10"_s << 601 << false;
    QTest::newRow("no number: the default") << u"abc"_s << 300 << true;
    QTest::newRow("off") << u"0"_s << 1 << false;
}

void TimeWarningTest::warningWindow()
{
    QFETCH(QString, remindMinutes);
    QFETCH(int, secondsLeft);
    QFETCH(bool, warning);
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    remindFile = program.appDir() + u"Remind.wav"_s;
    RecordingSoundPlayer sound;
    ScriptedMessages messages;
    if (!remindMinutes.isNull())
        QVERIFY(writeSetting(Setting::RemindMinutes, remindMinutes));
    const QDateTime end = now.addSecs(secondsLeft);
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), end);
    QList<TileData> tiles{timedTile(room, now.addSecs(-3600), end)};

    const QList<TileChange> changes = RunTimerTick(tiles, now, memory);
    QCOMPARE(changes.value(0).warning, std::optional(warning));
    QCOMPARE(remindsIn(sound.played).size(), warning ? 1 : 0);
}

void TimeWarningTest::perUseRoomsAndAWarningOfZeroStaySilent()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    TileData perUse = timedTile(2, now.addSecs(-3600), now.addSecs(60));
    perUse.type = u"计次收费"_s;
    QList<TileData> tiles{perUse};
    QVERIFY(!RunTimerTick(tiles, now, memory).value(0).warning.value_or(false));

    QVERIFY(writeSetting(Setting::RemindMinutes, u"0"_s));
    tiles = {timedTile(3, now.addSecs(-3600), now.addSecs(60))};
    for (int tick = 0; tick < 3; ++tick)
        QCOMPARE(RunTimerTick(tiles, now.addSecs(tick), memory).value(0).warning, std::optional(false));
    QVERIFY(sound.played.isEmpty());
}

// "调整计时" writes a new planned end; the refresh fills the tile with it. The
// new end is a new warning: it chimes again when its own window is reached.
void TimeWarningTest::laterPlannedEndChimesAgain()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    remindFile = program.appDir() + u"Remind.wav"_s;
    RecordingSoundPlayer sound;
    const QDateTime begin = now.addSecs(-3600);
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, now.addSecs(120));
    QList<TileData> tiles{timedTile(room, begin, now.addSecs(120))};
    RunTimerTick(tiles, now, memory);
    QCOMPARE(sound.played.size(), 1);

    // Extended by an hour: out of the window, plain again, no chime.
    const QDateTime later = now.addSecs(3600 + 120);
    fillTile(0, tiles[0], {room, u"A01"_s, u"占用"_s, u"计时收费"_s, begin, later});
    QCOMPARE(RunTimerTick(tiles, now.addSecs(1), memory).value(0).warning, std::optional(false));
    QCOMPARE(sound.played.size(), 1);
    // Five minutes before the new end it chimes once more.
    QCOMPARE(RunTimerTick(tiles, later.addSecs(-300), memory).value(0).warning, std::optional(true));
    RunTimerTick(tiles, later.addSecs(-299), memory);
    QCOMPARE(remindsIn(sound.played).size(), 2);
}

// The chime belongs to the room's task, not to the tile: paging away and back
// fills a fresh tile, which must not chime a second time for the same end.
void TimeWarningTest::pagingBackDoesNotChimeAgain()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    const QDateTime begin = now.addSecs(-3600);
    const QDateTime end = now.addSecs(200);
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, end);
    const int other = addRoom(u"A02"_s, u"空闲"_s);
    QList<TileData> tiles{timedTile(room, begin, end)};
    RunTimerTick(tiles, now, memory);
    QCOMPARE(sound.played.size(), 1);

    fillTile(0, tiles[0], {other, u"A02"_s, u"空闲"_s, u"计时收费"_s, {}, {}});
    RunTimerTick(tiles, now.addSecs(1), memory);
    fillTile(0, tiles[0], {room, u"A01"_s, u"占用"_s, u"计时收费"_s, begin, end});
    QCOMPARE(RunTimerTick(tiles, now.addSecs(2), memory).value(0).warning, std::optional(true));
    QCOMPARE(sound.played.size(), 1);
}

void TimeWarningTest::anotherRoomOnTheTileLosesTheColour()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0, 0));
    TestProgram program;
    TileData tile = timedTile(2, now.addSecs(-3600), now.addSecs(60));
    // The same running room refilled keeps its colour until the next tick decides.
    QCOMPARE(fillTile(0, tile, {2, u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(60)})
                 .warning,
             std::optional<bool>());
    QCOMPARE(fillTile(0, tile, {3, u"A02"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), now.addSecs(60)})
                 .warning,
             std::optional(false));
    QCOMPARE(fillTile(0, tile, {3, u"A02"_s, u"空闲"_s, u"计时收费"_s, {}, {}}).warning,
             std::optional(false));
}

// A room running over and another reaching its warning in the same tick: the
// ring and the chime each sound on a player of their own, so the chime does
// not cut the ring off (a player sounds one file at a time).
void TimeWarningTest::ringAndChimeInOneTickBothSound()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    remindFile = program.appDir() + u"Remind.wav"_s;
    const QString ringFile = readSetting(Setting::RingFile);
    QVERIFY(ringFile != remindFile);
    RecordingSoundPlayer ring(SoundVoice::Ring);
    RecordingSoundPlayer chime(SoundVoice::Remind);
    ScriptedMessages messages;
    const QDateTime begin = now.addSecs(-3600);
    const int overdue = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, begin, now.addSecs(-10));
    const int ending = addRoom(u"A02"_s, u"占用"_s, u"计时收费"_s, begin, now.addSecs(120));
    QList<TileData> tiles{timedTile(overdue, begin, now.addSecs(-10)), timedTile(ending, begin, now.addSecs(120))};

    RunTimerTick(tiles, now, memory);
    QCOMPARE(ring.played, QStringList{ringFile});
    QCOMPARE(chime.played, QStringList{remindFile});
    QCOMPARE(ring.sounding, ringFile);
    QCOMPARE(chime.sounding, remindFile);
    QCOMPARE(messages.texts(), QStringList());
}

QTEST_GUILESS_MAIN(TimeWarningTest)
#include "TimeWarningTest.moc"
