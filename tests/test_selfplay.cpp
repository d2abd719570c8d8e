// SPDX-License-Identifier: GPL-3.0-or-later
// The signature of a fixed self-play run on the shipped default set: the opponent against
// a seeded random player. Every move of both sides feeds the signature, so any change in
// what the opponent, the rules, the placement or the default set do shows here at once.
// After a change of behaviour that is meant, run
//   taravelle-sim --seed 7 --games 4 --moves 200
// and take the new signature it prints.
#include "support/tempfolder.h"
#include "tools/sim/gameline.h"
#include "tools/sim/progress.h"
#include "tools/sim/report.h"
#include "tools/sim/selfplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using tv::sim::Ending;
using tv::sim::GameRecord;

void expectSameGames(const std::vector<GameRecord>& a, const std::vector<GameRecord>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(a[i].index, b[i].index);
        EXPECT_EQ(a[i].seed, b[i].seed);
        EXPECT_EQ(a[i].ending, b[i].ending);
        EXPECT_EQ(a[i].playerFirst, b[i].playerFirst);
        EXPECT_EQ(a[i].moves, b[i].moves);
        EXPECT_EQ(a[i].signature, b[i].signature);
        EXPECT_EQ(a[i].verdict, b[i].verdict);
    }
}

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
    EXPECT_EQ(run.signature, 0x10c8b00c71399958ull);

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
// move cap, the computer wins most of them and few are drawn. Both sets draw about one game
// in twenty, so the run is of 300 games (on two threads): in 100, a rate well under 10 %
// can still show ten draws, as the first 100 games of seed 2 on the island set do.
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
        o.games = 300;
        o.moveCap = 2000;
        o.jobs = 2;
        const tv::sim::SelfPlayRun run = tv::sim::runSelfPlay(o);
        ASSERT_TRUE(run.started);
        ASSERT_EQ(run.games.size(), 300u);

        int computerWins = 0, draws = 0;
        for (const tv::sim::GameRecord& g : run.games) {
            EXPECT_NE(g.ending, Ending::MoveCap) << "after " << g.moves << " moves";
            EXPECT_NE(g.ending, Ending::PlayerStuck);
            EXPECT_NE(g.ending, Ending::ComputerStuck);
            EXPECT_NE(g.ending, Ending::Refused);
            computerWins += g.ending == Ending::ComputerWins;
            draws += g.ending == Ending::Draw;
        }
        EXPECT_GE(computerWins, 210) << "the computer should win at least 70 % of the games";
        EXPECT_LT(draws, 30) << "fewer than 10 % of the games should be drawn";
    }
}

// Played by one thread or by several, the games are the same games, kept in the same order,
// and the run has the same signature; so are the figures that count moves.
TEST(SelfPlay, JobsDoNotChangeTheGames) {
    struct Case {
        const char* set;
        std::uint32_t seed;
        int games, moveCap;
        tv::sim::PlayerPolicy player;
        tv::sim::ComputerPolicy computer;
    };
    const Case cases[] = {
        {"easy2.ini", 11, 9, 300, tv::sim::PlayerPolicy::Random, tv::sim::ComputerPolicy::Standard},
        {"guntou.inf", 12, 5, 200, tv::sim::PlayerPolicy::Random, tv::sim::ComputerPolicy::Standard},
        {"naikai.inf", 13, 3, 60, tv::sim::PlayerPolicy::Engine, tv::sim::ComputerPolicy::Engine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        tv::sim::SelfPlayOptions o{.programDir = TV_PROGRAM_DIR,
                                   .definition = c.set,
                                   .seed = c.seed,
                                   .games = c.games,
                                   .moveCap = c.moveCap,
                                   .player = c.player,
                                   .computer = c.computer,
                                   .playerPlayouts = 20,
                                   .computerPlayouts = 20};
        std::vector<int> heard, ended;
        const tv::sim::SelfPlayRun one = tv::sim::runSelfPlay(o);
        o.jobs = 3;
        const tv::sim::SelfPlayRun three = tv::sim::runSelfPlay(
            o, [&heard](int n, const GameRecord&) { heard.push_back(n); },
            [&ended](const GameRecord& g) { ended.push_back(g.index); });
        ASSERT_TRUE(one.started);
        ASSERT_EQ(one.games.size(), static_cast<std::size_t>(c.games));
        expectSameGames(one.games, three.games);
        EXPECT_EQ(one.signature, three.signature);
        EXPECT_EQ(one.moves, three.moves);
        EXPECT_EQ(one.turnMicros.size(), three.turnMicros.size());
        EXPECT_EQ(one.playerMoveMicros.size(), three.playerMoveMicros.size());
        EXPECT_EQ(one.enginePlayouts, three.enginePlayouts);
        std::vector<int> inOrder(static_cast<std::size_t>(c.games));
        for (int n = 0; n < c.games; ++n) inOrder[static_cast<std::size_t>(n)] = n;
        EXPECT_EQ(heard, inOrder); // told in game order
        std::sort(ended.begin(), ended.end());
        EXPECT_EQ(ended, inOrder); // and of every game as it ended
    }
}

// A game depends on the run's seed and its own index alone: game n of a run is game 1 of
// a run on game n's seed when both have the player move first (even n), and the run's
// signature is made of its games' signatures.
TEST(SelfPlay, EachGameStandsOnItsOwn) {
    tv::sim::SelfPlayOptions o{
        .programDir = TV_PROGRAM_DIR, .definition = "easy2.ini", .seed = 21, .games = 5, .moveCap = 300};
    const tv::sim::SelfPlayRun run = tv::sim::runSelfPlay(o);
    ASSERT_EQ(run.games.size(), 5u);
    EXPECT_EQ(tv::sim::gameSeed(21, 0), 21u);
    for (const GameRecord& g : run.games) {
        EXPECT_EQ(g.seed, tv::sim::gameSeed(21, g.index));
        EXPECT_EQ(g.playerFirst, g.index % 2 == 0);
    }
    for (int n : {2, 4}) {
        SCOPED_TRACE("game " + std::to_string(n + 1));
        tv::sim::SelfPlayOptions alone = o;
        alone.seed = tv::sim::gameSeed(21, n);
        alone.games = 1;
        const tv::sim::SelfPlayRun single = tv::sim::runSelfPlay(alone);
        ASSERT_EQ(single.games.size(), 1u);
        const GameRecord& g = run.games[static_cast<std::size_t>(n)];
        EXPECT_EQ(single.games[0].signature, g.signature);
        EXPECT_EQ(single.games[0].moves, g.moves);
        EXPECT_EQ(single.games[0].ending, g.ending);
        EXPECT_EQ(single.signature, g.signature); // one game: the run's signature is the game's
    }
    // Every game counts, and so does their order.
    EXPECT_EQ(tv::sim::runSignature(run.games), run.signature);
    std::vector<GameRecord> swapped = run.games;
    std::swap(swapped[1], swapped[2]);
    EXPECT_NE(tv::sim::runSignature(swapped), run.signature);
    std::vector<GameRecord> fewer(run.games.begin(), run.games.end() - 1);
    EXPECT_NE(tv::sim::runSignature(fewer), run.signature);
    // Different games of a run are seeded differently.
    for (int n = 1; n < 1000; ++n) EXPECT_NE(tv::sim::gameSeed(21, n) & 0xFFFFFF, 21u) << n;
}

// The shards of a run, each written out as the tool writes it and merged back, are the
// whole run: its games in order, and its signature; merged shards missing a shard, with a
// game twice, or from different runs are refused with what is wrong.
TEST(SelfPlay, ShardsMergeIntoTheWholeRun) {
    tv::testing::TempFolder folder("selfplay");
    tv::sim::SelfPlayOptions o{
        .programDir = TV_PROGRAM_DIR, .definition = "naikai.inf", .seed = 5, .games = 8, .moveCap = 250};
    const tv::sim::SelfPlayRun whole = tv::sim::runSelfPlay(o);
    std::vector<std::string> files;
    for (int k = 0; k < 3; ++k) {
        tv::sim::SelfPlayOptions shard = o;
        shard.shard = k;
        shard.shards = 3;
        shard.jobs = 2;
        const tv::sim::SelfPlayRun part = tv::sim::runSelfPlay(shard);
        for (const GameRecord& g : part.games) EXPECT_EQ(g.index % 3, k);
        files.push_back(folder.file("shard" + std::to_string(k + 1)));
        std::ofstream out(files.back());
        out << tv::sim::runLine({"naikai.inf", 5, 8, 250, "random", "standard", 0, 0, k + 1, 3}) << "\n";
        for (const GameRecord& g : part.games) out << tv::sim::gameLine(g) << "\n";
    }
    const tv::sim::Merged merged = tv::sim::mergeShards({files[2], files[0], files[1]});
    ASSERT_EQ(merged.error, "");
    expectSameGames(merged.games, whole.games);
    EXPECT_EQ(tv::sim::runSignature(merged.games), whole.signature);
    EXPECT_EQ(merged.run.games, 8);
    EXPECT_EQ(merged.run.seed, 5u);

    const std::string other = folder.file("other");
    tv::testing::spit(other, tv::sim::runLine({"naikai.inf", 6, 8, 250, "random", "standard", 0, 0, 2, 3}) + "\n");
    const std::string twice = folder.file("twice");
    tv::testing::spit(twice, tv::testing::slurp(files[0]) + tv::sim::gameLine(whole.games[3]) + "\n");
    const struct {
        std::vector<std::string> files;
        std::string error;
    } refused[] = {
        {{files[0], files[2]}, "game 2 of 8 is missing (shard 2/3 was not given)"},
        {{files[0], files[0], files[1], files[2]}, files[0] + ":1: shard 1 is there twice"},
        {{files[0], other, files[2]}, other + ":1: a shard of another run"},
        {{twice, files[1], files[2]}, twice + ":5: game 4 is there twice"},
        {{files[0], files[1], folder.file("none")}, folder.file("none") + ": cannot be read"},
    };
    for (const auto& r : refused) EXPECT_EQ(tv::sim::mergeShards(r.files).error, r.error);
}

// A game's line reads back as the same game, whatever its verdict holds.
TEST(SelfPlay, GameLinesReadBack) {
    const GameRecord g{.index = 41,
                       .seed = 4000000000u,
                       .ending = Ending::Draw,
                       .playerFirst = false,
                       .moves = 1999,
                       .signature = 0xfedcba9876543210ull,
                       .verdict = "引き分け \"x\"\\\r\n\t\x01"};
    const auto o = tv::sim::readFlatObject(tv::sim::gameLine(g));
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->at("index"), "41");
    EXPECT_EQ(o->at("seed"), "4000000000");
    EXPECT_EQ(o->at("ending"), "draw");
    EXPECT_EQ(o->at("first"), "computer");
    EXPECT_EQ(o->at("signature"), "0xfedcba9876543210");
    EXPECT_EQ(o->at("verdict"), g.verdict);

    const struct {
        const char* text;
        bool object;
    } cases[] = {
        {R"({})", true},
        {R"( {"a" : 1 , "b":"\u00e9\u3042"} )", true},
        {R"({"a":true,"b":false,"c":null,"d":-2})", true},
        {R"({"a":1,})", false},
        {R"({"a":1)", false},
        {R"({"a":1}x)", false},
        {R"({"a":1,"a":2})", false},
        {R"({"a":"\q"})", false},
        {R"({"a":"\ud800"})", false},
        {R"({"a":[1]})", false},
        {R"({"a":yes})", false},
        {"{\"a\":\"\x01\"}", false},
        {R"([1])", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::sim::readFlatObject(c.text).has_value(), c.object) << c.text;
    EXPECT_EQ(tv::sim::readFlatObject(R"({"b":"\u00e9\u3042"})")->at("b"), "\xc3\xa9\xe3\x81\x82");
    for (const Ending e : {Ending::PlayerWins, Ending::ComputerWins, Ending::Draw, Ending::MoveCap, Ending::PlayerStuck,
                           Ending::ComputerStuck, Ending::Refused})
        EXPECT_EQ(tv::sim::endingNamed(tv::sim::endingName(e)), e);
    EXPECT_FALSE(tv::sim::endingNamed("won").has_value());
}

// The goals of the balance report, at and around their edges.
TEST(SelfPlay, ReportGoals) {
    const struct {
        int games, computerWins, draws, unfinished;
        bool wins, fewDraws, allFinished;
    } cases[] = {
        {200, 140, 10, 0, true, true, true},  // exactly 70 %
        {200, 139, 10, 0, false, true, true}, // just under
        {200, 150, 20, 0, true, false, true}, // draws at 10 % are too many
        {200, 150, 19, 0, true, true, true},  // under 10 %
        {200, 190, 0, 1, true, true, false},  // one unfinished game
        {0, 0, 0, 0, false, true, true},      // no games: no win
    };
    for (const auto& c : cases) {
        tv::sim::MatchupResult m;
        m.games = c.games;
        m.computerWins = c.computerWins;
        m.draws = c.draws;
        m.unfinished = c.unfinished;
        const std::vector<tv::sim::Goal> goals = tv::sim::goalsOf(m, 2000);
        ASSERT_EQ(goals.size(), 3u);
        EXPECT_EQ(goals[0].met, c.wins) << c.computerWins << " of " << c.games;
        EXPECT_EQ(goals[1].met, c.fewDraws) << c.draws << " draws";
        EXPECT_EQ(goals[2].met, c.allFinished) << c.unfinished << " unfinished";
    }
}

// The progress bar's line: the stage's games and score, and the time left from the work
// done so far.
TEST(SelfPlay, ProgressLine) {
    tv::sim::Progress progress(10, false); // two stages: 2 games of weight 1, 2 of weight 4
    progress.stage("a vs b", 2, 1);
    GameRecord g;
    g.ending = Ending::ComputerWins;
    progress.ended(g);
    EXPECT_EQ(progress.line(30, 200),
              "a vs b [##..................] 1/2 games, 4:30 left, player 0, computer 1, draws 0, unfinished 0");
    g.ending = Ending::MoveCap;
    progress.ended(g);
    progress.stage("c vs d", 2, 4);
    g.ending = Ending::PlayerWins;
    progress.ended(g);
    EXPECT_EQ(progress.line(60, 200),
              "c vs d [############........] 1/2 games, 0:40 left, player 1, computer 0, draws 0, unfinished 0");
    EXPECT_EQ(progress.line(60, 50), "c vs d [############........] 1/2 games, 0:40 lef");
    progress.ended(g);
    EXPECT_EQ(progress.line(3725, 200),
              "c vs d [####################] 2/2 games, player 2, computer 0, draws 0, unfinished 0");
}

} // namespace
