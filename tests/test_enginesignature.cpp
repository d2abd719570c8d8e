// SPDX-License-Identifier: GPL-3.0-or-later
// The signatures of two short seeded runs in which the search engine plays: once against
// the standard opponent, once against itself. Every move of both sides feeds the
// signature, so a change to the engine that was meant only to make it faster, tidier or
// safer, but that changes even one move it plays, shows here at once.
// The budgets are small and the games short so that the test stays quick in the
// sanitizer build. After a change of the engine's play that is meant, run
//   taravelle-sim --set easy2.ini --seed 3 --games 2 --moves 40 --player engine --player-playouts 50
//   taravelle-sim --set naikai.inf --seed 4 --games 1 --moves 40 --player engine --computer engine
//                 --player-playouts 50 --computer-playouts 100
// and take the new signatures they print.
#include "tools/sim/selfplay.h"

#include <gtest/gtest.h>

namespace {

using tv::sim::Ending;

tv::sim::SelfPlayRun checkedRun(const tv::sim::SelfPlayOptions& o) {
    tv::sim::SelfPlayRun run = tv::sim::runSelfPlay(o);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.inconsistency, ""); // checked after every move
    EXPECT_EQ(run.games.size(), static_cast<std::size_t>(o.games));
    EXPECT_GT(run.enginePlayouts, 0); // the engine did search
    for (const tv::sim::GameRecord& g : run.games) {
        EXPECT_NE(g.ending, Ending::ComputerStuck);
        EXPECT_NE(g.ending, Ending::Refused);
    }
    return run;
}

TEST(EngineSignature, EngineAgainstTheStandardOpponent) {
    const tv::sim::SelfPlayRun run = checkedRun({.programDir = TV_PROGRAM_DIR,
                                                 .definition = "easy2.ini",
                                                 .seed = 3,
                                                 .games = 2, // the engine moves first in one game, second in the other
                                                 .moveCap = 40,
                                                 .player = tv::sim::PlayerPolicy::Engine,
                                                 .computer = tv::sim::ComputerPolicy::Standard,
                                                 .playerPlayouts = 50});
    EXPECT_EQ(run.moves, 80);
    EXPECT_EQ(run.signature, 0x79f4bb07d0461bfcull);
}

TEST(EngineSignature, EngineAgainstItself) {
    const tv::sim::SelfPlayRun run = checkedRun({.programDir = TV_PROGRAM_DIR,
                                                 .definition = "naikai.inf",
                                                 .seed = 4,
                                                 .games = 1,
                                                 .moveCap = 40,
                                                 .player = tv::sim::PlayerPolicy::Engine,
                                                 .computer = tv::sim::ComputerPolicy::Engine,
                                                 .playerPlayouts = 50,
                                                 .computerPlayouts = 100});
    EXPECT_EQ(run.moves, 40);
    EXPECT_EQ(run.signature, 0xcd60626e18cf7cb9ull);
}

} // namespace
