// Pictures of the floor conveniences on a demo database: a tile in its warning
// colour, the booking conflict question, the options on "经营设置" and the
// automatic backup folder after a month. Under Xvfb when DISPLAY is set,
// offscreen otherwise.
#include "AutoBackup.h"
#include "Clock.h"
#include "Database.h"
#include "DatabaseCreator.h"
#include "DateText.h"
#include "Globals.h"
#include "MainForm.h"
#include "ProgramFont.h"
#include "Query.h"
#include "RoomDashboard.h"
#include "RoomForm.h"
#include "SettingForm.h"
#include "WidgetMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The folder each picture is written to, set in main from the first argument, or "screenshots"
// when there is none.
QString outDir;

// Writes NAME.png into outDir and prints the path for the caller.
void save(QWidget* widget, const QString& name)
{
    const QString path = outDir + u'/' + name + u".png"_s;
    widget->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

void grabModal(const QString& name)
{
    // Must be armed before the call that opens a modal dialog, because that call blocks in the
    // dialog's own event loop. There the timer fires 400 ms later, grabs the active modal widget
    // and rejects it if it is a QDialog.
    QTimer::singleShot(400, [name] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            save(modal, name);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
}

// A clock the tool moves by hand, for the month of backups.
class HandClock final : public gw::ClockSource {
public:
    // Returns whatever moment the tool last set, and never moves on its own.
    QDateTime now() const override { return moment; }
    QDateTime moment;
};

int firstTimedRoom(const QString& state)
{
    QSqlQuery query(gw::Database::connection());
    // Index 1 is left out. The result is the lowest matching index, or 0 when no room matches.
    query.prepare(u"Select RoomIndex From Room Where RoomIndex > 1 And RoomState = ? And RoomType = '计时收费' "
                  u"Order By RoomIndex"_s);
    query.addBindValue(state);
    query.exec();
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, because the platform plugin is chosen when it is
    // built.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gw::applyProgramFont(app);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"screenshots"_s;
    QDir().mkpath(outDir);

    const QString appDir = QDir::tempPath() + u"/glidewarden-floorshots"_s;
    // The folder is cleared first so that the database and backups of an earlier run do not carry
    // over.
    QDir(appDir).removeRecursively();
    QDir().mkpath(appDir + u"/Res"_s);
    const QDir pictures(QStringLiteral(GW_APPDIR) + u"/Res"_s);
    for (const QString& file : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(file), appDir + u"/Res/"_s + file);
    gw::initProgramGlobals(appDir, QDate::currentDate());
    QString error;
    // true asks for the demo data, which the pictures below rely on.
    if (!gw::createDatabase(gw::databasePath(), true, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    gw::WidgetMessages messages;
    gw::installMessages(&messages);

    gw::TFormMain main(appDir);
    main.show();
    main.FirstShow();
    // The first occupied timed room has three minutes left: amber at the next tick.
    const QDateTime now = gw::Clock::now();
    const int nearlyUp = firstTimedRoom(u"占用"_s);
    // 180 seconds past now. TimerTick then applies the colour at once instead of waiting for the
    // dashboard's timer.
    gw::ExecSql(gw::SqlText(u"Update Room Set RoomEndTime = ? Where RoomIndex = ?"_s,
                            {gw::toDbText(now.addSecs(180)), nearlyUp}));
    main.dashboard()->RefreshRooms();
    main.dashboard()->TimerTick();
    // Lets the window repaint before it is grabbed.
    QApplication::processEvents();
    save(&main, u"floor-tile-warning"_s);

    // An idle room booked from a quarter of an hour from now: starting it asks.
    const int idle = firstTimedRoom(u"空闲"_s);
    QSqlQuery name(gw::Database::connection());
    name.prepare(u"Select RoomName From Room Where RoomIndex = ?"_s);
    name.addBindValue(idle);
    name.exec();
    name.next();
    const QVariant roomName = name.value(0);
    // Releases the result before the insert runs on the same connection.
    name.finish();
    // The booking starts 900 s (15 minutes) from now and ends 900 + 7200 s later, two hours after
    // its start, matching the '2:00:00' use time.
    gw::ExecSql(gw::SqlText(u"Insert Into Book (BookRoom, BookBeginTime, BookEndTime, BookUseTime, BookRemark) "
                            u"Values (?, ?, ?, '2:00:00', '')"_s,
                            {roomName, gw::toDbText(now.addSecs(900)), gw::toDbText(now.addSecs(900 + 7200))}));
    gw::TFormRoom room(&main);
    room.RecordIndex = idle;
    room.show();
    QApplication::processEvents();
    // Armed before ActionBeginExecute, so the conflict question is photographed and dismissed
    // while that call waits on it.
    grabModal(u"floor-conflict-question"_s);
    room.ActionBeginExecute();
    room.hide();

    gw::TFormSetting setting(&main);
    setting.show();
    // Index 1 is the second page of the settings notebook.
    setting.PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    save(&setting, u"floor-options"_s);
    setting.hide();

    // A month of starts at nine and ends at ten at night, on a hand-moved clock.
    HandClock clock;
    gw::Clock::install(&clock);
    // From 30 days back through today inclusive is 31 days, each with a start backup at 09:00 and
    // an exit backup at 22:00, as the hand clock shows them.
    const QDate first = now.date().addDays(-30);
    for (QDate day = first; day <= now.date(); day = day.addDays(1)) {
        clock.moment = QDateTime(day, QTime(9, 0));
        gw::RunStartBackup(clock.moment);
        clock.moment = QDateTime(day, QTime(22, 0));
        gw::RunExitBackup(clock.moment);
    }
    // Uninstalled before `clock` goes out of scope at the end of main.
    gw::Clock::install(nullptr);
    QTreeWidget folder;
    folder.setWindowTitle(QDir::toNativeSeparators(gw::AutoBackupFolder()));
    folder.setHeaderLabels({u"名称"_s, u"大小"_s});
    folder.setRootIsDecorated(false);
    const QFileInfoList files = QDir(gw::AutoBackupFolder()).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        new QTreeWidgetItem(&folder, {file.fileName(), u"%1 KB"_s.arg((file.size() + 1023) / 1024)});
    folder.header()->resizeSection(0, 300);
    folder.resize(460, 420);
    folder.show();
    QApplication::processEvents();
    save(&folder, u"floor-backup-folder"_s);
    return 0;
}
