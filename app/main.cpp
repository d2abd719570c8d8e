// SPDX-License-Identifier: GPL-3.0-or-later
// The game's entry point: the application object, the main window and its start-up.
#include "control/startup.h"
#include "data/settings.h"
#include "game/texts.h"
#include "ui/appicon.h"
#include "ui/frmmain.h"
#include "ui/qsettingsstore.h"
#include "ui/qttexts.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Without a display Qt cannot start a platform plugin, and it ends the program from
// inside the application object with a fatal message and an abort. While that object is
// being made, Qt's messages are held back; a fatal one becomes a single line that says
// what is needed and what to run instead, and a plain exit with code 1. Once the object
// stands, the held messages go out as they would have.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool startingUp = false;
std::vector<HeldMessage> held;

void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!startingUp) return previousHandler(type, context, text);
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", tv::text::NoDisplay);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

void releaseHeldMessages() {
    startingUp = false;
    for (const HeldMessage& m : held) {
        QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                   m.function.isNull() ? nullptr : m.function.constData(),
                                   m.category.isNull() ? nullptr : m.category.constData());
        previousHandler(m.type, context, m.text);
    }
    held.clear();
}

} // namespace

int main(int argc, char** argv) {
    previousHandler = qInstallMessageHandler(startUpMessageHandler);
    startingUp = true;
    QApplication app(argc, argv);
    releaseHeldMessages();
    QApplication::setWindowIcon(tv::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(TV_APP_ID));
    // The game is Japanese throughout, whatever the locale, and so are Qt's own buttons.
    if (!tv::installJapaneseQtTexts(app))
        std::fprintf(stderr, "taravelle: Qt's Japanese translations (qtbase_ja.qm) were not found; "
                             "standard buttons and dialogs stay in English\n");
    // taravelle --replay FILE looks back at a kept game, without a game of its own.
    const QStringList arguments = QCoreApplication::arguments();
    const bool replayOnly = arguments.size() == 3 && arguments[1] == QStringLiteral("--replay");
    tv::StartupOptions options;
    options.programDir = tv::programFolder(QCoreApplication::applicationDirPath().toStdString());
    options.exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    if (!replayOnly) options.commandLine = arguments.mid(1).join(QLatin1Char(' ')).toStdString();
    options.seed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    tv::readUserFolders(options);
    tv::QSettingsStore oldSettings;
    options.userStore = &oldSettings;
    // Every game is kept in the user's data folder, and one left unfinished is offered again.
    tv::GameKeeper keeper(tv::userDataFolder(options.dataHome, options.home));
    keeper.engineName = "engine, " + std::to_string(static_cast<int>(tv::EngineWallMillis)) + " ms a move";
    if (!replayOnly) options.keeper = &keeper;

    tv::Game game;
    tv::frmMain window(game);
    window.setKeeper(&keeper);
    if (replayOnly) {
        // The settings give the display scale; the main window stays hidden, and the
        // program ends with the replay's window.
        tv::Form_Load(game, window, options);
        window.applyLayout();
        if (window.openRecord(arguments[2].toStdString()) == nullptr) return 1;
        return app.exec();
    }
    // Starts even without a definition set to load: the player can pick one in the menu.
    tv::Form_Load(game, window, options);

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
