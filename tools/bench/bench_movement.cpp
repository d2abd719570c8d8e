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

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tv;

// Piece letters: upper case the player's, lower case the computer's.
//   B battleship (2)  C cruiser (3)  D destroyer (5)  U submarine (Undersea, 2)
//   T transport (Landing, 2)  F fighter (Flying, 6)  K tank (Tank, 1)  H bomber (Hikouki, Flying, 4)
const std::string kLetters = "BCDUTFKH";

Game makeBoard() {
    KomaDefinition def;
    def.MaxX = 11;
    def.MaxY = 11;
    def.Class = static_cast<int>(kLetters.size());
    def.KomaTable.resize(kLetters.size() + 1);
    for (KomaInfo& k : def.KomaTable) k.Standings.assign(kLetters.size() + 1, Advance);
    const int moves[] = {0, 2, 3, 5, 2, 2, 6, 1, 4};
    for (std::size_t k = 0; k < def.KomaTable.size(); ++k) def.KomaTable[k].Move = moves[k];
    def.KomaTable[4].Undersea = true;
    def.KomaTable[5].Landing = true;
    def.KomaTable[6].Flying = true;
    def.KomaTable[7].Tank = true;
    def.KomaTable[8].Hikouki = true;
    def.KomaTable[8].Flying = true;
    Game g;
    g.adoptDefinition(std::move(def));

    // '.' sea, '#' land, 'E' / 'P' the computer's / the player's homeland coast.
    const char* terrain[] = {
        "....EEE....", "...........", "...........", "..#........", "..##....#..", ".....#..##.",
        ".....#.....", "........#..", "...........", "...........", "....PPP....",
    };
    const char* pieces[] = {
        "..b..h..c..", ".c.d.t.u.d.", "..f..k..b..", ".d..u..c.t.", "k.....d...b", ".C.........",
        "..T.....B..", ".U...F...D.", "HC.U..K..B.", "..D.T..C.U.", "..B..H..C..",
    };
    for (int y = 1; y <= 11; ++y) {
        for (int x = 1; x <= 11; ++x) {
            const char t = terrain[y - 1][x - 1];
            std::int32_t bits = t == '#' ? Land : t == 'E' ? (Land | EnemyHome) : t == 'P' ? (Land | PlayerHome) : 0;
            if (y <= 3) bits |= EnemyZone;
            if (y >= 9) bits |= PlayerZone;
            g.AreaMap(x, y) = bits;
            const char p = pieces[y - 1][x - 1];
            if (p == '.') continue;
            const bool computer = p >= 'a' && p <= 'z';
            const char upper = computer ? static_cast<char>(p - 'a' + 'A') : p;
            g.BanKoma(x, y) = static_cast<KomaCode>(kLetters.find(upper) + 1) + (computer ? EnemyFlag : 0);
        }
    }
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
