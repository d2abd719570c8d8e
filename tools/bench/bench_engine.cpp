// SPDX-License-Identifier: GPL-3.0-or-later
// bench-engine: how long the engine takes to choose a move, and how many playouts a
// second it runs, on positions of real games on every shipped set.
//
//   bench-engine [--playouts N] [--positions N] [--set FILE]...
//
// The positions come from games in which both sides play random moves from a random
// placement; every fourth position of each game is timed for the side to move, with the
// given budget (0: the default). It prints figures only; it never fails on a time.
#include "control/menucommands.h"
#include "control/startup.h"
#include "engine/engine.h"
#include "game/battle.h"
#include "game/movement.h"
#include "game/placement.h"
#include "support/scriptedfrontend.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tv;

// millis holds one entry per timed choice, for the percentiles. The totals of playouts and micros
// give the rate per second.
struct Figures {
    std::vector<double> millis;
    long long playouts = 0;
    double micros = 0;
};

// Works on a sorted copy, so the caller's vector is left alone. The index is share times size,
// clamped to the last element. With 60 values, 0.9 picks index 54, and 1.0 gives 60, clamped to
// 59, the maximum. An empty vector gives 0.
double at(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
}

bool measure(const std::string& programDir, const std::string& set, int playouts, int positions, Figures& f) {
    Game game;
    ScriptedFrontend frontend;
    // Each set is loaded into its own fresh Game. It fails if the startup or the set cannot be
    // applied.
    if (!Form_Load(game, frontend, StartupOptions{programDir, "bench-engine", "", 3})) return false;
    game.MsgDisp = false;
    game.KomaData = set;
    if (!ApplyKomaData(game, frontend)) return false;
    // A fixed seed with a 64-bit linear congruential step makes the random games the same on every
    // run. The high bits are taken before the modulo.
    std::uint64_t dice = 12345;
    auto roll = [&dice](std::size_t n) {
        dice = dice * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((dice >> 33) % n);
    };
    int timed = 0;
    // Games alternate who starts by the parity of n. A game ends after 200 plies, when it drops
    // back to placement mode, or when enough positions have been timed.
    for (int n = 0; timed < positions; ++n) {
        MenuFile_Click(game, frontend, FileEntry::RandomPlace);
        MenuConn_Click(game, frontend, n % 2 == 0 ? ConnEntry::StartFirst : ConnEntry::StartSecond);
        for (int ply = 0; ply < 200 && !game.PlacementMode && timed < positions; ++ply) {
            const bool computer = !game.PlayerTurn;
            // Plies 0, 4, 8, ... are timed for the side to move. A playouts value of 0 in the
            // budget stands for the default.
            if (ply % 4 == 0) {
                const engine::View view = engine::viewOf(game, computer ? Side::Computer : Side::Player);
                const engine::Decision d = engine::chooseMove(view, engine::Budget{playouts, 0}, engine::seedFor(game));
                f.millis.push_back(d.micros / 1000.0);
                f.playouts += d.playouts;
                f.micros += d.micros;
                ++timed;
            }
            // A random legal move is played through the same selection calls the board uses:
            // select at the from cell with Selecting cleared, then move to the target cell.
            const std::vector<LegalMove> moves = LegalMoves(game, computer ? Side::Computer : Side::Player);
            if (moves.empty()) break;
            const LegalMove m = moves[roll(moves.size())];
            game.CurX = m.fromX;
            game.CurY = m.fromY;
            game.Selecting = false;
            SelectKoma(game, computer);
            game.CurX = m.toX;
            game.CurY = m.toY;
            MoveKoma(game, frontend, false);
        }
        // A game still in play after its plies is reset, so the next iteration starts cleanly.
        if (!game.PlacementMode) ReGame(game);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    // If the link cannot be read, ec is set and the folder is empty, so loading then fails.
    const std::string programDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    int playouts = 0, positions = 60;
    std::vector<std::string> sets;
    // Arguments are read in pairs. Unknown flags and a trailing lone argument are ignored. A
    // non-number makes stoi throw.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--playouts")
            playouts = std::stoi(v);
        else if (a == "--positions")
            positions = std::stoi(v);
        else if (a == "--set")
            sets.push_back(v);
    }
    if (sets.empty()) sets = {"easy2.ini", "naikai.inf", "guntou.inf"};
    std::printf("budget: %d playouts (%s)\n", playouts > 0 ? playouts : engine::DefaultPlayouts,
                playouts > 0 ? "given" : "the default");
    std::printf("%-12s %9s %9s %9s %9s %9s %12s\n", "set", "moves", "median", "p90", "max", "mean", "playouts/s");
    for (const std::string& set : sets) {
        Figures f;
        if (!measure(programDir, set, playouts, positions, f)) {
            std::fprintf(stderr, "bench-engine: cannot load %s from %s\n", set.c_str(), programDir.c_str());
            return 1;
        }
        double mean = 0;
        for (double m : f.millis) mean += m;
        // The divisor is at least 1, so a set with no timed positions prints a mean of 0.
        mean /= static_cast<double>(std::max<std::size_t>(1, f.millis.size()));
        // Playouts per second is total playouts over total seconds: 30000 playouts in 1.5e6 µs
        // gives 20000.
        std::printf("%-12s %9zu %6.1f ms %6.1f ms %6.1f ms %6.1f ms %12.0f\n", set.c_str(), f.millis.size(),
                    at(f.millis, 0.5), at(f.millis, 0.9), at(f.millis, 1.0), mean,
                    f.micros > 0 ? static_cast<double>(f.playouts) / (f.micros / 1e6) : 0.0);
    }
    return 0;
}
