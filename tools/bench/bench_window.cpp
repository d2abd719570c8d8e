// SPDX-License-Identifier: GPL-3.0-or-later
// bench-window: whether the window stays responsive while the search engine plays the
// computer's side (強い). The real window runs its real timers; a helper clicks a random
// legal move for the player whenever it is his turn. Every tick of the 100 ms main timer
// is timed, and the figures say how late the ticks came: with the search on a worker, no
// tick waits for it. Prints figures only; never fails on a time.
//
//   bench-window [--set FILE] [--moves N] [--playouts N] [--hint]
//
// Run it under a display or with QT_QPA_PLATFORM=offscreen. --hint also asks for a hint
// on every player's turn before the move is made.
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/settings.h"
#include "game/menus.h"
#include "game/movement.h"
#include "game/play.h"
#include "support/tempfolder.h"
#include "ui/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string set = "easy2.ini";
    int wanted = 40, playouts = 0;
    bool hint = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--hint") {
            hint = true;
        } else if (i + 1 < argc && a == "--set") {
            set = argv[++i];
        } else if (i + 1 < argc && a == "--moves") {
            wanted = std::max(1, std::atoi(argv[++i]));
        } else if (i + 1 < argc && a == "--playouts") {
            playouts = std::max(0, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench-window [--set FILE] [--moves N] [--playouts N] [--hint]\n");
            return 2;
        }
    }

    tv::testing::TempFolder folder("bench-window");
    tv::Game game;
    tv::frmMain window(game);
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    if (!tv::Form_Load(game, window, {dir, "taravelle", folder.file("t.INI"), 99})) return 1;
    game.MsgDisp = false;
    if (game.KomaData != set) {
        game.KomaData = set;
        if (!tv::ApplyKomaData(game, window)) return 1;
    }
    game.Strength = tv::StrengthEntry::Strong;
    window.engineHost().computerBudget.playouts = playouts;
    window.engineHost().hintBudget.playouts = playouts;
    window.applyLayout();
    window.WriteBan();
    window.show();
    window.tmrMain().start();

    std::vector<double> gaps; // milliseconds between consecutive main ticks
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    QObject::connect(&window.tmrMain(), &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) gaps.push_back(static_cast<double>(now - last) / 1e6);
        last = now;
    });

    std::mt19937 dice(7);
    int computerMoves = 0, games = 0;
    std::size_t seenMoves = 0;
    bool hintAsked = false;
    QTimer player;
    player.setInterval(30);
    QObject::connect(&player, &QTimer::timeout, [&] {
        // The verdict of a game that ended waits for its OK, as a player would give it.
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
            return;
        }
        if (game.handlerDepth != 0) return;
        if (game.PlacementMode) { // a new game: the hand at random, the computer first
            ++games;
            seenMoves = 0;
            tv::menuClick(game, window, tv::MenuId::File, tv::FileEntry::RandomPlace);
            tv::menuClick(game, window, tv::MenuId::Conn, tv::ConnEntry::StartSecond);
            window.syncView();
            return;
        }
        if (game.History.size() > seenMoves) {
            for (std::size_t i = seenMoves; i < game.History.size(); ++i) computerMoves += !game.History[i].byPlayer;
            seenMoves = game.History.size();
        }
        if (computerMoves >= wanted) {
            player.stop();
            window.close();
            app.quit();
            return;
        }
        if (!game.PlayerTurn) return;
        if (hint && !hintAsked) {
            hintAsked = true;
            tv::menuClick(game, window, tv::MenuId::Conn, tv::ConnEntry::Hint);
            return;
        }
        if (hint && (game.HintWanted || window.engineHost().searching())) return;
        hintAsked = false;
        const std::vector<tv::LegalMove> moves = tv::LegalMoves(game, tv::Side::Player);
        if (moves.empty()) return;
        const tv::LegalMove m = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(dice)];
        tv::playMove(game, window, tv::Side::Player, m);
        seenMoves = game.History.size();
        window.syncView();
    });
    player.start();
    app.exec();

    std::sort(gaps.begin(), gaps.end());
    auto at = [&](double p) {
        return gaps.empty() ? 0.0 : gaps[std::min(gaps.size() - 1, static_cast<std::size_t>(p * gaps.size()))];
    };
    std::printf("bench-window: %s, %d computer moves at 強い in %d games, budget %d%s\n", set.c_str(), computerMoves,
                games, playouts, hint ? ", a hint before every player's move" : "");
    std::printf("main timer: %zu ticks, interval median %.1f ms, p99 %.1f ms, max %.1f ms (nominal 100 ms; "
                "the largest delay past it: %.1f ms)\n",
                gaps.size(), at(0.5), at(0.99), gaps.empty() ? 0.0 : gaps.back(),
                gaps.empty() ? 0.0 : gaps.back() - 100.0);
    return 0;
}
