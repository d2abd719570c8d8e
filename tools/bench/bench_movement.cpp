// SPDX-License-Identifier: GPL-3.0-or-later
// bench-movement: what one selection costs, breadth-first against following every path.
//
// The board is built here rather than loaded, so the figures do not depend on which
// definition set is installed: an 11 x 11 chart in mid-game with both homeland coasts,
// both placement zones, a few islands and 36 pieces (18 a side). Three selections are
// timed: the player's fighter (flying, Move 6, the largest range on the board), the
// player's destroyer (a ship with Move 5) and the computer's fighter selected on the
// computer's behalf (which adds the two side swaps).
//
// It prints figures only; it never fails on a time.
#include "data/komadef.h"
#include "game/game.h"
#include "game/movement.h"
#include "game/placement.h"
#include "support/everypath.h"
#include "support/fixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tv;

// The classes, each with its letter on the board pictures (see support/fixtures.h).
// Every class advances onto any cell it may enter.
const testing::ClassList kClasses = {
    {.name = "battleship", .letter = 'B', .move = 2, .standings = "333333333"},
    {.name = "cruiser", .letter = 'C', .move = 3, .standings = "333333333"},
    {.name = "destroyer", .letter = 'D', .move = 5, .standings = "333333333"},
    {.name = "submarine", .letter = 'U', .move = 2, .standings = "333333333", .undersea = true},
    {.name = "transport", .letter = 'T', .move = 2, .standings = "333333333", .landing = true},
    {.name = "fighter", .letter = 'F', .move = 6, .standings = "333333333", .flying = true},
    {.name = "tank", .letter = 'K', .move = 1, .standings = "333333333", .tank = true},
    {.name = "bomber", .letter = 'H', .move = 4, .standings = "333333333", .flying = true, .hikouki = true},
};

// The computer's zone is the top three rows, the player's the bottom three; both
// homeland coasts lie inside them.
Game makeBoard() {
    Game g = testing::makeGame(
        {
            "eeeeYYYeeee",
            "eeeeeeeeeee",
            "eeeeeeeeeee",
            "..#........",
            "..##....#..",
            ".....#..##.",
            ".....#.....",
            "........#..",
            "ppppppppppp",
            "ppppppppppp",
            "ppppWWWpppp",
        },
        {
            "..b..h..c..",
            ".c.d.t.u.d.",
            "..f..k..b..",
            ".d..u..c.t.",
            "k.....d...b",
            ".C.........",
            "..T.....B..",
            ".U...F...D.",
            "HC.U..K..B.",
            "..D.T..C.U.",
            "..B..H..C..",
        },
        kClasses);
    g.PlacementMode = false;
    g.PlayerTurn = false;
    return g;
}

// The shipped default set with both fleets dropped at random into their zones (seeded),
// and the cell of a player's piece of the class with the largest Move. Returns false when
// the set cannot be read.
bool defaultSetBoard(const std::string& path, Game& g, int& x, int& y, int& move) {
    if (LoadKomaDef(g, path)) return false;
    g.Rnd = Lcg24(4242);
    for (bool player : {true, false}) {
        std::vector<std::int32_t> list;
        std::int32_t n = BuildKomaList(g, list, player);
        RandomPlace(g, list, n, player ? PlayerZone : EnemyZone, !player);
    }
    move = -1;
    for (int cy = 1; cy <= g.MaxY; ++cy)
        for (int cx = 1; cx <= g.MaxX; ++cx)
            if (g.IsMine(cx, cy) && g.infoOf(g.BanKoma(cx, cy))->Move > move) {
                move = g.infoOf(g.BanKoma(cx, cy))->Move;
                x = cx, y = cy;
            }
    return move >= 0;
}

using tv::testing::selectEveryPath;

struct Figures {
    std::int64_t median, p99;
};

template <typename Select> Figures timeIt(Game& g, int reps, Select select) {
    std::vector<std::int64_t> ns(static_cast<std::size_t>(reps));
    for (int i = 0; i < reps / 10; ++i) select(g); // warm up
    for (auto& t : ns) {
        const auto t0 = std::chrono::steady_clock::now();
        select(g);
        const auto t1 = std::chrono::steady_clock::now();
        t = std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
    }
    std::sort(ns.begin(), ns.end());
    return {ns[ns.size() / 2], ns[std::min(ns.size() - 1, ns.size() * 99 / 100)]};
}

int countMarks(const Game& g) {
    int n = 0;
    for (int y = 0; y <= g.MaxY + 1; ++y)
        for (int x = 0; x <= g.MaxX + 1; ++x) n += g.MoveMap(x, y);
    return n;
}

// Times one selection both ways on two identical boards and prints one row.
void measure(const char* what, Game& g, Game& ref, int x, int y, bool asEnemy, int reps) {
    g.CurX = ref.CurX = x;
    g.CurY = ref.CurY = y;
    SelectKoma(g, asEnemy);
    selectEveryPath(ref, asEnemy);
    const bool agree = g.MoveMap == ref.MoveMap && g.BanKoma == ref.BanKoma;
    const Figures bfs = timeIt(g, reps, [&](Game& game) { SelectKoma(game, asEnemy); });
    const Figures paths = timeIt(ref, reps, [&](Game& game) { selectEveryPath(game, asEnemy); });
    std::printf("%-38s %6d %10lld ns %9lld ns %11lld ns %11lld ns %6.1fx %s\n", what, countMarks(g),
                static_cast<long long>(bfs.median), static_cast<long long>(bfs.p99),
                static_cast<long long>(paths.median), static_cast<long long>(paths.p99),
                bfs.median > 0 ? static_cast<double>(paths.median) / static_cast<double>(bfs.median) : 0.0,
                agree ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const std::string defaultSet = argc > 2 ? argv[2] : "easy2.ini";
    struct Subject {
        const char* what;
        int x, y;
        bool asEnemy;
    };
    const Subject subjects[] = {
        {"player's fighter, Move 6 (flying)", 6, 8, false},
        {"player's destroyer, Move 5", 3, 10, false},
        {"computer's fighter, Move 6, asEnemy", 3, 3, true},
    };

    std::printf("board: 11 x 11 mid-game position, 18 pieces a side, islands and both coasts\n");
    std::printf("repetitions per figure: %d\n\n", reps);
    std::printf("%-38s %6s %12s %12s %14s %14s %7s %s\n", "selection", "marks", "bfs median", "bfs p99", "paths median",
                "paths p99", "ratio", "same marks");
    for (const Subject& s : subjects) {
        Game g = makeBoard();
        Game ref = makeBoard();
        measure(s.what, g, ref, s.x, s.y, s.asEnemy, reps);
    }

    Game g, ref;
    int x = 0, y = 0, move = 0;
    if (defaultSetBoard(defaultSet, g, x, y, move) && defaultSetBoard(defaultSet, ref, x, y, move)) {
        std::string what = "default set, largest Move (" + std::to_string(move) + ")";
        measure(what.c_str(), g, ref, x, y, false, reps);
    } else {
        std::printf("(default set %s not found: run from the program folder or pass its path)\n", defaultSet.c_str());
    }
    std::printf("\nratio = paths median / bfs median\n");
    return 0;
}
