// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine at work in the game: the computer's side at 強い, moved through the
// same selection and MoveKoma as the phases, and the player's hint, framed but never
// played; on the caller's thread and on a worker.
#include "control/enginehost.h"
#include "control/gamestart.h"
#include "control/menucommands.h"
#include "control/startup.h"
#include "game/battle.h"
#include "game/input.h"
#include "game/movement.h"
#include "game/placement.h"
#include "game/play.h"
#include "game/texts.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

bool contains(const std::vector<LegalMove>& moves, const LegalMove& m) {
    return std::find(moves.begin(), moves.end(), m) != moves.end();
}

// The default set, placed at random and started with the given side to move.
struct StartedGame {
    testing::TempFolder folder{"enginehost"};
    Game game;
    ScriptedFrontend frontend;

    explicit StartedGame(bool playerFirst, std::uint32_t seed = 3) {
        if (!Form_Load(game, frontend, {TV_PROGRAM_DIR, "taravelle", folder.file("t.INI"), seed}))
            throw std::runtime_error("the default set did not load");
        game.MsgDisp = false;
        RandomPlacement(game, frontend);
        StartGame(game, frontend, playerFirst);
    }
};

// Runs ticks until the computer has moved. The bound only keeps a broken worker from
// hanging the suite: it is far beyond any search here, even sanitized on a loaded machine.
void thinkUntilMoved(EngineHost& host, Game& game, Frontend& frontend) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!game.PlayerTurn && std::chrono::steady_clock::now() < giveUp) {
        host.thinkTick(game, frontend);
        if (!game.PlayerTurn) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The worker tests compare a worker's move with the caller's thread's: a small search
// shows that as well as a full one.
constexpr engine::Budget SmallSearch{200, 0};

TEST(EngineHost, TheStrongComputerMakesALegalMoveThroughMoveKomaWithTheUsualReport) {
    StartedGame s(false);
    Game& g = s.game;
    g.Strength = StrengthEntry::Strong;
    ASSERT_FALSE(g.PlayerTurn);
    const std::vector<LegalMove> legal = LegalMoves(g, Side::Computer);
    EngineHost host(false);
    host.thinkTick(g, s.frontend);

    ASSERT_TRUE(g.PlayerTurn);
    ASSERT_EQ(g.History.size(), 1u);
    const MoveRecord& m = g.History[0];
    EXPECT_FALSE(m.byPlayer);
    EXPECT_TRUE(contains(legal, {m.fromX, m.fromY, m.toX, m.toY}));
    EXPECT_EQ(g.BanKoma(m.fromX, m.fromY), 0);
    // The report speaks of the computer's piece as the phases' moves do: by its kind only.
    EXPECT_EQ(g.txtMsg.rfind("海域(" + std::to_string(m.toX) + "," + std::to_string(m.toY) + ")", 0), 0u) << g.txtMsg;
    EXPECT_EQ(g.ThinkPhase, 9); // the phases' machine rests, ready for a switch back
    EXPECT_FALSE(g.tmrThinkEnabled);
    EXPECT_TRUE(host.lastComputerDecision.found);
    EXPECT_GT(host.lastComputerDecision.playouts, 0);
}

TEST(EngineHost, AStrongComputerWithoutAnyMoveLosesAsAStuckFleetDoes) {
    // Its one ship is walled in by its own mines in the corner.
    Game g = makeGame({"....", "....", "....", "...."}, {"sm..", "m...", "....", "...S"},
                      {ClassSpec{.name = "艦", .letter = 'S', .move = 1, .standings = "311"},
                       ClassSpec{.name = "機雷", .letter = 'M', .move = 0, .standings = "000"}});
    ScriptedFrontend fe;
    g.PlacementMode = false;
    g.PlayerTurn = false;
    g.Strength = StrengthEntry::Strong;
    g.StartBan = g.BanKoma;
    EngineHost host(false);
    host.thinkTick(g, fe);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].caption, text::WinCaption);
    EXPECT_TRUE(g.PlacementMode);
}

TEST(EngineHost, AHintFramesALegalMoveOfThePlayerMovesNothingAndTheNextClickEndsIt) {
    StartedGame s(true);
    Game& g = s.game;
    EngineHost host(false);
    const Grid before = g.BanKoma;
    const std::vector<LegalMove> legal = LegalMoves(g, Side::Player);

    MenuConn_Click(g, s.frontend, ConnEntry::Hint);
    host.hintTick(g, s.frontend);
    ASSERT_TRUE(g.HintShown);
    EXPECT_FALSE(g.HintWanted);
    EXPECT_TRUE(contains(legal, {g.HintFromX, g.HintFromY, g.HintToX, g.HintToY}));
    EXPECT_TRUE(g.BanKoma == before);
    EXPECT_TRUE(g.History.empty());
    EXPECT_TRUE(g.PlayerTurn);

    // The same position hints the same move.
    const LegalMove first{g.HintFromX, g.HintFromY, g.HintToX, g.HintToY};
    MenuConn_Click(g, s.frontend, ConnEntry::Hint);
    host.hintTick(g, s.frontend);
    EXPECT_EQ((LegalMove{g.HintFromX, g.HintFromY, g.HintToX, g.HintToY}), first);

    BanFR_MouseDown(g, s.frontend, RightButton, 1, 1);
    EXPECT_FALSE(g.HintShown);
}

TEST(EngineHost, NoHintOutsideThePlayersTurnOfAGame) {
    StartedGame s(false);
    Game& g = s.game;
    EngineHost host(false);
    MenuConn_Click(g, s.frontend, ConnEntry::Hint); // the computer's turn
    host.hintTick(g, s.frontend);
    EXPECT_FALSE(g.HintShown);
    EXPECT_FALSE(g.HintWanted);

    ReGame(g); // placement
    MenuConn_Click(g, s.frontend, ConnEntry::Hint);
    host.hintTick(g, s.frontend);
    EXPECT_FALSE(g.HintShown);
}

TEST(EngineHost, AWorkerFindsTheSameMoveAsTheCallersThreadAndTheTicksMeanwhileReturnAtOnce) {
    StartedGame direct(false, 5), worked(false, 5);
    for (StartedGame* s : {&direct, &worked}) s->game.Strength = StrengthEntry::Strong;
    EngineHost now(false);
    now.computerBudget = SmallSearch;
    now.thinkTick(direct.game, direct.frontend);
    ASSERT_EQ(direct.game.History.size(), 1u);

    EngineHost host(true);
    host.computerBudget = SmallSearch;
    host.thinkTick(worked.game, worked.frontend); // starts the worker and returns
    EXPECT_TRUE(host.searching());
    thinkUntilMoved(host, worked.game, worked.frontend);
    ASSERT_EQ(worked.game.History.size(), 1u);
    EXPECT_EQ(worked.game.History[0], direct.game.History[0]);
    EXPECT_FALSE(host.searching());
}

TEST(EngineHost, AWorkersMoveForAGameThatEndedMeanwhileIsThrownAway) {
    StartedGame s(false, 5);
    Game& g = s.game;
    g.Strength = StrengthEntry::Strong;
    EngineHost host(true);
    host.computerBudget = SmallSearch;
    host.thinkTick(g, s.frontend);
    ASSERT_TRUE(host.searching());
    // The player goes back to placement and starts again with the computer first: the
    // board is a different one now.
    ReGame(g);
    RandomPlacement(g, s.frontend);
    StartGame(g, s.frontend, false);
    // What a search of the new board chooses, found on the caller's thread on a copy.
    Game copy = g;
    ScriptedFrontend copyFrontend;
    EngineHost now(false);
    now.computerBudget = SmallSearch;
    now.thinkTick(copy, copyFrontend);
    ASSERT_EQ(copy.History.size(), 1u);

    thinkUntilMoved(host, g, s.frontend);
    ASSERT_EQ(g.History.size(), 1u);
    EXPECT_EQ(g.History[0], copy.History[0]);
}

// The worker tells when a search has ended, so the result is picked up with one tick and
// nobody polls; one thread serves every search of the host's life, the hint's and the
// computer's alike; a search of a position that is gone ends without a word.
TEST(EngineHost, OneWorkerForTheHostsLifeSaysWhenEachSearchEnds) {
    std::mutex mutex;
    std::condition_variable said;
    std::vector<std::thread::id> speakers;
    EngineHost host(true);
    host.computerBudget = SmallSearch;
    host.hintBudget = SmallSearch;
    host.onSearchDone = [&] {
        std::lock_guard lock(mutex);
        speakers.push_back(std::this_thread::get_id());
        said.notify_all();
    };
    auto waitForWord = [&](std::size_t words) {
        std::unique_lock lock(mutex);
        return said.wait_for(lock, std::chrono::minutes(5), [&] { return speakers.size() >= words; });
    };

    StartedGame s(true, 5);
    Game& g = s.game;
    g.Strength = StrengthEntry::Strong;
    MenuConn_Click(g, s.frontend, ConnEntry::Hint);
    host.hintTick(g, s.frontend); // starts the hint's search and returns
    ASSERT_TRUE(waitForWord(1));
    EXPECT_FALSE(host.workerBusy());
    host.hintTick(g, s.frontend);
    EXPECT_TRUE(g.HintShown);
    EXPECT_FALSE(host.searching());

    // The player moves; the computer's search of its answer is then dropped by a new game,
    // and a search of the new game's board is the one that speaks next.
    const std::vector<LegalMove> legal = LegalMoves(g, Side::Player);
    ASSERT_FALSE(legal.empty());
    ASSERT_EQ(playMove(g, s.frontend, Side::Player, legal.front()), std::nullopt);
    host.computerBudget = {100'000'000, 0}; // far more than it can do before it is dropped
    host.thinkTick(g, s.frontend);
    ASSERT_TRUE(host.workerBusy());
    ReGame(g);
    RandomPlacement(g, s.frontend);
    StartGame(g, s.frontend, false);
    host.computerBudget = SmallSearch;
    host.thinkTick(g, s.frontend);
    ASSERT_TRUE(waitForWord(2));
    host.thinkTick(g, s.frontend);
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_EQ(g.History.size(), 1u);

    std::lock_guard lock(mutex);
    ASSERT_EQ(speakers.size(), 2u); // the dropped search said nothing
    EXPECT_EQ(speakers[0], speakers[1]);
    EXPECT_NE(speakers[0], std::this_thread::get_id());
}

} // namespace
} // namespace tv
