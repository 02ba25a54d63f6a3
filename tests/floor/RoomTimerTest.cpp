#include "Database.h"
#include "Globals.h"
#include "RoomTimer.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QSqlDatabase>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The one-second tick, without a window: a fake clock, a recording sound
// player and scripted messages stand in for the world.
class RoomTimerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { memory = {}; }
    void formatCountdown_data();
    void formatCountdown();
    void timeTextAroundThePlannedEnd_data();
    void timeTextAroundThePlannedEnd();
    void progressIsTheUsedShareTruncated();
    void overtimeIsWrittenOnceAndRingsOnce();
    void hourlyModeRingsAgainJustAfterEachFullHour();
    void perUseAndHiddenTilesAreLeftAlone();
    void failedWriteShowsMessageAndEndsTheTick();
    void overtimeIsWrittenOnlyOverTheTilesTask_data();
    void overtimeIsWrittenOnlyOverTheTilesTask();
    void readOnlyDatabaseIsReportedOnce();

private:
    TileData timedTile(int roomIndex, const QDateTime& begin, const QDateTime& end, const QString& state = u"占用"_s);
    QString roomState(int roomIndex);
    TimerMemory memory;
};

TileData RoomTimerTest::timedTile(int roomIndex, const QDateTime& begin, const QDateTime& end, const QString& state)
{
    TileData tile;
    tile.visible = true;
    tile.roomIndex = roomIndex;
    tile.type = u"计时收费"_s;
    tile.state = state;
    tile.begin = begin;
    tile.end = end;
    return tile;
}

QString RoomTimerTest::roomState(int roomIndex)
{
    return scalar(u"Select RoomState From Room Where RoomIndex = ?"_s, {roomIndex}).toString();
}

void RoomTimerTest::formatCountdown_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("hour minute second") << qint64(3725) << u"01:02:05"_s;
    QTest::newRow("under a minute") << qint64(59) << u"00:00:59"_s;
    QTest::newRow("hundred hours") << qint64(360000) << u"100:00:00"_s;
    QTest::newRow("zero") << qint64(0) << u"00:00:00"_s;
}

void RoomTimerTest::formatCountdown()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatCountdown(seconds), text);
}

void RoomTimerTest::timeTextAroundThePlannedEnd_data()
{
    QTest::addColumn<int>("endOffsetMs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::newRow("90 minutes ahead") << 90 * 60000 << u"01:30:00"_s << u"占用"_s;
    QTest::newRow("rounds to zero: not yet over") << 400 << u"00:00:00"_s << u"占用"_s;
    QTest::newRow("rounds to zero from behind") << -400 << u"00:00:00"_s << u"占用"_s;
    QTest::newRow("first second past") << -1000 << u"+ 00:00:01"_s << u"超时"_s;
    QTest::newRow("past by 0.6 s rounds to 1") << -600 << u"+ 00:00:01"_s << u"超时"_s;
    QTest::newRow("59 s past") << -59000 << u"+ 00:00:59"_s << u"超时"_s;
}

void RoomTimerTest::timeTextAroundThePlannedEnd()
{
    QFETCH(int, endOffsetMs);
    QFETCH(QString, text);
    QFETCH(QString, state);
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 30, 0));
    FakeClock clock(now);
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    const QDateTime end = now.addMSecs(endOffsetMs);
    const int room = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-3600), end);
    QList<TileData> tiles{timedTile(room, now.addSecs(-3600), end)};

    const QList<TileChange> changes = RunTimerTick(tiles, now, memory);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].caption.value_or(QString()), u"剩余："_s);
    QCOMPARE(changes[0].timeText.value_or(QString()), text);
    QCOMPARE(tiles[0].state, state);
    QCOMPARE(roomState(room), state);
}

void RoomTimerTest::progressIsTheUsedShareTruncated()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(10, 0, 0));
    TestProgram program;
    // 127 minutes planned, 90 left: (7620 - 5400) / 7620 = 29.1 %.
    QList<TileData> tiles{timedTile(2, now.addSecs(-37 * 60), now.addSecs(90 * 60)),
                          // Begin still ahead: the share is negative and shows as an empty bar.
                          timedTile(3, now.addSecs(600), now.addSecs(4200)),
                          timedTile(4, now.addSecs(-3600), now.addSecs(600), u"超时"_s)};
    const QList<TileChange> changes = RunTimerTick(tiles, now, memory);
    QCOMPARE(changes.size(), 3);
    QCOMPARE(changes[0].progress.value_or(-1), 29);
    QCOMPARE(changes[1].progress.value_or(-1), 0);
    QCOMPARE(changes[2].progress.value_or(-1), 100); // an overtime tile is full whatever its times
}

void RoomTimerTest::overtimeIsWrittenOnceAndRingsOnce()
{
    const QDateTime end(QDate(2026, 12, 11), QTime(14, 59, 58));
    FakeClock clock(end);
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    ScriptedMessages messages;
    const int room = addRoom(u"速滑道01"_s, u"占用"_s, u"计时收费"_s, end.addSecs(-3600), end);
    QList<TileData> tiles{timedTile(room, end.addSecs(-3600), end)};

    QList<std::optional<TilePicture>> pictures;
    // From 14:59:59 across the full hour to 15:00:05, in the default "一次响铃" mode.
    for (int tick = 1; tick <= 7; ++tick) {
        clock.advance(1);
        const QList<TileChange> changes = RunTimerTick(tiles, Clock::now(), memory);
        pictures.append(changes.value(0).picture);
    }
    QCOMPARE(roomState(room), u"超时"_s);
    QCOMPARE(sound.played, QStringList{program.appDir() + u"ShortRing.wav"_s});
    // The ring picture on the ring tick and the next one, red from the second tick after.
    QCOMPARE(pictures.value(0), std::optional(TilePicture::Ring));
    QCOMPARE(pictures.value(1), std::optional<TilePicture>());
    QCOMPARE(pictures.value(2), std::optional(TilePicture::Overtime));
    QCOMPARE(pictures.value(3), std::optional<TilePicture>());
    QVERIFY(!tiles[0].ringArmed);
    QVERIFY(messages.shown.isEmpty());

    // The tile is armed again by a refresh that fills it with an idle room; then it rings again.
    tiles[0].ringArmed = true;
    RunTimerTick(tiles, Clock::now(), memory);
    QCOMPARE(sound.played.size(), 2);
}

void RoomTimerTest::hourlyModeRingsAgainJustAfterEachFullHour()
{
    FakeClock clock(QDateTime(QDate(2026, 12, 11), QTime(14, 59, 57)));
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    QVERIFY(writeSetting(Setting::RingMode, u"多次响铃"_s));
    QVERIFY(writeSetting(Setting::RingFile, u"/sounds/bell.wav"_s));
    const QDateTime end(QDate(2026, 12, 11), QTime(14, 0));
    const int room = addRoom(u"A01"_s, u"超时"_s, u"计时收费"_s, end.addSecs(-3600), end);
    QList<TileData> tiles{timedTile(room, end.addSecs(-3600), end, u"超时"_s)};

    QStringList ringTimes;
    for (int tick = 0; tick < 8; ++tick) {
        const int before = sound.played.size();
        RunTimerTick(tiles, Clock::now(), memory);
        if (sound.played.size() > before)
            ringTimes << Clock::now().toString(u"hh:mm:ss"_s);
        clock.advance(1);
    }
    // The first tick rings (an armed tile); the full hour re-arms, the next second rings.
    QCOMPARE(ringTimes, (QStringList{u"14:59:57"_s, u"15:00:01"_s}));
    QCOMPARE(sound.played.value(0), u"/sounds/bell.wav"_s);

    // A key removed while the program runs reads as "一次响铃": no ring at the next hour.
    QVERIFY(writeSetting(Setting::RingMode, u"一次响铃"_s));
    clock.set(QDateTime(QDate(2026, 12, 11), QTime(15, 59, 59)));
    for (int tick = 0; tick < 3; ++tick) {
        RunTimerTick(tiles, Clock::now(), memory);
        clock.advance(1);
    }
    QCOMPARE(sound.played.size(), 2);
}

void RoomTimerTest::perUseAndHiddenTilesAreLeftAlone()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    const int perUse = addRoom(u"储物柜A"_s, u"占用"_s, u"计次收费"_s, now.addSecs(-7200), now.addSecs(-7200));
    const int hidden = addRoom(u"A02"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-7200), now.addSecs(-60));
    TileData perUseTile = timedTile(perUse, now.addSecs(-7200), now.addSecs(-7200));
    perUseTile.type = u"计次收费"_s;
    TileData hiddenTile = timedTile(hidden, now.addSecs(-7200), now.addSecs(-60));
    hiddenTile.visible = false;
    QList<TileData> tiles{perUseTile, hiddenTile};

    const QList<TileChange> changes = RunTimerTick(tiles, now, memory);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].tile, 0);
    QCOMPARE(changes[0].progress.value_or(-1), 0);
    QVERIFY(!changes[0].timeText && !changes[0].picture && !changes[0].caption);
    QCOMPARE(roomState(perUse), u"占用"_s);
    QCOMPARE(roomState(hidden), u"占用"_s); // only visible tiles are examined
    QVERIFY(sound.played.isEmpty());
}

void RoomTimerTest::failedWriteShowsMessageAndEndsTheTick()
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    ScriptedMessages messages;
    QList<TileData> tiles{timedTile(2, now.addSecs(-7200), now.addSecs(-60)),
                          timedTile(3, now.addSecs(-7200), now.addSecs(600))};
    Database::close(); // every statement now fails

    const QList<TileChange> changes = RunTimerTick(tiles, now, memory);
    QCOMPARE(messages.texts(), QStringList{u"数据库打开失败"_s});
    QCOMPARE(changes.size(), 1); // the second tile is not reached in this tick
    QVERIFY(!changes[0].picture);
    QCOMPARE(tiles[0].state, u"超时"_s); // the tile counts as overtime from now on
    QVERIFY(sound.played.isEmpty());
}

void RoomTimerTest::overtimeIsWrittenOnlyOverTheTilesTask_data()
{
    QTest::addColumn<QString>("storedState");
    QTest::addColumn<int>("endMovedBy"); // seconds the stored end lies after the tile's
    QTest::newRow("checked out") << u"空闲"_s << 0;
    QTest::newRow("checked out, booked") << u"预订"_s << 0;
    QTest::newRow("end adjusted") << u"占用"_s << 3600;
    QTest::newRow("already overtime") << u"超时"_s << 0;
}

// The tile keeps the task it was filled with; while a modal window is open the
// room can be checked out or adjusted under it. The old planned end passing
// must not mark such a room "超时" again (a second checkout would bill it twice).
void RoomTimerTest::overtimeIsWrittenOnlyOverTheTilesTask()
{
    QFETCH(QString, storedState);
    QFETCH(int, endMovedBy);
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0));
    const QDateTime begin = now.addSecs(-3600);
    const QDateTime end = now.addSecs(-1);
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    ScriptedMessages messages;
    const int room = addRoom(u"A01"_s, storedState, u"计时收费"_s, begin, end.addSecs(endMovedBy));
    QList<TileData> tiles{timedTile(room, begin, end)};

    const QList<TileChange> changes = RunTimerTick(tiles, now, memory);
    QCOMPARE(roomState(room), storedState);
    QVERIFY(sound.played.isEmpty());
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(changes.size(), 1);
    // The tile now shows and holds the room as stored: red only when it was already overtime.
    QCOMPARE(changes[0].picture, std::optional(pictureForState(storedState)));
    QCOMPARE(tiles[0].state, storedState);
    QCOMPARE(tiles[0].end, end.addSecs(endMovedBy));
    QCOMPARE(changes[0].timeText.value_or(QString()),
             storedState == u"空闲"_s || storedState == u"预订"_s ? u"空闲"_s : storedState);

    // Later ticks leave a room that is no longer running alone.
    for (int tick = 0; tick < 3; ++tick)
        RunTimerTick(tiles, now.addSecs(tick + 1), memory);
    QCOMPARE(roomState(room), storedState);
}

// A database file that cannot be written is said once, with its path, and not
// as "数据库打开失败" again at every room that passes its end.
void RoomTimerTest::readOnlyDatabaseIsReportedOnce()
{
    if (onPostgres())
        QSKIP("a read-only database file is a SQLite matter; a server refuses writes through its rights");
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 0));
    TestProgram program;
    program.createAndOpenDatabase();
    RecordingSoundPlayer sound;
    ScriptedMessages messages;
    const int first = addRoom(u"A01"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-7200), now.addSecs(-60));
    const int second = addRoom(u"A02"_s, u"占用"_s, u"计时收费"_s, now.addSecs(-7200), now.addSecs(-30));
    Database::close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s);
        db.setDatabaseName(program.databaseFile());
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QVERIFY(db.open());
    }
    QList<TileData> tiles{timedTile(first, now.addSecs(-7200), now.addSecs(-60)),
                          timedTile(second, now.addSecs(-7200), now.addSecs(-30))};

    for (int tick = 0; tick < 4; ++tick)
        RunTimerTick(tiles, now.addSecs(tick), memory);
    // A refresh fills the tiles from the unchanged rows again.
    tiles[0].state = u"占用"_s;
    tiles[1].state = u"占用"_s;
    for (int tick = 4; tick < 8; ++tick)
        RunTimerTick(tiles, now.addSecs(tick), memory);

    QCOMPARE(messages.texts(), QStringList{u"数据库文件无法写入："_s + program.databaseFile()});
    QCOMPARE(roomState(first), u"占用"_s);
    // The rooms still show as overdue on their tiles.
    QCOMPARE(tiles[0].state, u"超时"_s);
    QCOMPARE(tiles[1].state, u"超时"_s);
}

QTEST_GUILESS_MAIN(RoomTimerTest)
#include "RoomTimerTest.moc"
