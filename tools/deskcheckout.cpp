// The second desk of the two-desk look (tools/two-desks.sh): a main window
// from the program folder APPDIR (whose options point at the shared server),
// placed right of the first desk. After SECONDS it checks out the first
// occupied room through the room window, answering its question with Yes,
// and prints the moment it did; both desks are then photographed by the script.
// Usage: deskcheckout APPDIR SECONDS
//        deskcheckout --create-demo CONNINFO   (the demo database on the server, for the script)
#include "DatabaseCreator.h"
#include "LocalTimeZone.h"
#include "MainForm.h"
#include "Messages.h"
#include "ProgramFont.h"
#include "RoomDashboard.h"
#include "RoomForm.h"
#include "RoomStates.h"
#include "RoomTile.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The operator who says Yes to the checkout question; any other box is printed.
class YesMessages final : public gw::MessageService {
public:
    void information(const QString& text) override { std::printf("message: %s\n", qPrintable(text)); }
    void error(const QString& text) override { std::printf("error: %s\n", qPrintable(text)); }
    bool question(const QString&, const QString&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    gw::pinLocalTimeZone();
    if (argc == 3 && std::strcmp(argv[1], "--create-demo") == 0) {
        QCoreApplication app(argc, argv);
        QString error;
        if (!gw::createDatabase({gw::Engine::PostgreSQL, QString::fromLocal8Bit(argv[2])}, true, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: deskcheckout APPDIR SECONDS\n");
        return 2;
    }
    gw::applyProgramFont(app);
    YesMessages messages;
    gw::installMessages(&messages);
    gw::TFormMain main(QString::fromLocal8Bit(argv[1]));
    main.setWindowTitle(main.windowTitle() + u"（二号前台）"_s);
    main.move(850, 0);
    main.show();
    main.FirstShow();
    if (!main.Ready)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt() * 1000, &main, [&main] {
        gw::RoomDashboard* board = main.dashboard();
        for (int i = 0; i < gw::RoomDashboard::TileCount; ++i) {
            gw::RoomTile* tile = board->tile(i);
            if (tile->isHidden() || (tile->data.state != gw::room::Occupied && tile->data.state != gw::room::Overtime))
                continue;
            gw::TFormRoom* room = main.roomForm();
            room->RecordIndex = tile->data.roomIndex;
            // The window shows modelessly here so that the script's clock is not held by exec().
            room->show();
            QApplication::processEvents();
            room->ActionBillExecute();
            room->hide();
            std::printf("checked out %s at %s\n", qPrintable(tile->name()),
                        qPrintable(QDateTime::currentDateTime().toString(u"hh:mm:ss.zzz"_s)));
            std::fflush(stdout);
            return;
        }
        std::printf("no occupied room on the first page\n");
        std::fflush(stdout);
    });
    return app.exec();
}
