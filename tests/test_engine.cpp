// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's view and inference: a side's view holds nothing of the other side's
// classes, so two games that differ only there look the same and get the same move;
// what the moves of a game reveal narrows the hidden pieces' classes, never past the
// truth; sampled worlds keep to the counts and the sets; and the moves it picks are legal.
#include "control/menucommands.h"
#include "control/startup.h"
#include "engine/engine.h"
#include "engine/inference.h"
#include "game/battle.h"
#include "game/movement.h"
#include "game/placement.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace tv;
using engine::ClassSet;
using tv::Side;

// Six classes (transport, destroyer, cruiser, submarine, fighter, mine); the rows give
// the outcome against the empty cell and the classes in order. The destroyer beats
// transports and fighters, trades with destroyers and falls to cruisers, submarines and
// mines; cruisers and submarines both beat it, so from its side they look alike, and
// both advance onto an empty cell.
const tv::testing::ClassList kClasses = {
    {.letter = 'T', .move = 1, .standings = "3200000", .landing = true, .pNumber = 2, .eNumber = 2},
    {.letter = 'D', .move = 2, .standings = "3120010", .pNumber = 2, .eNumber = 2},
    {.letter = 'C', .move = 1, .standings = "3112100", .pNumber = 2, .eNumber = 2},
    {.letter = 'S', .move = 1, .standings = "3102110", .undersea = true, .pNumber = 2, .eNumber = 2},
    {.letter = 'F', .move = 2, .standings = "3111110", .flying = true, .pNumber = 1, .eNumber = 1},
    {.letter = 'M', .move = 0, .standings = "0000000", .pNumber = 1, .eNumber = 1},
};

// Seven columns, nine rows; the computer's homeland coast at the top, the player's below.
const char* const kTerrain = "...EE../......./......./......./......./......./......./......./...PP..";

int classNumber(char letter) { return classOf(tv::testing::pieceCode(kClasses, letter)); }

ClassSet setOf(const std::string& letters) {
    ClassSet s;
    for (char c : letters) s.set(static_cast<std::size_t>(classNumber(c)));
    return s;
}

// A game in play on the small board with these pieces, its history empty.
Game started(const char* pieces) {
    Game g = tv::testing::makeGame(tv::testing::Picture(kTerrain), tv::testing::Picture(pieces), kClasses);
    g.PlacementMode = false;
    g.PlayerTurn = true;
    g.StartBan = g.BanKoma;
    return g;
}

struct Step {
    int fromX, fromY, toX, toY;
};

// Plays board moves through the game's own move routine, whoever is to move.
void play(Game& g, const std::vector<Step>& steps) {
    ScriptedFrontend frontend;
    for (const Step& s : steps) {
        g.CurX = s.fromX;
        g.CurY = s.fromY;
        g.Selecting = false;
        SelectKoma(g, !g.PlayerTurn);
        ASSERT_GT(g.MoveMap(s.toX, s.toY), 0) << s.fromX << "," << s.fromY << " -> " << s.toX << "," << s.toY;
        g.CurX = s.toX;
        g.CurY = s.toY;
        MoveKoma(g, frontend, false);
        ASSERT_FALSE(g.PlacementMode) << "the game ended";
    }
}

// The two games differ only in the computer's hidden classes: cruisers and submarines
// trade places. The player's destroyer attacks one of them and loses either way, and
// the other advances onto an empty cell, so the player sees the same in both games.
TEST(EngineFairness, GamesThatDifferOnlyInHiddenClassesLookTheSameAndGetTheSameMove) {
    const char* a = "t.c.s.f/..m.t../.c.s.../......./......./......./..D.D../.T.C.T./..S.MF.";
    const char* b = "t.s.c.f/..m.t../.s.c.../......./......./......./..D.D../.T.C.T./..S.MF.";
    Game one = started(a), two = started(b);
    const std::vector<Step> moves = {{3, 7, 3, 5}, {4, 3, 4, 4}, {3, 5, 4, 4},
                                     {2, 3, 2, 4}, {5, 7, 5, 6}, {1, 1, 1, 2}};
    play(one, moves);
    play(two, moves);
    ASSERT_EQ(one.History.size(), moves.size());
    ASSERT_NE(one.History, two.History); // the records themselves hold the classes
    EXPECT_EQ(one.History[2].outcome, DefenderWins);

    const engine::View seenInOne = engine::viewOf(one, Side::Player), seenInTwo = engine::viewOf(two, Side::Player);
    EXPECT_EQ(seenInOne, seenInTwo);
    // The computer knows its own classes, so its views differ.
    EXPECT_NE(engine::viewOf(one, Side::Computer), engine::viewOf(two, Side::Computer));

    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const engine::Budget budget{300, 0};
        const engine::Decision first = engine::chooseMove(seenInOne, budget, seed);
        const engine::Decision second = engine::chooseMove(seenInTwo, budget, seed);
        ASSERT_TRUE(first.found);
        EXPECT_EQ(first.move, second.move) << "seed " << seed;
        EXPECT_EQ(first.playouts, second.playouts);
    }
}

// What one observed move leaves possible for the hidden piece that ends on a cell.
struct Narrowing {
    const char* what;
    const char* pieces;
    std::vector<Step> moves;
    int x, y;             // where the hidden piece stands afterwards
    const char* possible; // the classes it may still be
};

// Names the case in test listings (the default would dump the struct's bytes, pointers
// included, so the names would change from build to build).
void PrintTo(const Narrowing& c, std::ostream* os) { *os << c.what; }

class EngineInference : public ::testing::TestWithParam<Narrowing> {};

TEST_P(EngineInference, NarrowsToWhatTheMovesAllow) {
    const Narrowing& c = GetParam();
    Game g = started(c.pieces);
    play(g, c.moves);
    const engine::View view = engine::viewOf(g, Side::Player);
    const engine::Rules rules(view);
    const engine::Knowledge k = engine::infer(view, rules);
    ASSERT_TRUE(k.replayed);
    const int id = k.idAt[static_cast<std::size_t>(view.cellOf(c.x, c.y))];
    ASSERT_GE(id, 0);
    const ClassSet& possible = k.ids[static_cast<std::size_t>(id)].possible;
    EXPECT_EQ(possible, setOf(c.possible)) << c.what;
    EXPECT_TRUE(possible.test(static_cast<std::size_t>(classOf(g.BanKoma(c.x, c.y)))))
        << c.what << ": the truth is gone";
}

// Each board starts with the player to move; his moves come first in each list.
INSTANTIATE_TEST_SUITE_P(Cases, EngineInference,
                         ::testing::Values(
                             // It held against our destroyer: transports and fighters lose to one, and a
                             // destroyer would have gone down with it.
                             Narrowing{"beat our destroyer",
                                       "......./..c..../......./..D..../......./......./......./......./T......",
                                       {{3, 4, 3, 2}},
                                       3,
                                       2,
                                       "CSM"},
                             Narrowing{"stepped onto an empty cell",
                                       "......./..s..../......./......./......./......./.....D./......./T......",
                                       {{6, 7, 6, 6}, {3, 2, 3, 3}},
                                       3,
                                       3,
                                       "TDCS"},
                             Narrowing{"went two cells",
                                       "......./..d..../......./......./......./......./.....D./......./T......",
                                       {{6, 7, 6, 6}, {3, 2, 3, 4}},
                                       3,
                                       4,
                                       "D"},
                             Narrowing{"sank our destroyer",
                                       "......./..c..../......./..D..../......./......./......./......./T......",
                                       {{3, 4, 3, 5}, {3, 2, 3, 3}, {3, 5, 3, 4}, {3, 3, 3, 4}},
                                       3,
                                       4,
                                       "C"},
                             // It went through a cell of its own side that may hold a submarine: that path is
                             // never ruled out, so a destroyer stays possible.
                             Narrowing{"passed a hidden piece",
                                       "......./..d..../..s..../......./......./......./.....D./......./T......",
                                       {{6, 7, 6, 6}, {3, 2, 3, 4}},
                                       3,
                                       4,
                                       "D"},
                             Narrowing{"an aircraft",
                                       "......./..f..../......./......./......./......./.....D./......./T......",
                                       {{6, 7, 6, 6}},
                                       3,
                                       2,
                                       "F"}));

// A transport one step from the other side's homeland lands, for either side.
TEST(EngineSearch, LandsATransportWhenItCan) {
    Game g = started("......./...T.../......./......./.c...../......./....D../...t.../.......");
    for (Side side : {Side::Player, Side::Computer}) {
        g.PlayerTurn = side == Side::Player;
        const engine::Decision d = engine::chooseMove(engine::viewOf(g, side), engine::Budget{200, 0}, 5);
        ASSERT_TRUE(d.found);
        const LegalMove landing = side == Side::Player ? LegalMove{4, 2, 4, 1} : LegalMove{4, 8, 4, 9};
        EXPECT_EQ(d.move, landing);
    }
}

// A side with no piece that can move gets no move; one that can gets one.
// The draw comes when every mobile piece of each side stands past the middle row. Here
// the player's destroyer is his last mobile piece in his own half (rows 7 to 9): should it
// leave, the computer's destroyer need only step down to row 6 to draw the game.
TEST(EngineSearch, KeepsAMobilePieceInItsOwnHalfSoTheOtherSideCannotDraw) {
    Game g = started("......./.....C./m....../......./...d.../......./.D...../......./.......");
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        const engine::Decision d = engine::chooseMove(engine::viewOf(g, Side::Player), engine::Budget{400, 0}, seed);
        ASSERT_TRUE(d.found);
        const bool destroyerStays = !(d.move.fromX == 2 && d.move.fromY == 7) || d.move.toY >= 7;
        EXPECT_TRUE(destroyerStays) << "seed " << seed << ": " << d.move.fromX << "," << d.move.fromY << " -> "
                                    << d.move.toX << "," << d.move.toY;
    }
}

// A hidden ship one step from the player's homeland may be a transport about to land: the
// player's destroyer beside it attacks, though it loses to most of what the ship could be.
// The search samples, so the test asks it of three seeds in four rather than of every one.
TEST(EngineSearch, StopsAPieceThatMayBeATransportAboutToLand) {
    Game g = started(".s...../.c...d./......./T...C../......./.D..C../...t.../..D..../.......");
    g.PlayerTurn = false;
    play(g, {{4, 7, 4, 8}}); // it has moved: not the mine
    int attacks = 0;
    const int seeds = 12;
    for (int seed = 1; seed <= seeds; ++seed) {
        const engine::Decision d = engine::chooseMove(engine::viewOf(g, Side::Player), engine::Budget{1000, 0},
                                                      static_cast<std::uint64_t>(seed));
        ASSERT_TRUE(d.found);
        if (d.move == LegalMove{3, 8, 4, 8}) ++attacks;
    }
    EXPECT_GE(attacks, seeds * 3 / 4);
}

TEST(EngineSearch, FindsNoMoveOnlyWhenThereIsNone) {
    Game g = started("......./...m.../......./......./......./......./....D../......./.......");
    EXPECT_FALSE(engine::chooseMove(engine::viewOf(g, Side::Computer), engine::Budget{50, 0}, 1).found);
    EXPECT_TRUE(engine::chooseMove(engine::viewOf(g, Side::Player), engine::Budget{50, 0}, 1).found);
}

// The value of a search is the estimate for the side to move; a landing at once is worth
// 1, no move 0, a single move the estimate of its own playouts; with the other side to
// move the playouts give it the first move.
TEST(EngineSearch, TheValueIsTheEstimateOfTheSideToMove) {
    const engine::Budget budget{200, 0};
    Game landing = started("......./...T.../......./......./.c...../......./....D../...t.../.......");
    const engine::View seen = engine::viewOf(landing, Side::Player);
    EXPECT_EQ(engine::chooseMove(seen, budget, 5).value, 1.0);
    EXPECT_EQ(engine::estimate(seen, Side::Player, budget, 5).value, 1.0);
    // The computer first: the hidden ship before the player's homeland may be a transport.
    const engine::Estimate first = engine::estimate(seen, Side::Computer, budget, 5);
    EXPECT_EQ(first.playouts, budget.playouts);
    EXPECT_LT(first.value, 1.0);
    EXPECT_EQ(engine::estimate(seen, Side::Computer, budget, 5).value, first.value);

    Game stuck = started("......./...m.../......./......./......./......./....D../......./.......");
    EXPECT_EQ(engine::chooseMove(engine::viewOf(stuck, Side::Computer), budget, 1).value, 0.0);

    Game single = started(".c...../......./......./......./......./......./......./......./TM.....");
    const engine::Decision only = engine::chooseMove(engine::viewOf(single, Side::Player), budget, 1);
    ASSERT_TRUE(only.found);
    EXPECT_EQ(only.playouts, 0);
    const engine::Estimate forced = engine::estimate(engine::viewOf(single, Side::Player), Side::Player, budget, 1);
    EXPECT_EQ(forced.playouts, budget.playouts);
    EXPECT_GE(forced.value, 0.0);
    EXPECT_LE(forced.value, 1.0);

    Game open = started("......./.....C./m....../......./...d.../......./.D...../......./.......");
    const engine::Decision chosen = engine::chooseMove(engine::viewOf(open, Side::Player), budget, 2);
    const engine::Estimate valued = engine::estimate(engine::viewOf(open, Side::Player), Side::Player, budget, 2);
    EXPECT_EQ(chosen.playouts, budget.playouts);
    EXPECT_EQ(valued.playouts, chosen.playouts);
    EXPECT_EQ(valued.value, chosen.value);
    EXPECT_NE(chosen.value, 0.5); // a mean of playouts, not the value of nothing known
}

// Random games on each shipped set: at every tenth move, for both sides, the hidden
// pieces' sets hold their true classes, every sampled world keeps to the sets and the
// starting counts (the dead included), and the engine's move is one the game allows.
class EngineOnShippedSet : public ::testing::TestWithParam<const char*> {};

TEST_P(EngineOnShippedSet, SamplesKeepToTheCountsAndTheSetsAndMovesAreLegal) {
    Game game;
    ScriptedFrontend frontend;
    const StartupOptions startup{TV_PROGRAM_DIR, "test_engine", "", 7};
    ASSERT_TRUE(Form_Load(game, frontend, startup));
    game.MsgDisp = false;
    game.KomaData = GetParam();
    ASSERT_TRUE(ApplyKomaData(game, frontend));
    engine::Rng dice(11);
    int checkedPositions = 0;
    for (int n = 0; n < 4; ++n) {
        MenuFile_Click(game, frontend, FileEntry::RandomPlace);
        MenuConn_Click(game, frontend, n % 2 == 0 ? ConnEntry::StartFirst : ConnEntry::StartSecond);
        for (int ply = 0; ply < 120 && !game.PlacementMode; ++ply) {
            const bool computer = !game.PlayerTurn;
            if (ply % 10 == 0) {
                for (Side side : {Side::Player, Side::Computer}) {
                    const engine::View view = engine::viewOf(game, side);
                    const engine::Rules rules(view);
                    const engine::Knowledge k = engine::infer(view, rules);
                    ASSERT_TRUE(k.replayed);
                    ASSERT_GE(k.unseen, 0);
                    for (std::size_t i = 0; i < k.idAt.size(); ++i) {
                        if (k.idAt[i] < 0) continue;
                        const int x = rules.xOf(static_cast<int>(i)), y = rules.yOf(static_cast<int>(i));
                        ASSERT_TRUE(k.ids[static_cast<std::size_t>(k.idAt[i])].possible.test(
                            static_cast<std::size_t>(classOf(game.BanKoma(x, y)))))
                            << "the true class of " << x << "," << y << " is ruled out";
                    }
                    std::vector<int> classes;
                    for (int sample = 0; sample < 30; ++sample) {
                        ASSERT_EQ(engine::sampleClasses(k, rules, dice, classes), 2);
                        std::vector<int> used(static_cast<std::size_t>(rules.classCount() + 1), 0);
                        for (std::size_t id = 0; id < classes.size(); ++id) {
                            ASSERT_TRUE(k.ids[id].possible.test(static_cast<std::size_t>(classes[id])));
                            ++used[static_cast<std::size_t>(classes[id])];
                        }
                        for (int c = 1; c <= rules.classCount(); ++c)
                            ASSERT_LE(used[static_cast<std::size_t>(c)], rules.count(k.hiddenSide, c));
                    }
                }
                ++checkedPositions;
            }
            // The side to move plays the engine's move every third turn, a random one otherwise.
            LegalMove move;
            if (ply % 3 == 0) {
                const engine::Decision d = engine::chooseMove(
                    engine::viewOf(game, computer ? Side::Computer : Side::Player), engine::Budget{60, 0}, dice.next());
                ASSERT_TRUE(d.found);
                move = d.move;
            } else {
                const std::vector<LegalMove> all = LegalMoves(game, computer ? Side::Computer : Side::Player);
                ASSERT_FALSE(all.empty());
                move = all[static_cast<std::size_t>(dice.below(static_cast<int>(all.size())))];
            }
            game.CurX = move.fromX;
            game.CurY = move.fromY;
            game.Selecting = false;
            SelectKoma(game, computer);
            ASSERT_GT(game.MoveMap(move.toX, move.toY), 0) << "not a legal move";
            game.CurX = move.toX;
            game.CurY = move.toY;
            MoveKoma(game, frontend, false);
        }
        if (!game.PlacementMode) ReGame(game);
    }
    EXPECT_GT(checkedPositions, 20);
}

INSTANTIATE_TEST_SUITE_P(Sets, EngineOnShippedSet,
                         ::testing::Values("easy2.ini", "naikai.inf", "guntou.inf", "taiyou.inf"));

// A board resumed with fewer pieces than the counts and no record: the missing pieces
// are dead of unknown classes, and samples still keep to the counts.
TEST(EngineInferenceResumed, FewerPiecesThanTheCountsAndNoRecord) {
    Game g = started("....c../...s.../......./......./......./......./....D../......./T......");
    const engine::View view = engine::viewOf(g, Side::Player);
    const engine::Rules rules(view);
    const engine::Knowledge k = engine::infer(view, rules);
    EXPECT_TRUE(k.replayed);
    ASSERT_EQ(k.ids.size(), 2u);
    EXPECT_EQ(k.unseen, 10 - 2);
    engine::Rng rng(3);
    std::vector<int> classes;
    int seen[8] = {};
    for (int sample = 0; sample < 200; ++sample) {
        ASSERT_EQ(engine::sampleClasses(k, rules, rng, classes), 2);
        for (int c : classes) ++seen[c];
    }
    // Both pieces are ships; every ship class with a count turns up, the fighter never.
    for (char letter : std::string("TDCSM")) EXPECT_GT(seen[classNumber(letter)], 0) << letter;
    EXPECT_EQ(seen[classNumber('F')], 0);
}

} // namespace
