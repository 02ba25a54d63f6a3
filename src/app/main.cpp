/*
 * Program entry point. Three commands (information, copy database, create database) run on a plain
 * QCoreApplication with no window and return at once. Any other start builds the GUI application
 * with its font, Chinese translations and the widget-based message, file dialog, sound and preview
 * services, then shows the main form and runs the event loop.
 */
#include "CommandLine.h"
#include "CopyDatabaseCommand.h"
#include "CreateDatabaseCommand.h"
#include "DataFolder.h"
#include "LocalTimeZone.h"
#include "MainForm.h"
#include "MultimediaSoundPlayer.h"
#include "ProgramFont.h"
#include "QtTranslations.h"
#include "WidgetFileDialogs.h"
#include "WidgetMessages.h"
#include "WidgetPreview.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Runs first, before any application object exists or any command runs.
    gw::pinLocalTimeZone();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The checks go in this order and each one returns, so arguments that match more than one
    // command run only the first match.
    if (gw::isInformationCommand(arguments)) {
        QCoreApplication app(argc, argv);
        gw::runInformationCommand(arguments, QCoreApplication::applicationDirPath());
        return 0;
    }
    if (gw::isCopyDatabaseCommand(arguments)) {
        QCoreApplication app(argc, argv);
        return gw::runCopyDatabaseCommand(arguments);
    }
    if (gw::isCreateDatabaseCommand(arguments)) {
        QCoreApplication app(argc, argv);
        return gw::runCreateDatabaseCommand(arguments, gw::dataDirFor(QCoreApplication::applicationDirPath()));
    }

    QApplication app(argc, argv);
    // Ties the windows to the desktop entry the package installs (its icon, its menu name).
    QGuiApplication::setDesktopFileName(QStringLiteral("glidewarden"));
    gw::applyProgramFont(app);
    gw::installQtChineseTranslations(app);
    // These service objects live on main's stack until main returns, so they outlast the main form
    // and the event loop that use them.
    gw::WidgetMessages messages;
    gw::WidgetFileDialogs fileDialogs;
    gw::MultimediaSoundPlayer sound;
    gw::MultimediaSoundPlayer chime;
    gw::installMessages(&messages);
    gw::installFileDialogs(&fileDialogs);
    gw::installSoundPlayer(&sound);
    // A second player is installed for the Remind voice, so reminders do not share a player with
    // the other sounds.
    gw::installSoundPlayer(&chime, gw::SoundVoice::Remind);
    gw::WidgetPreview preview;
    gw::installPreviewService(&preview);

    gw::TFormMain mainForm(QCoreApplication::applicationDirPath());
    mainForm.show();
    return app.exec();
}
