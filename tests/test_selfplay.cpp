// SPDX-License-Identifier: GPL-3.0-or-later
// The signature of a fixed self-play run on the shipped default set: the opponent against
// a seeded random player. Every move of both sides feeds the signature, so any change in
// what the opponent, the rules, the placement or the default set do shows here at once.
// After a change of behaviour that is meant, run
//   taravelle-sim --seed 7 --games 4 --moves 200
// and take the new signature it prints.
#include "tools/sim/selfplay.h"

#include <gtest/gtest.h>

namespace {

using tv::sim::Ending;

TEST(SelfPlay, SignatureOfTheFixedRunAndItsRepeat) {
    tv::sim::SelfPlayOptions o;
    o.programDir = TV_PROGRAM_DIR;
    o.definition = "easy2.ini";
    o.seed = 7;
    o.games = 4;
    o.moveCap = 200;
    const tv::sim::SelfPlayRun run = tv::sim::runSelfPlay(o);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.inconsistency, ""); // checked after every move
    ASSERT_EQ(run.games.size(), 4u);
    EXPECT_EQ(run.signature, 0x213115b910fccda7ull);

    int counted = 0;
    for (const tv::sim::GameRecord& g : run.games) {
        counted += g.moves;
        EXPECT_LE(g.moves, o.moveCap);
        EXPECT_NE(g.ending, Ending::ComputerStuck); // the opponent found a move every turn
        EXPECT_NE(g.ending, Ending::Refused);
    }
    EXPECT_EQ(counted, run.moves);

    // A second run in the same process plays the very same games: nothing carries over
    // from one run to the next.
    const tv::sim::SelfPlayRun again = tv::sim::runSelfPlay(o);
    EXPECT_EQ(again.signature, run.signature);
    EXPECT_EQ(again.moves, run.moves);
}

// The wide sets: every game of a seeded run ends by the rules, none is called off at the
// move cap, the computer wins most of them and few are drawn. Seed 2 is one on which the
// island set's earlier chart left game 79 unfinished; on the wide ocean, seed 3 is the
// seed of 1..3 that drew most when the set was tuned (14 of 300).
TEST(SelfPlay, EveryGameOnTheWideSetsEnds) {
    struct Case {
        const char* set;
        std::uint32_t seed;
    };
    for (const Case& c : {Case{"guntou.inf", 2}, Case{"taiyou.inf", 3}}) {
        SCOPED_TRACE(c.set);
        tv::sim::SelfPlayOptions o;
        o.programDir = TV_PROGRAM_DIR;
        o.definition = c.set;
        o.seed = c.seed;
        o.games = 100;
        o.moveCap = 2000;
        const tv::sim::SelfPlayRun run = tv::sim::runSelfPlay(o);
        ASSERT_TRUE(run.started);
        ASSERT_EQ(run.games.size(), 100u);

        int computerWins = 0, draws = 0;
        for (const tv::sim::GameRecord& g : run.games) {
            EXPECT_NE(g.ending, Ending::MoveCap) << "after " << g.moves << " moves";
            EXPECT_NE(g.ending, Ending::PlayerStuck);
            EXPECT_NE(g.ending, Ending::ComputerStuck);
            EXPECT_NE(g.ending, Ending::Refused);
            computerWins += g.ending == Ending::ComputerWins;
            draws += g.ending == Ending::Draw;
        }
        EXPECT_GE(computerWins, 70) << "the computer should win at least 70 % of the games";
        EXPECT_LT(draws, 10) << "fewer than 10 % of the games should be drawn";
    }
}

} // namespace
