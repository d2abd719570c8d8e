// SPDX-License-Identifier: GPL-3.0-or-later
// The movement rules: one step onto a cell, the reach of a piece, the extra targets of
// tanks and column flyers, selection for either side, in placement and from the hand.
#include "game/game.h"
#include "game/movement.h"
#include "support/everypath.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tv {
namespace {

using testing::Picture;

// The classes of the boards below (see support/fixtures.h for the pictures). Every class
// advances onto any cell it may enter.
const testing::ClassList kClasses = {
    {.name = "ship", .letter = 'S', .move = 2, .standings = "33333333"},
    {.name = "submarine", .letter = 'U', .move = 2, .standings = "33333333", .undersea = true},
    {.name = "transport", .letter = 'T', .move = 2, .standings = "33333333", .landing = true},
    {.name = "aircraft", .letter = 'A', .move = 3, .standings = "33333333", .flying = true},
    {.name = "tank", .letter = 'K', .move = 1, .standings = "33333333", .tank = true},
    {.name = "column flyer", .letter = 'H', .move = 1, .standings = "33333333", .hikouki = true},
    {.name = "fort", .letter = 'F', .move = 0, .standings = "33333333"},
};

// A board in the game phase, before either side has the turn.
Game inPlay(Game g) {
    g.PlacementMode = false;
    g.PlayerTurn = false;
    return g;
}

// A board from a terrain and a pieces picture; an empty terrain picture means open sea
// everywhere.
Game board(std::string_view terrain, std::string_view pieces) {
    const Picture p(pieces);
    return inPlay(
        testing::makeGame(terrain.empty() ? testing::openSea(p.width(), p.height()) : Picture(terrain), p, kClasses));
}

// Open sea of this size, with no piece on it.
Game seaOf(int maxX, int maxY) { return inPlay(testing::makeGame(testing::openSea(maxX, maxY), kClasses)); }

// The marks on the playing cells as a picture: '*' marked, '.' not.
std::string marks(const Game& g) {
    std::string s;
    for (int y = 1; y <= g.MaxY; ++y) {
        if (y > 1) s += '/';
        for (int x = 1; x <= g.MaxX; ++x) s += g.MoveMap(x, y) == 0 ? '.' : g.MoveMap(x, y) == 1 ? '*' : '?';
    }
    return s;
}

// The marked cells of the ring, as "(x,y)" in column-major order.
std::string ringMarks(const Game& g) {
    std::string s;
    for (int x = 0; x <= g.MaxX + 1; ++x)
        for (int y = 0; y <= g.MaxY + 1; ++y)
            if (!g.InBoard(x, y) && g.MoveMap(x, y) != 0) {
                s += '(';
                s += std::to_string(x);
                s += ',';
                s += std::to_string(y);
                s += ')';
            }
    return s;
}

// Stale marks everywhere a selection is meant to rebuild, so that leftovers show.
void staleMarks(Game& g) {
    for (int x = 0; x <= g.MaxX; ++x)
        for (int y = 0; y <= g.MaxY; ++y) g.MoveMap(x, y) = 1;
}

// ---------------------------------------------------------------------------------------
// One step

TEST(CanEnter, TerrainAbilitiesAndOccupant) {
    struct Case {
        char terrain, occupant;
        bool flying, landing;
        bool ok, marked;
    };
    const Case cases[] = {
        {'.', '.', false, false, true, true},  // open sea
        {'.', 'S', false, false, true, false}, // own piece: may be entered, never marked
        {'.', 's', false, false, true, true},  // enemy piece: an attack
        {'^', '.', false, false, true, true},  // a homeland mark without land is sea
        {'v', '.', false, false, true, true},   {'#', '.', false, false, false, false}, // plain land stops ships...
        {'#', '.', false, true, false, false},                                          // ...and transports
        {'#', '.', true, false, true, true},                                            // but not aircraft
        {'#', 's', false, false, false, false}, // an enemy out of reach is not marked
        {'E', '.', false, false, false, false}, // a coast needs the landing ability
        {'E', '.', false, true, true, true},    // either homeland admits a transport
        {'P', '.', false, true, true, true},    {'P', 's', false, true, true, true},
        {'E', 'S', true, false, true, false},
    };
    for (const Case& c : cases) {
        Game g = board(std::string(".") + c.terrain + ".", std::string(".") + c.occupant + ".");
        SCOPED_TRACE(::testing::Message() << "terrain " << c.terrain << " occupant " << c.occupant << " flying "
                                          << c.flying << " landing " << c.landing);
        EXPECT_EQ(CanEnter(g, 2, 1, c.flying, c.landing), c.ok);
        EXPECT_EQ(marks(g), c.marked ? ".*." : "...");
    }
}

TEST(CanEnter, RefusesTheRing) {
    Game g = board("", "...");
    const int ring[][2] = {{0, 1}, {4, 1}, {2, 0}, {2, 2}, {0, 0}, {-1, 1}};
    for (const auto& c : ring) {
        EXPECT_FALSE(CanEnter(g, c[0], c[1], true, true)) << c[0] << "," << c[1];
    }
    EXPECT_EQ(marks(g), "...");
    EXPECT_EQ(ringMarks(g), "");
}

// ---------------------------------------------------------------------------------------
// Whole-map marks

TEST(ClearMoveMap, ClearsBoardAndNearRing) {
    Game g = board("", "..S./.s..");
    staleMarks(g);
    ClearMoveMap(g);
    EXPECT_EQ(marks(g), "..../....");
    EXPECT_EQ(ringMarks(g), "");
}

TEST(MarkZone, MarksFreeCellsCarryingEveryBitOfTheMask) {
    struct Case {
        const char* what;
        const char* terrain;
        const char* pieces;
        std::int32_t mask;
        const char* marks;
    };
    const Case cases[] = {
        {"player zone", "eee/.../pZw", ".s./.../...", PlayerZone, ".../.../***"},
        {"occupied cells stay unmarked", "eee/.../pZw", ".../.../S.s", PlayerZone, ".../.../.*."},
        {"zone fully occupied", "eee/.../ppp", ".../.../SUs", PlayerZone, ".../.../..."},
        {"computer zone", "eee/.../pZw", "..s/.../...", EnemyZone, "**./.../..."},
        {"both bits needed", "eee/.../pZw", ".../.../...", PlayerZone | PlayerHome, ".../.../..*"},
        {"land bit with zone bit", "eee/.../pZw", ".../.../...", PlayerZone | Land, ".../.../.*."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = board(c.terrain, c.pieces);
        staleMarks(g);
        MarkZone(g, c.mask);
        EXPECT_EQ(marks(g), c.marks);
        EXPECT_EQ(ringMarks(g), ""); // row 0 and column 0 are assigned too
    }
}

// ---------------------------------------------------------------------------------------
// Reach

TEST(SpreadMove, RangeBoundsTheSearch) {
    Game g = board("", "...../...../..S../...../.....");
    for (std::int32_t range : {0, -3}) {
        ClearMoveMap(g);
        SpreadMove(g, 3, 3, range, false, false);
        EXPECT_EQ(marks(g), "...../...../...../...../.....") << "range " << range;
    }
    ClearMoveMap(g);
    SpreadMove(g, 3, 3, 1, false, false);
    EXPECT_EQ(marks(g), "...../..*../.*.*./..*../.....");
    // A range far beyond the board still ends, with every cell but the start marked.
    ClearMoveMap(g);
    SpreadMove(g, 3, 3, 1000000, false, false);
    EXPECT_EQ(marks(g), "*****/*****/**.**/*****/*****");
    EXPECT_EQ(ringMarks(g), "");
}

// A selection in the game phase: its marks, the ring marks, and that it selected the cell
// and left the board alone.
struct SelectCase {
    const char* what;
    const char* terrain;
    const char* pieces;
    int x, y;
    bool asEnemy;
    const char* marks;
    const char* ring = "";
};

void checkSelection(const SelectCase& c) {
    SCOPED_TRACE(c.what);
    Game g = board(c.terrain, c.pieces);
    const Grid before = g.BanKoma;
    staleMarks(g);
    g.CurX = c.x;
    g.CurY = c.y;
    SelectKoma(g, c.asEnemy);
    EXPECT_EQ(marks(g), c.marks);
    EXPECT_EQ(ringMarks(g), c.ring);
    EXPECT_TRUE(g.Selecting);
    EXPECT_EQ(g.SelX, c.x);
    EXPECT_EQ(g.SelY, c.y);
    EXPECT_EQ(g.BanKoma, before);
}

TEST(SelectKoma, BlockingAndPassingThrough) {
    const SelectCase cases[] = {
        {"own ship blocks", "", "...../.SS../.....", 2, 2, false, "***../*..../***.."},
        {"own submarine is passed", "", "...../.SU../.....", 2, 2, false, "***../*..*./***.."},
        {"enemy ship is marked and blocks", "", "...../.Ss../.....", 2, 2, false, "***../*.*../***.."},
        {"enemy submarine is marked and passed", "", "...../.Su../.....", 2, 2, false, "***../*.**./***.."},
        {"aircraft passes over both sides", "", "ASs...", 1, 1, false, "..**.."},
        {"aircraft over an own submarine", "", "AU.s..", 1, 1, false, "..**.."},
        {"submarine passes an enemy submarine", "", "Uu.s", 1, 1, false, ".**."},
        {"move 0 marks nothing", "", ".S./.F./...", 2, 2, false, ".../.../..."},
    };
    for (const SelectCase& c : cases) checkSelection(c);
}

TEST(SelectKoma, TerrainOfEachStep) {
    const SelectCase cases[] = {
        {"ship: plain land and coast refuse", "#.E", ".S.", 2, 1, false, "..."},
        {"ship: homeland marks on sea are sea", "^.v", ".S.", 2, 1, false, "*.*"},
        {"ship: land blocks the way on", ".#...", "..S..", 3, 1, false, "...**"},
        {"ship: enemy on plain land is out of reach", "#..", "sS.", 2, 1, false, "..*"},
        {"transport: enemy coast only", "#.E", ".T.", 2, 1, false, "..*"},
        {"transport: own coast only", "P.#", ".T.", 2, 1, false, "*.."},
        {"transport: ashore but not inland", ".P#", "T..", 1, 1, false, ".*."},
        {"computer transport: either coast", "E.P", ".t.", 2, 1, true, "*.*"},
        {"aircraft: plain land and coast", "#.E", ".A.", 2, 1, false, "*.*"},
        {"aircraft: on over land", "##..", "..A.", 3, 1, false, "**.*"},
    };
    for (const SelectCase& c : cases) checkSelection(c);
}

TEST(SelectKoma, TankAndColumnFlyerExtras) {
    const SelectCase cases[] = {
        {"tank on row 1: nothing extra", "", ".K./.../.../.../.../...", 2, 1, false, "*.*/.*./.../.../.../..."},
        {"tank on row 2: only the ring mark", "", ".../.K./.../.../.../...", 2, 2, false, ".*./*.*/.*./.../.../...",
         "(2,0)"},
        {"tank on row 5: over land and a blocker", ".../.../.#./.../.../...", ".../.../.../.S./.K./...", 2, 5, false,
         ".../.../.*./.../*.*/.*."},
        {"tank on row 5: not onto its own piece", "", ".../.../.S./.../.K./...", 2, 5, false,
         ".../.../.../.*./*.*/.*."},
        {"tank on row 5: onto an enemy behind an enemy", "", ".../.../.s./.s./.K./...", 2, 5, false,
         ".../.../.*./.*./*.*/.*."},
        {"computer tank also jumps towards row 1", "", ".../.../.S./.../.k./...", 2, 5, true,
         ".../.../.*./.*./*.*/.*."},
        {"column flyer: whole column but own pieces", ".#./.../.../.../...", ".../.S./.H./.s./...", 2, 3, false,
         ".*./.../*.*/.*./.*."},
        {"computer column flyer skips computer pieces", "", ".s./.S./.h./.U./.s.", 2, 3, true, ".../.*./*.*/.*./..."},
    };
    for (const SelectCase& c : cases) checkSelection(c);
}

TEST(SelectKoma, OnTheComputersBehalf) {
    const SelectCase cases[] = {
        // The player's submarine and ship are marked; the other computer ship is its own side.
        {"computer ship", "", ".U.../.sS../.s...", 2, 2, true, "***../*.*../*...."},
        // There is no mover: the cell is selected with nothing to move to.
        {"empty cell", "", ".../.../...", 2, 2, true, ".../.../..."},
        // A player's piece is selected with no marks (see SelectKoma).
        {"player's piece", "", ".s./.S./...", 2, 2, true, ".../.../..."},
        {"player's aircraft", "", ".s./.A./...", 2, 2, true, ".../.../..."},
    };
    for (const SelectCase& c : cases) checkSelection(c);
}

TEST(SelectKoma, NothingChangesWithoutAPieceToSelect) {
    struct Case {
        const char* what;
        bool placement, asEnemy;
        int x, y;
    };
    const Case cases[] = {
        {"empty cell", false, false, 1, 1},
        {"computer piece", false, false, 2, 1},
        {"placement: empty cell", true, false, 1, 1},
        {"placement: computer piece", true, false, 2, 1},
        {"placement: computer piece for the computer", true, true, 2, 1},
        {"placement: empty cell for the computer", true, true, 1, 1},
        {"scratch cell off the board", false, false, 0, 0},
        {"scratch cell off the board, placement", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = board("ppp/ppp", ".s./.S.");
        g.BanKoma(0, 0) = testing::pieceCode(kClasses, 'S'); // the last defender of an outcome look-up
        g.PlacementMode = c.placement;
        g.Selecting = true;
        g.SelX = 2;
        g.SelY = 2;
        g.MoveMap(3, 1) = 1;
        const Game before = g;
        g.CurX = c.x;
        g.CurY = c.y;
        SelectKoma(g, c.asEnemy);
        EXPECT_TRUE(g.Selecting);
        EXPECT_EQ(g.SelX, 2);
        EXPECT_EQ(g.SelY, 2);
        EXPECT_EQ(g.MoveMap, before.MoveMap);
        EXPECT_EQ(g.BanKoma, before.BanKoma);
    }
}

TEST(SelectKoma, ComputerSelectionLeavesOddCodesAlone) {
    // Codes only outside data can produce: beyond 255, negative, a computer piece of class
    // 0, and pieces of classes with no table entry.
    Game g = board("", "..../.s../....");
    g.BanKoma(1, 1) = 300;
    g.BanKoma(2, 1) = -5;
    g.BanKoma(3, 1) = 127;
    g.BanKoma(4, 1) = EnemyFlag + 100;
    g.BanKoma(1, 3) = EnemyFlag;
    const Grid before = g.BanKoma;
    struct Case {
        int x, y;
        bool anyMark;
    };
    const Case cases[] = {{2, 2, true}, {1, 3, false}, {4, 1, false}, {3, 1, false}, {1, 1, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << c.x << "," << c.y);
        staleMarks(g);
        g.Selecting = false;
        g.CurX = c.x;
        g.CurY = c.y;
        SelectKoma(g, true);
        EXPECT_EQ(g.BanKoma, before);
        EXPECT_TRUE(g.Selecting);
        EXPECT_EQ(g.SelX, c.x);
        EXPECT_EQ(g.SelY, c.y);
        EXPECT_EQ(marks(g) != "..../..../....", c.anyMark) << marks(g);
        EXPECT_EQ(ringMarks(g), "");
    }
}

TEST(SelectKoma, PlacementMarksFreeZoneCells) {
    for (bool asEnemy : {false, true}) {
        SCOPED_TRACE(asEnemy ? "for the computer" : "for the player");
        Game g = board("eeee/pp../ppZp", "s.../.S../..T.");
        g.PlacementMode = true;
        staleMarks(g);
        g.CurX = 2;
        g.CurY = 2;
        SelectKoma(g, asEnemy);
        EXPECT_TRUE(g.Selecting);
        EXPECT_EQ(g.SelX, 2);
        EXPECT_EQ(g.SelY, 2);
        EXPECT_EQ(marks(g), "..../*.../**.*");
        EXPECT_EQ(ringMarks(g), "");
    }
}

// ---------------------------------------------------------------------------------------
// The hand

TEST(SelectOki, PicksUpOnlyFromAFilledSlot) {
    struct Case {
        int handX, handY;
        bool picked;
    };
    const Case cases[] = {
        {0, 0, true},   {0, 1, true},  {0, 2, false}, // a negative entry is empty
        {0, 3, false},                                // the closing 0
        {0, 4, false},                                // past the end of the list
        {1, 0, false},                                // second column, index 7
        {0, -1, false},                               // before the start
        {-1, 0, false}, {-1, 8, true},                // the index counts, not the two parts: -7 + 8 = 1
    };
    for (const Case& c : cases) {
        for (bool selectingBefore : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "slot " << c.handX << "," << c.handY << " selecting before " << selectingBefore);
            Game g = board("..../pp../pppp", "s.../..../.S..");
            g.OkiList = {1, 3, -2, 0};
            g.OkiCount = 2;
            g.MoveMap(4, 1) = 1; // marks of an earlier selection
            g.Selecting = selectingBefore;
            g.SelX = 2;
            g.SelY = 3;
            const Game before = g;
            g.HandX = c.handX;
            g.HandY = c.handY;
            SelectOki(g);
            EXPECT_EQ(g.SelX, 0);
            EXPECT_EQ(g.SelY, c.handX * 7 + c.handY);
            EXPECT_EQ(g.Selecting, c.picked || selectingBefore);
            if (c.picked)
                EXPECT_EQ(marks(g), "..../**../*.**");
            else
                EXPECT_EQ(g.MoveMap, before.MoveMap);
            EXPECT_EQ(g.BanKoma, before.BanKoma);
            EXPECT_EQ(g.OkiList, before.OkiList);
            EXPECT_EQ(g.OkiCount, before.OkiCount);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The breadth-first search against the path-by-path definition

using testing::spreadEveryPath;

std::string describe(const Game& g, int x, int y, std::int32_t range, bool flying, bool landing) {
    std::ostringstream out;
    out << "board " << g.MaxX << "x" << g.MaxY << " start " << x << "," << y << " range " << range << " flying "
        << flying << " landing " << landing << "\nterrain / code per row:\n";
    for (int row = 1; row <= g.MaxY; ++row) {
        for (int col = 1; col <= g.MaxX; ++col) out << g.AreaMap(col, row) << "/" << g.BanKoma(col, row) << " ";
        out << "\n";
    }
    return out.str();
}

TEST(SpreadMove, MatchesFollowingEveryPath) {
    constexpr int kCases = 12000;
    std::mt19937 rng(0x7a7e11e);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    int casesWithMarks = 0;
    for (int n = 0; n < kCases; ++n) {
        Game g = seaOf(between(1, 12), between(1, 12));
        for (int y = 1; y <= g.MaxY; ++y) {
            for (int x = 1; x <= g.MaxX; ++x) {
                g.AreaMap(x, y) = (chance(0.35) ? Land : 0) | (chance(0.15) ? EnemyHome : 0) |
                                  (chance(0.15) ? PlayerHome : 0) | (chance(0.2) ? PlayerZone : 0) |
                                  (chance(0.2) ? EnemyZone : 0);
                if (chance(0.45)) {
                    const int k = between(1, static_cast<int>(kClasses.size()));
                    g.BanKoma(x, y) = k + (chance(0.5) ? EnemyFlag : 0);
                }
            }
        }
        const int x = between(1, g.MaxX), y = between(1, g.MaxY);
        g.BanKoma(x, y) = between(1, static_cast<int>(kClasses.size())); // the mover
        const std::int32_t range = between(0, 6);
        const bool flying = chance(0.3), landing = chance(0.4);

        Game bfs = g, paths = g;
        SpreadMove(bfs, x, y, range, flying, landing);
        spreadEveryPath(paths, x, y, range, flying, landing);
        if (bfs.MoveMap != paths.MoveMap || bfs.BanKoma != g.BanKoma) {
            ADD_FAILURE() << "case " << n << ": " << describe(g, x, y, range, flying, landing) << "breadth-first:\n"
                          << marks(bfs) << " ring " << ringMarks(bfs) << "\nevery path:\n"
                          << marks(paths) << " ring " << ringMarks(paths);
            return;
        }
        if (marks(bfs).find('*') != std::string::npos) ++casesWithMarks;
    }
    // The generator has to exercise real searches, not mostly empty ones.
    EXPECT_GT(casesWithMarks, kCases / 2);
}

// The computer's piece is looked at as the player's rules see it on a board with the sides
// swapped. Selecting it must mark exactly what turning the board over, selecting it as
// the player's and turning the board back marks, on random boards with every ability,
// stray codes in the ring, and 128 (a computer "piece" of class 0, which no swap turns).
TEST(SelectKoma, TheComputersMarksAreThoseOfTheBoardTurnedOver) {
    constexpr int kCases = 6000;
    std::mt19937 rng(0x5ea51de);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int classes = static_cast<int>(kClasses.size());

    int casesWithMarks = 0;
    for (int n = 0; n < kCases; ++n) {
        Game g = seaOf(between(1, 12), between(1, 12));
        for (int y = 0; y <= g.MaxY + 1; ++y) {
            for (int x = 0; x <= g.MaxX + 1; ++x) {
                if (!g.InBoard(x, y)) {
                    if (chance(0.1)) g.BanKoma(x, y) = between(0, 255); // what scratch use leaves
                    continue;
                }
                g.AreaMap(x, y) =
                    (chance(0.3) ? Land : 0) | (chance(0.15) ? EnemyHome : 0) | (chance(0.15) ? PlayerHome : 0);
                if (chance(0.5))
                    g.BanKoma(x, y) = chance(0.05) ? EnemyFlag : between(1, classes) + (chance(0.5) ? EnemyFlag : 0);
            }
        }
        const int x = between(1, g.MaxX), y = between(1, g.MaxY);
        g.BanKoma(x, y) = EnemyFlag + between(1, classes); // the computer's mover

        Game inPlace = g;
        inPlace.CurX = x, inPlace.CurY = y;
        staleMarks(inPlace);
        SelectKoma(inPlace, true);

        Game turned = g;
        turned.SwapSides();
        turned.CurX = x, turned.CurY = y;
        staleMarks(turned);
        SelectKoma(turned, false);
        turned.SwapSides();

        if (inPlace.MoveMap != turned.MoveMap || inPlace.BanKoma != g.BanKoma) {
            ADD_FAILURE() << "case " << n << " mover " << x << "," << y << ": in place\n"
                          << marks(inPlace) << " ring " << ringMarks(inPlace) << "\nturned over:\n"
                          << marks(turned) << " ring " << ringMarks(turned);
            return;
        }
        if (marks(inPlace).find('*') != std::string::npos) ++casesWithMarks;
    }
    EXPECT_GT(casesWithMarks, kCases / 2);
}

} // namespace
} // namespace tv
