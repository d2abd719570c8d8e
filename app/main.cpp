// The game's entry point: the application object, the main window and its start-up.
#include "data/settings.h"
#include "ui/frmmain.h"
#include "ui/qsettingsstore.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>

#include <chrono>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tv::Game game;
    tv::frmMain window(game);

    tv::StartupOptions options;
    options.programDir = QCoreApplication::applicationDirPath().toStdString();
    options.exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    options.commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')).toStdString();
    options.seed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    tv::QSettingsStore oldSettings;
    options.userStore = &oldSettings;
    if (!tv::Form_Load(game, window, options)) return 1;

    window.applyLayout();
    window.WriteBan();
    if (QScreen* screen = window.screen()) {
        QRect free = screen->availableGeometry();
        window.move(free.center() - window.rect().center());
    }
    window.show();
    window.tmrMain().start();
    return app.exec();
}
