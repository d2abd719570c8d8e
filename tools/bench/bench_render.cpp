// SPDX-License-Identifier: GPL-3.0-or-later
// bench-render: what one full redraw of the board and one tick of the main timer cost on
// the default set, mid-placement and mid-game. Prints figures only; never fails.
//
//   bench-render [PROGRAM_DIR] [REPETITIONS]
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/settings.h"
#include "game/movement.h"
#include "game/turnloop.h"
#include "support/headlessfrontend.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void report(const char* what, int reps, const std::function<void()>& work) {
    std::vector<double> ns;
    ns.reserve(static_cast<std::size_t>(reps));
    for (int i = 0; i < reps; ++i) {
        auto t0 = Clock::now();
        work();
        ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    }
    std::sort(ns.begin(), ns.end());
    double median = ns[ns.size() / 2], p99 = ns[ns.size() * 99 / 100];
    std::printf("%-44s median %9.0f ns   p99 %9.0f ns   (%d runs)\n", what, median, p99, reps);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string dir = argc > 1 ? argv[1] : QCoreApplication::applicationDirPath().toStdString();
    int reps = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2000;

    tv::Game game;
    tv::HeadlessFrontend fe(game);
    if (!tv::Form_Load(game, fe, {dir, "bench", dir + "/bench-settings-unused/x.ini", 12345})) return 1;
    std::printf("set %s: %d x %d cells of %d x %d px\n", game.KomaData.c_str(), game.MaxX, game.MaxY, game.XSize,
                game.YSize);

    // Placement: half the hand on the board, a hand piece selected.
    tv::MenuFile_Click(game, fe, tv::FileEntry::RandomPlace);
    game.OkiKomaVisible = true;
    game.HandX = 0, game.HandY = 0;
    report("WriteBan, placement with the hand", reps, [&] { fe.WriteBan(); });

    // Game: both fleets on the board, a piece selected with its targets and the rings.
    tv::MenuConn_Click(game, fe, tv::ConnEntry::StartFirst);
    for (int y = game.MaxY; y >= 1 && !game.Selecting; --y)
        for (int x = 1; x <= game.MaxX && !game.Selecting; ++x)
            if (game.IsMine(x, y)) {
                game.CurX = x, game.CurY = y;
                tv::SelectKoma(game, false);
            }
    game.EasySelect = true;
    report("WriteBan, game with a selection and rings", reps, [&] { fe.WriteBan(); });
    game.EasySelect = false;
    report("tmrMain tick, player's turn", reps, [&] { tv::tmrMain_Timer(game, fe); });
    game.PlayerTurn = false;
    report("tmrMain tick, computer's turn (banner)", reps, [&] { tv::tmrMain_Timer(game, fe); });
    return 0;
}
