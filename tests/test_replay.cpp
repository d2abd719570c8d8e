// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through a kept game: every position of a record is the one the game stood in
// after that move, as it was played, with the log's own words for the move.
#include "data/komadef.h"
#include "data/recordfile.h"
#include "game/gameend.h"
#include "game/replay.h"
#include "game/texts.h"
#include "support/tempfolder.h"
#include "tools/sim/selfplay.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

// The playing cells of two boards agree (the cells outside are the look-ups' scratch).
bool sameCells(const Grid& a, const Grid& b, int maxX, int maxY) {
    for (int y = 1; y <= maxY; ++y)
        for (int x = 1; x <= maxX; ++x)
            if (a(x, y) != b(x, y)) return false;
    return true;
}

struct Played {
    std::vector<Grid> boards;       // after every move
    std::vector<std::string> words; // the log's newest entry after every move
};

TEST(Replay, EveryPositionOfAnArenaRecordIsTheOneThatWasPlayed) {
    for (const char* set : {"easy2.ini", "naikai.inf", "guntou.inf", "taiyou.inf"}) {
        SCOPED_TRACE(set);
        testing::TempFolder folder("tv-replay");
        Played played;
        sim::SelfPlayOptions o;
        o.programDir = TV_PROGRAM_DIR;
        o.definition = set;
        o.seed = 5;
        o.games = 2; // the player first in one, second in the other
        o.moveCap = 150;
        o.records = folder.path().string();
        std::vector<Played> games(1);
        std::size_t lastSize = 0;
        o.afterMove = [&](const Game& g) {
            if (g.History.size() < lastSize) games.emplace_back(); // the next game
            lastSize = g.History.size();
            games.back().boards.push_back(g.BanKoma);
            games.back().words.push_back(g.txtMsg);
        };
        sim::runSelfPlay(o);
        ASSERT_EQ(games.size(), 2u);

        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE("game " + std::to_string(n));
            char name[64];
            std::snprintf(name, sizeof name, "seed5-game%04d.tvr", n);
            const RecordFile file = readRecordFile(TV_PROGRAM_DIR, (folder.path() / name).string());
            ASSERT_EQ(file.fault, RecordFault::None) << file.message;
            const GameRecord& r = file.record;
            const std::vector<ReplayPosition> positions =
                replayPositions(file.definition, r.start, r.header.first, r.moves);
            const Played& p = games[static_cast<std::size_t>(n - 1)];
            ASSERT_EQ(positions.size(), r.moves.size() + 1);
            // A move that ended the game is told with the ending alone, not as a move.
            const bool ended = r.header.result && r.header.result->reason != Ending::Reason::Abandoned;
            ASSERT_EQ(p.boards.size(), r.moves.size() - (ended ? 1 : 0));
            EXPECT_EQ(positions[0].board, r.start);
            EXPECT_FALSE(positions[0].move.has_value());
            EXPECT_EQ(positions[0].playerToMove, r.header.first == Side::Player);
            // The move that ended a game has its words too, though the game cleared its log.
            for (std::size_t k = 1; k < positions.size(); ++k) EXPECT_FALSE(positions[k].words.empty()) << k;
            for (std::size_t k = 1; k <= p.boards.size(); ++k) {
                const ReplayPosition& at = positions[k];
                ASSERT_TRUE(sameCells(at.board, p.boards[k - 1], r.header.maxX, r.header.maxY)) << "after move " << k;
                ASSERT_EQ(at.move, r.moves[k - 1]);
                EXPECT_EQ(at.playerToMove, !positions[k - 1].playerToMove);
                // The log of the game begins with this move's words.
                ASSERT_FALSE(at.words.empty());
                EXPECT_EQ(p.words[k - 1].rfind(at.words, 0), 0u) << "move " << k << ": " << at.words;
                EXPECT_EQ(at.words.find(text::LogSeparator), std::string::npos);
            }
        }
    }
}

// The record of the first game of a self-play run of the seed on the standard set, read
// back.
RecordFile firstGameOf(std::uint32_t seed, int moveCap) {
    testing::TempFolder folder("tv-replay-game");
    sim::SelfPlayOptions o;
    o.programDir = TV_PROGRAM_DIR;
    o.seed = seed;
    o.games = 1;
    o.moveCap = moveCap;
    o.records = folder.path().string();
    sim::runSelfPlay(o);
    const std::string name = "seed" + std::to_string(seed) + "-game0001.tvr";
    return readRecordFile(TV_PROGRAM_DIR, (folder.path() / name).string());
}

// A game stood at a position has that position's board and record, and marks the move.
TEST(Replay, AGameStandsAtAnyPosition) {
    const RecordFile file = firstGameOf(9, 40);
    ASSERT_EQ(file.fault, RecordFault::None) << file.message;
    const GameRecord& r = file.record;
    const std::vector<ReplayPosition> positions = replayPositions(file.definition, r.start, r.header.first, r.moves);
    Game g;
    g.adoptDefinition(file.definition);
    for (std::size_t k : {std::size_t{0}, std::size_t{1}, positions.size() / 2, positions.size() - 1}) {
        SCOPED_TRACE(k);
        standAt(g, r.start, r.moves, positions, k);
        EXPECT_TRUE(g.BanKoma == positions[k].board);
        EXPECT_EQ(g.History.size(), k);
        EXPECT_FALSE(g.PlacementMode);
        EXPECT_EQ(g.PlayerTurn, positions[k].playerToMove);
        EXPECT_EQ(g.LastX, k == 0 ? 0 : r.moves[k - 1].toX);
        EXPECT_EQ(g.SelY, k == 0 ? 0 : r.moves[k - 1].fromY);
        EXPECT_FALSE(g.Selecting);
    }
}

// The move that ends a game is followed at once by the next game's placement; the last
// position is still the board that move left, with its words, and the rules find there
// the ending the record names.
TEST(Replay, TheLastPositionOfAGameAMoveEndedIsTheBoardItLeft) {
    const RecordFile file = firstGameOf(7, 400);
    ASSERT_EQ(file.fault, RecordFault::None) << file.message;
    const GameRecord& r = file.record;
    ASSERT_TRUE(r.header.result.has_value());
    ASSERT_EQ(r.header.result->reason, Ending::Reason::Landing); // the game this seed plays
    const std::vector<ReplayPosition> positions = replayPositions(file.definition, r.start, r.header.first, r.moves);
    ASSERT_EQ(positions.size(), r.moves.size() + 1);
    const MoveRecord& last = r.moves.back();
    const Grid &before = positions[positions.size() - 2].board, &after = positions.back().board;
    for (int y = 1; y <= r.header.maxY; ++y)
        for (int x = 1; x <= r.header.maxX; ++x) {
            if (x == last.toX && y == last.toY)
                EXPECT_EQ(after(x, y), last.mover);
            else if (x == last.fromX && y == last.fromY)
                EXPECT_EQ(after(x, y), 0);
            else
                EXPECT_EQ(after(x, y), before(x, y)) << x << "," << y;
        }
    EXPECT_FALSE(positions.back().words.empty());
    EXPECT_EQ(positions.back().playerToMove, !last.byPlayer);
    Game g;
    g.adoptDefinition(file.definition);
    standAt(g, r.start, r.moves, positions, positions.size() - 1);
    EXPECT_EQ(endingAfterMoveTo(g, last.toX, last.toY), r.header.result);
}

} // namespace
} // namespace tv
