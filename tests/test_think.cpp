// SPDX-License-Identifier: GPL-3.0-or-later
// The computer opponent's phase machine: the tick, the candidate table, the capture
// rules, the aircraft, hunters and transports, and the random advance.
#include "game/placement.h"
#include "game/texts.h"
#include "opponent/think.h"
#include "opponent/thinkshared.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tv {
namespace {

using testing::PieceAt;

// Classes numbered as their picture columns, so a class number is also its Refer.
enum Kind : int {
    Transport = 1,
    Submarine,
    Capital,
    Carrier,
    Cruiser,
    Destroyer,
    TorpedoBoat,
    Sweeper,
    Patrol,
    FlyingBoat,
    Minefield,
    Fighter,
    Bomber,
};

// The classes in the order of Kind, with their letters on the boards (see
// support/fixtures.h): upper case a player's piece, lower case the computer's.
const testing::ClassList kFleet = {
    {.name = "輸送船", .letter = 'T', .move = 1, .standings = "3", .landing = true},
    {.name = "潜水艦", .letter = 'U', .move = 1, .standings = "3", .undersea = true},
    {.name = "主力艦", .letter = 'C', .move = 1, .standings = "3"},
    {.name = "軽空母", .letter = 'V', .move = 1, .standings = "3"},
    {.name = "巡洋艦", .letter = 'R', .move = 2, .standings = "3"},
    {.name = "駆逐艦", .letter = 'D', .move = 2, .standings = "3"},
    {.name = "魚雷艇", .letter = 'K', .move = 1, .standings = "3"},
    {.name = "掃海艇", .letter = 'S', .move = 2, .standings = "3"},
    {.name = "哨戒艇", .letter = 'P', .move = 2, .standings = "3"},
    {.name = "飛行艇", .letter = 'H', .move = 1, .standings = "3", .flying = true},
    {.name = "機雷原", .letter = 'M', .move = 0, .standings = "3"},
    {.name = "戦闘機", .letter = 'F', .move = 3, .standings = "3", .flying = true},
    {.name = "雷撃機", .letter = 'B', .move = 2, .standings = "3", .flying = true},
};

KomaCode codeOf(char letter) { return testing::pieceCode(kFleet, letter); }

// A chart of the given terrain, on the computer's turn with its timer running. Every
// class advances onto an empty cell and loses every attack until a test says otherwise.
// A player's torpedo boat in the bottom-left corner keeps the game going after the
// computer's move. A draw that no test scripted fails the test. `sea` is open sea, 11
// columns wide.
Game fleetOn(const testing::Picture& terrain, const std::vector<PieceAt>& pieces, bool anchor = true) {
    Game g = testing::makeGame(terrain, kFleet);
    g.PlacementMode = false;
    g.PlayerTurn = false;
    g.setComputerThinking(true);
    g.Rnd = [] {
        ADD_FAILURE() << "a draw nobody scripted";
        return 0.5f;
    };
    if (anchor) g.BanKoma(1, g.MaxY) = codeOf('K');
    testing::placeAt(g, pieces, kFleet);
    return g;
}

Game sea(const std::vector<PieceAt>& pieces, int rows = 11, bool anchor = true) {
    return fleetOn(testing::openSea(11, rows), pieces, anchor);
}

// The board grid with the look-up's scratch cell (0, 0) blanked: it keeps the last
// defender asked about by design. Everything else, the ring included, must come back as
// it was from any evaluation.
Grid boardOf(const Game& g) {
    Grid b = g.BanKoma;
    b(0, 0) = 0;
    return b;
}

void beats(Game& g, int attacker, int defender, std::int32_t outcome) {
    g.KomaTable[static_cast<std::size_t>(attacker)].Standings[static_cast<std::size_t>(defender)] = outcome;
}

// Hands the generator these draws in order; one draw more fails the test. The returned
// queue holds what is left, so a test can check that every draw was taken.
std::shared_ptr<std::deque<float>> script(Game& g, std::deque<float> draws) {
    auto left = std::make_shared<std::deque<float>>(std::move(draws));
    g.Rnd = [left] {
        if (left->empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0.5f;
        }
        const float r = left->front();
        left->pop_front();
        return r;
    };
    return left;
}

// Ticks until the player has the turn or the phase `stop` is next; returns the phase the
// last tick ran.
int tickUntil(Game& g, Frontend& fe, int stop, int bound = 40) {
    int ran = -1;
    for (int i = 0; i < bound && !g.PlayerTurn && g.ThinkPhase != stop; ++i) {
        ran = g.ThinkPhase;
        tmrThink_Timer(g, fe);
    }
    return ran;
}

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};
const Cell NoMove{};

void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

std::vector<Cell> targetsOf(const CandInfo& c) {
    std::vector<Cell> out;
    for (std::size_t j = 1; j <= 30 && c.TX[j] != 0; ++j) out.push_back({c.TX[j], c.TY[j]});
    return out;
}

// ---------------------------------------------------------------- the tick

TEST(ThinkTick, DoesNothingOnThePlayersTurnOrForAnUnknownPhase) {
    struct Case {
        bool playerTurn;
        std::int32_t phase;
    };
    const Case cases[] = {{true, 9}, {true, 0}, {true, 2}, {true, 8}, {false, 6}, {false, 7}, {false, 10}, {false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        // Every real phase would change something here: the aircraft aims, the destroyer
        // can capture, phase 8 would draw.
        Game g = sea({{6, 3, 'b'}, {3, 3, 'd'}, {3, 4, 'K'}});
        beats(g, Destroyer, TorpedoBoat, AttackerWins);
        g.Cand[1].KomaX = 3, g.Cand[1].KomaY = 3, g.Cand[1].TX[1] = 3, g.Cand[1].TY[1] = 4;
        g.PlayerTurn = c.playerTurn;
        g.ThinkPhase = c.phase;
        const Game before = g;
        ScriptedFrontend fe;
        tmrThink_Timer(g, fe);
        EXPECT_EQ(g.ThinkPhase, c.phase);
        EXPECT_TRUE(boardOf(g) == boardOf(before));
        EXPECT_EQ(g.Cand, before.Cand);
        EXPECT_EQ(g.HandX, before.HandX);
        EXPECT_EQ(g.Selecting, before.Selecting);
        EXPECT_TRUE(g.tmrThinkEnabled);
    }
}

TEST(ThinkTick, ATickFromInsideTheMoveReportBoxDoesNothing) {
    Game g = sea({{6, 3, 'd'}, {6, 4, 'K'}});
    beats(g, Destroyer, TorpedoBoat, AttackerWins);
    g.MsgDisp = true;
    g.ThinkPhase = 1;
    ScriptedFrontend fe;
    tmrThink_Timer(g, fe); // fills the table; the capture comes next
    bool nestedTickChanged = true, nested = false;
    fe.onBox = [&](const BoxRecord&) {
        if (nested) return; // one nested tick is enough
        nested = true;
        const Grid board = boardOf(g);
        const std::int32_t phase = g.ThinkPhase;
        tmrThink_Timer(g, fe);
        nestedTickChanged = !(boardOf(g) == board) || g.ThinkPhase != phase;
    };
    tmrThink_Timer(g, fe);
    EXPECT_FALSE(nestedTickChanged);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(g.BanKoma(6, 4), codeOf('d'));
    EXPECT_EQ(g.BanKoma(6, 3), 0);
}

TEST(ThinkTick, ACycleThatMovesNothingRunsEveryPhaseInOrderAndStartsOver) {
    // The computer's capital ship cannot beat the one beside it and, with these draws,
    // does not try to advance.
    Game g = sea({{6, 2, 'c'}, {6, 3, 'C'}});
    const auto left = script(g, {0.99f, 0.0f});
    const Grid board = boardOf(g);
    ScriptedFrontend fe;
    ASSERT_EQ(g.ThinkPhase, 0); // the first computer turn of the program starts here
    std::vector<std::int32_t> phases;
    for (int i = 0; i < 8; ++i) {
        tmrThink_Timer(g, fe);
        phases.push_back(g.ThinkPhase);
        if (g.ThinkPhase == 2) {
            EXPECT_EQ(g.CandCount, 1);
            EXPECT_EQ(g.Cand[1].KomaX, 6);
            EXPECT_EQ(g.Cand[1].KomaY, 2);
            EXPECT_TRUE(targetsOf(g.Cand[1]).empty()); // an entry even without a target
        }
    }
    EXPECT_EQ(phases, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 8, 9, 0}));
    EXPECT_EQ(g.Cand[1], CandInfo{}); // cleared by phase 9
    EXPECT_EQ(g.CandCount, 1);        // which leaves the count alone
    EXPECT_TRUE(left->empty());
    EXPECT_TRUE(boardOf(g) == board);
    EXPECT_FALSE(g.PlayerTurn);
    EXPECT_TRUE(g.tmrThinkEnabled);
}

TEST(ThinkTick, AMoveEndsTheTurnAndTheNextTurnStartsByClearingTheTable) {
    Game g = sea({{6, 3, 'd'}, {6, 4, 'K'}});
    beats(g, Destroyer, TorpedoBoat, AttackerWins);
    ScriptedFrontend fe;
    EXPECT_FALSE(g.menus.clickable(MenuId::File, FileEntry::LoadPlacement)); // not while it thinks
    EXPECT_EQ(tickUntil(g, fe, -1), 2);                                      // phases 0 and 1, then the capture
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_EQ(g.ThinkPhase, 9);
    EXPECT_FALSE(g.tmrThinkEnabled);
    EXPECT_TRUE(g.menus.clickable(MenuId::File, FileEntry::LoadPlacement));
    EXPECT_EQ(g.BanKoma(6, 4), codeOf('d'));
    ASSERT_NE(g.Cand[1].KomaX, 0);

    g.PlayerTurn = false; // the player has moved; the main timer restarts this one
    g.tmrThinkEnabled = true;
    tmrThink_Timer(g, fe);
    EXPECT_EQ(g.ThinkPhase, 0);
    EXPECT_EQ(g.Cand[1], CandInfo{});
}

TEST(ThinkTick, TheGameEndingInsideTheMoveStillLeavesTheMachineAtRest) {
    // Taking the player's last piece ends the game and sets up a new one.
    Game g = sea({{6, 3, 'd'}, {6, 4, 'K'}}, 11, false);
    beats(g, Destroyer, TorpedoBoat, AttackerWins);
    g.ThinkPhase = 1;
    ScriptedFrontend fe;
    EXPECT_EQ(tickUntil(g, fe, -1), 2);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].caption, text::LoseCaption);
    EXPECT_TRUE(g.PlacementMode);
    EXPECT_EQ(g.ThinkPhase, 9);
    EXPECT_FALSE(g.tmrThinkEnabled);
}

// ---------------------------------------------------------------- phase 1

TEST(ThinkCollect, ListsEveryComputerPieceWithThePiecesItCanReachAndBeat) {
    Game g = sea({
        {2, 2, 'c'}, // nothing in reach
        {6, 6, 'd'},
        {6, 5, 'K'},
        {5, 6, 'C'},
        {7, 6, 'V'},
        {6, 7, 'R'}, // one of each outcome
        {7, 8, 'd'},
        {6, 8, 'K'}, // out of the first one's reach
    });
    beats(g, Destroyer, TorpedoBoat, AttackerWins);
    beats(g, Destroyer, Capital, BothLost);
    beats(g, Destroyer, Carrier, DefenderWins);
    beats(g, Destroyer, Cruiser, Advance);
    const Grid board = boardOf(g);
    thinkCollect(g);
    EXPECT_EQ(g.ThinkPhase, 2);
    ASSERT_EQ(g.CandCount, 3);
    EXPECT_EQ((Cell{g.Cand[1].KomaX, g.Cand[1].KomaY}), (Cell{2, 2}));
    EXPECT_TRUE(targetsOf(g.Cand[1]).empty());
    EXPECT_EQ((Cell{g.Cand[2].KomaX, g.Cand[2].KomaY}), (Cell{6, 6}));
    EXPECT_EQ(targetsOf(g.Cand[2]), (std::vector<Cell>{{6, 5}, {6, 7}}));
    EXPECT_EQ((Cell{g.Cand[3].KomaX, g.Cand[3].KomaY}), (Cell{7, 8}));
    EXPECT_EQ(targetsOf(g.Cand[3]), (std::vector<Cell>{{6, 7}, {6, 8}})); // the cruiser is listed twice
    EXPECT_EQ(g.Cand[4], CandInfo{});
    EXPECT_EQ(g.TargetCount, 2);
    EXPECT_FALSE(g.Selecting);
    EXPECT_TRUE(boardOf(g) == board);
}

TEST(ThinkCollect, PiecesAndTargetsPastThirtyAreDropped) {
    {
        std::vector<PieceAt> fleet;
        for (int i = 0; i < 31; ++i) fleet.push_back({i % 11 + 1, i / 11 + 1, 'k'});
        Game g = sea(fleet);
        thinkCollect(g);
        EXPECT_EQ(g.CandCount, 30);
        EXPECT_EQ((Cell{g.Cand[30].KomaX, g.Cand[30].KomaY}), (Cell{8, 3}));
        for (const CandInfo& c : g.Cand) EXPECT_FALSE(c.KomaX == 9 && c.KomaY == 3); // the 31st
    }
    {
        std::vector<PieceAt> prey{{6, 2, 'f'}};
        for (int y = 6; y <= 9; ++y)
            for (int x = 1; x <= 11; ++x) prey.push_back({x, y, 'K'}); // 44 of them
        Game g = sea(prey);
        g.KomaTable[Fighter].Move = 20;
        beats(g, Fighter, TorpedoBoat, AttackerWins);
        thinkCollect(g);
        EXPECT_EQ(g.TargetCount, 30);
        const std::vector<Cell> t = targetsOf(g.Cand[1]);
        ASSERT_EQ(t.size(), 30u);
        EXPECT_EQ(t.back(), (Cell{8, 8}));
        EXPECT_EQ(g.Cand[1].TX[0], 0);
        EXPECT_EQ(g.Cand[1].TY[0], 0);
        EXPECT_EQ(g.Cand[2], CandInfo{});
    }
}

// ---------------------------------------------------------------- phases 2, 3, 4

TEST(ThinkCapture, TheThreeRulesOfFallingStrictness) {
    // A computer destroyer on (6, 6) that beats torpedo boats and transports. A player's
    // capital ship on (7, 5) can strike back at (6, 5) with the outcome given.
    struct Case {
        const char* name;
        std::vector<PieceAt> pieces;
        std::optional<std::int32_t> capitalStrikes; // the capital ship's outcome against the destroyer
        int phase;                                  // the phase that captures; 0: none
        Cell target, from;
    };
    const Cell d{6, 6};
    const Case cases[] = {
        {"safe target", {{6, 5, 'K'}, {6, 8, 'K'}}, std::nullopt, 2, {6, 5}, d},
        {"same row: left first", {{7, 5, 'K'}, {5, 5, 'K'}}, std::nullopt, 2, {5, 5}, d},
        {"smaller row first", {{6, 8, 'K'}, {7, 5, 'K'}}, std::nullopt, 2, {7, 5}, d},
        {"the captured piece is no threat to itself", {{6, 5, 'K'}}, std::nullopt, 2, {6, 5}, d},
        {"defender holds: no threat", {{6, 5, 'K'}, {7, 5, 'C'}}, DefenderWins, 2, {6, 5}, d},
        {"a threat refuses the safe second target too",
         {{6, 5, 'K'}, {6, 8, 'K'}, {7, 5, 'C'}},
         AttackerWins,
         0,
         {},
         {}},
        {"the second target alone is safe", {{6, 8, 'K'}, {7, 5, 'C'}}, AttackerWins, 2, {6, 8}, d},
        {"a trade stops phase 2 only", {{6, 5, 'K'}, {6, 8, 'K'}, {7, 5, 'C'}}, BothLost, 3, {6, 5}, d},
        {"an advance counts as won back", {{6, 5, 'K'}, {7, 5, 'C'}}, Advance, 0, {}, {}},
        {"a transport is taken whatever follows", {{6, 5, 'T'}, {7, 5, 'C'}}, AttackerWins, 4, {6, 5}, d},
        {"the piece met first captures", {{5, 6, 'K'}, {5, 5, 'd'}}, std::nullopt, 2, {5, 6}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PieceAt> pieces = c.pieces;
        pieces.push_back({d.x, d.y, 'd'});
        Game g = sea(pieces);
        beats(g, Destroyer, TorpedoBoat, AttackerWins);
        beats(g, Destroyer, Transport, AttackerWins);
        beats(g, TorpedoBoat, Destroyer, AttackerWins); // only ever asked of a captured boat
        if (c.capitalStrikes) beats(g, Capital, Destroyer, *c.capitalStrikes);
        const Grid board = boardOf(g);
        g.ThinkPhase = 1;
        ScriptedFrontend fe;
        const int ran = tickUntil(g, fe, 5);
        if (c.phase == 0) {
            EXPECT_EQ(g.ThinkPhase, 5);
            EXPECT_FALSE(g.PlayerTurn);
            EXPECT_TRUE(boardOf(g) == board);
            continue;
        }
        EXPECT_EQ(ran, c.phase);
        EXPECT_TRUE(g.PlayerTurn);
        EXPECT_EQ(g.BanKoma(c.target.x, c.target.y), codeOf('d'));
        EXPECT_EQ(g.BanKoma(c.from.x, c.from.y), 0);
    }
}

TEST(ThinkCapture, AnEntryLeftFromAnEndedGameIsNeverSelectedForTheComputer) {
    Game g = sea({{3, 3, 'd'}, {3, 4, 'K'}});
    beats(g, Destroyer, TorpedoBoat, AttackerWins);
    g.ThinkPhase = 1;
    ScriptedFrontend fe;
    tmrThink_Timer(g, fe); // the table names the destroyer on (3, 3)
    ASSERT_EQ(targetsOf(g.Cand[1]), (std::vector<Cell>{{3, 4}}));

    // The player gives up mid-think and the next game puts his capital ship where the
    // destroyer stood.
    ReGame(g);
    g.SelX = 0, g.SelY = 0;
    g.PlacementMode = false;
    g.PlayerTurn = false;
    g.tmrThinkEnabled = true;
    testing::placeAt(g, {{1, 11, 'K'}, {3, 3, 'C'}, {3, 4, 'K'}, {6, 6, 'd'}, {6, 5, 'K'}}, kFleet);
    const Grid board = boardOf(g);

    tmrThink_Timer(g, fe); // phase 2 on the old table
    EXPECT_EQ(g.ThinkPhase, 3);
    EXPECT_TRUE(g.tmrThinkEnabled);
    EXPECT_TRUE(boardOf(g) == board);
    EXPECT_EQ((Cell{g.SelX, g.SelY}), (Cell{0, 0}));

    const auto left = script(g, {0.99f, 0.0f}); // phase 8: the destroyer stays
    tickUntil(g, fe, -1);                       // the turn goes on to a fresh table and a real capture
    EXPECT_TRUE(left->empty());
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_EQ(g.BanKoma(6, 5), codeOf('d'));
    EXPECT_EQ(g.BanKoma(3, 3), codeOf('C'));
    EXPECT_EQ(g.BanKoma(3, 4), codeOf('K'));
}

TEST(ThinkCapture, CommitChecksTheEntryBeforeSelectingIt) {
    struct Case {
        const char* name;
        char onEntryCell; // '.' empty
        bool committed;
    };
    const Case cases[] = {
        {"a player's piece", 'C', false},
        {"an empty cell", '.', false},
        {"a computer piece with the target out of reach", 'd', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = sea({{6, 9, 'K'}});
        if (c.onEntryCell != '.') g.BanKoma(6, 6) = codeOf(c.onEntryCell);
        g.Cand[1].KomaX = 6, g.Cand[1].KomaY = 6;
        g.ThinkPhase = 2;
        g.SelX = 1, g.SelY = 11;
        g.Selecting = true;
        const Grid board = boardOf(g), marks = g.MoveMap;
        ScriptedFrontend fe;
        EXPECT_EQ(commitCapture(g, fe, 1, 6, 9), c.committed);
        EXPECT_TRUE(boardOf(g) == board);
        EXPECT_FALSE(g.PlayerTurn);
        if (c.committed) {
            // Nothing moved, yet the machine rests until the main timer restarts it.
            EXPECT_EQ((Cell{g.SelX, g.SelY}), (Cell{6, 6}));
            EXPECT_EQ(g.ThinkPhase, 9);
            EXPECT_FALSE(g.tmrThinkEnabled);
        } else {
            EXPECT_EQ((Cell{g.SelX, g.SelY}), (Cell{1, 11}));
            EXPECT_TRUE(g.Selecting);
            EXPECT_TRUE(g.MoveMap == marks);
            EXPECT_EQ(g.ThinkPhase, 2);
            EXPECT_TRUE(g.tmrThinkEnabled);
        }
    }
}

// ---------------------------------------------------------------- phase 0

// Runs phase 0 alone; returns the cell the computer moved to, or NoMove.
Cell runAircraft(Game& g) {
    ScriptedFrontend fe;
    thinkAircraft(g, fe);
    if (!g.PlayerTurn) {
        EXPECT_EQ(g.ThinkPhase, 1);
        return NoMove;
    }
    EXPECT_EQ(g.ThinkPhase, 9);
    return {g.LastX, g.LastY};
}

TEST(ThinkAircraft, AimsThreeRowsDownFromRowsTwoToFive) {
    struct Case {
        int x, y;
        std::deque<float> draws;
        Cell aim;
    };
    const Case cases[] = {
        {2, 2, {}, {2, 5}},     {6, 5, {}, {6, 8}},     {4, 3, {0.49f}, {5, 6}},
        {4, 3, {0.5f}, {4, 6}}, {8, 4, {0.0f}, {9, 7}}, {8, 2, {0.99f}, {8, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        Game g = sea({{c.x, c.y, 'b'}});
        g.KomaTable[Bomber].Move = 4;
        const auto left = script(g, c.draws);
        EXPECT_EQ(runAircraft(g), c.aim);
        EXPECT_EQ((Cell{g.HandX, g.HandY}), c.aim);
        EXPECT_EQ(g.BanKoma(c.aim.x, c.aim.y), codeOf('b'));
        EXPECT_TRUE(left->empty());
    }
}

TEST(ThinkAircraft, DropsAnAimThatAPlayersPieceWouldNotLoseAt) {
    // The bomber on (6, 3) aims at (6, 6); the player's destroyer on (6, 8) reaches it.
    struct Case {
        std::int32_t destroyerStrikes;
        Cell moved;
    };
    const Case cases[] = {{DefenderWins, {6, 6}}, {AttackerWins, NoMove}, {BothLost, NoMove}, {Advance, NoMove}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destroyerStrikes);
        Game g = sea({{6, 3, 'b'}, {6, 8, 'D'}});
        g.KomaTable[Bomber].Move = 3;
        beats(g, Destroyer, Bomber, c.destroyerStrikes);
        const Grid board = boardOf(g);
        EXPECT_EQ(runAircraft(g), c.moved);
        if (c.moved == NoMove) {
            EXPECT_EQ((Cell{g.HandX, g.HandY}), (Cell{0, 0}));
            EXPECT_TRUE(boardOf(g) == board); // the aim cell is empty again
            EXPECT_FALSE(g.Selecting);
        }
    }
}

TEST(ThinkAircraft, PreyOfTorpedoBombersAndFighters) {
    // The aircraft stands on row 7: no forward aim, and not yet far enough down to take
    // just any piece. Every piece listed is within its reach.
    struct Case {
        const char* name;
        char aircraft;
        std::vector<PieceAt> prey;
        Cell aim;
    };
    const Case cases[] = {
        {"a cruiser", 'b', {{5, 5, 'R'}}, {5, 5}},
        {"the later of two in a row", 'b', {{5, 5, 'R'}, {7, 5, 'V'}}, {7, 5}},
        {"a capital ship ends its row", 'b', {{5, 5, 'C'}, {7, 5, 'R'}}, {5, 5}},
        {"a capital ship overwrites what came before", 'b', {{5, 5, 'R'}, {7, 5, 'C'}}, {7, 5}},
        {"a later row overwrites", 'b', {{5, 5, 'C'}, {6, 9, 'R'}}, {6, 9}},
        {"not a destroyer", 'b', {{5, 5, 'D'}}, NoMove},
        {"a fighter takes the first bomber of a row", 'f', {{5, 5, 'B'}, {7, 5, 'B'}}, {5, 5}},
        {"a fighter leaves cruisers", 'f', {{5, 5, 'R'}}, NoMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PieceAt> pieces = c.prey;
        pieces.push_back({6, 7, c.aircraft});
        Game g = sea(pieces);
        g.KomaTable[Bomber].Move = 4;
        g.KomaTable[Fighter].Move = 4;
        EXPECT_EQ(runAircraft(g), c.aim);
        EXPECT_EQ((Cell{g.HandX, g.HandY}), c.aim); // NoMove is also the untouched pair (0, 0)
    }
}

TEST(ThinkAircraft, FromRowEightAnyPieceThatCannotTakeTheAircraftIsPrey) {
    struct Case {
        int row;
        std::int32_t destroyerStrikes;
        bool taken;
    };
    const Case cases[] = {
        {8, DefenderWins, true}, {8, BothLost, true},      {8, AttackerWins, false},
        {8, Advance, false},     {7, DefenderWins, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << " " << c.destroyerStrikes);
        Game g = sea({{6, c.row, 'b'}, {6, c.row - 2, 'D'}});
        beats(g, Destroyer, Bomber, c.destroyerStrikes);
        EXPECT_EQ(runAircraft(g), (c.taken ? Cell{6, c.row - 2} : NoMove));
    }
}

TEST(ThinkAircraft, WithoutAnAimOfItsOwnAnAircraftTakesTheInheritedOne) {
    struct Case {
        const char* name;
        Cell at, inherited, moved;
    };
    const Case cases[] = {
        {"row 7, in reach", {6, 7}, {6, 9}, {6, 9}},
        {"row 6 has no forward aim", {6, 6}, {0, 0}, NoMove},
        {"row 1 is never moved", {6, 1}, {6, 2}, NoMove},
        {"a hand position off the board", {6, 7}, {-1, -1}, NoMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = sea({{c.at.x, c.at.y, 'b'}});
        g.KomaTable[Bomber].Move = 3; // a forward aim from row 6 would be in reach
        g.HandX = c.inherited.x, g.HandY = c.inherited.y;
        const Grid board = boardOf(g);
        EXPECT_EQ(runAircraft(g), c.moved);
        if (c.moved == NoMove) {
            EXPECT_EQ((Cell{g.HandX, g.HandY}), c.inherited);
            EXPECT_TRUE(boardOf(g) == board);
        }
    }
}

TEST(ThinkAircraft, OnAShortBoardAnAimPastTheGridIsNoAim) {
    // On six rows, row 7 is the ring below the board and row 8 lies outside the grids.
    struct Case {
        const char* name;
        int rows;
        bool tank;
        Cell at;
        std::deque<float> draws;
        Cell inherited, pair, moved;
    };
    const Case cases[] = {
        {"aim on row 8: the inherited aim stands", 6, false, {4, 5}, {0.7f}, {4, 6}, {4, 6}, {4, 6}},
        {"aim on the ring: kept, never taken", 6, false, {6, 4}, {}, {6, 6}, {6, 7}, NoMove},
        // A tank's mark two rows up lands on ring row 0 from row 2: still no destination.
        {"a mark on the ring is no destination", 3, true, {6, 2}, {}, {6, 0}, {6, 0}, NoMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = sea({{c.at.x, c.at.y, 'b'}}, c.rows);
        g.KomaTable[Bomber].Tank = c.tank;
        g.HandX = c.inherited.x, g.HandY = c.inherited.y;
        const Grid board = boardOf(g);
        const auto left = script(g, c.draws);
        EXPECT_EQ(runAircraft(g), c.moved);
        EXPECT_EQ((Cell{g.HandX, g.HandY}), c.pair);
        EXPECT_TRUE(left->empty());
        if (c.moved == NoMove) {
            EXPECT_TRUE(boardOf(g) == board); // the ring cell is empty again
        }
    }
}

// ---------------------------------------------------------------- phase 5

// Runs phase 5 alone; returns the cell the computer moved to, or NoMove.
Cell runHuntersAndTransports(Game& g) {
    ScriptedFrontend fe;
    thinkHuntersAndTransports(g, fe);
    if (!g.PlayerTurn) {
        EXPECT_EQ(g.ThinkPhase, 8);
        return NoMove;
    }
    EXPECT_EQ(g.ThinkPhase, 9);
    return {g.LastX, g.LastY};
}

TEST(ThinkHunters, SweepersAndPatrolBoatsGoForMinefieldsOffTheEdgeRows) {
    struct Case {
        const char* name;
        std::vector<PieceAt> pieces;
        Cell moved;
    };
    const Case cases[] = {
        {"row 1 is left alone", {{6, 2, 's'}, {6, 1, 'M'}}, NoMove},
        {"row 2", {{6, 3, 's'}, {6, 2, 'M'}}, {6, 2}},
        {"row 10", {{6, 9, 'p'}, {6, 10, 'M'}}, {6, 10}},
        {"the last row is left alone", {{6, 10, 'p'}, {6, 11, 'M'}}, NoMove},
        {"a destroyer is no hunter", {{6, 3, 'd'}, {6, 2, 'M'}}, NoMove},
        {"not a minefield", {{6, 3, 's'}, {6, 2, 'C'}}, NoMove},
        {"lower one first in a column", {{6, 6, 's'}, {6, 5, 'M'}, {6, 7, 'M'}}, {6, 7}},
        {"left column first", {{6, 6, 's'}, {6, 7, 'M'}, {5, 6, 'M'}}, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = sea(c.pieces);
        EXPECT_EQ(runHuntersAndTransports(g), c.moved);
    }
}

TEST(ThinkTransports, LandOnTheBackRowOrSlipIntoRowsTheyCannotBeFollowedTo) {
    struct Case {
        const char* name;
        int rows;
        std::int32_t move;
        std::vector<PieceAt> pieces;
        Cell moved;
    };
    const Case cases[] = {
        {"from row 4: not yet", 11, 8, {{6, 4, 't'}}, NoMove},
        {"from row 5: the leftmost back-row cell", 11, 8, {{6, 5, 't'}}, {4, 11}},
        {"the first candidate cell", 11, 2, {{6, 7, 't'}}, {7, 8}},
        {"first candidate followed: stays", 11, 2, {{6, 7, 't'}, {8, 8, 'K'}}, NoMove},
        {"a follower on the back row is ignored", 11, 2, {{6, 7, 't'}, {7, 11, 'F'}}, {7, 8}},
        {"a follower on row 10 counts", 11, 2, {{6, 7, 't'}, {7, 10, 'F'}}, NoMove},
        {"nine rows: only row 8 is a candidate", 9, 2, {{6, 6, 't'}}, {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = sea(c.pieces, c.rows);
        g.KomaTable[Transport].Move = c.move;
        g.MoveKeep(2, 9) = 1; // left by an earlier transport
        EXPECT_EQ(runHuntersAndTransports(g), c.moved);
        if (c.move == 2 && c.rows == 11) {
            // The marks of rows 8..10 are this transport's: its reach, nothing older.
            EXPECT_EQ(g.MoveKeep(2, 9), 0);
            EXPECT_EQ(g.MoveKeep(7, 8), 1);
            EXPECT_EQ(g.MoveKeep(6, 9), 1);
            EXPECT_EQ(g.MoveKeep(6, 10), 0);
        }
    }
}

// ---------------------------------------------------------------- phase 8

// Computer minefields as filler: they count in the crowd but never move and block the
// cells they stand on.
std::vector<PieceAt> minefields(const std::vector<Cell>& cells) {
    std::vector<PieceAt> out;
    for (const Cell& c : cells) out.push_back({c.x, c.y, 'm'});
    return out;
}

TEST(ThinkAdvance, ThresholdAndScoreDecideWhoTries) {
    // A destroyer (class 6) tries when 6 - row + Int(5 r1) <= Int(50 r2 - C) plus the
    // adjustments; one that tries takes four draws more and steps one row down.
    const std::vector<Cell> seven{{2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9}};
    auto plus = [&](Cell extra) {
        std::vector<Cell> v = seven;
        v.push_back(extra);
        return v;
    };
    struct Case {
        const char* name;
        Cell at;
        float r1, r2;
        std::vector<Cell> fillers;
        bool landing;
        bool tries;
    };
    const Case cases[] = {
        {"threshold equals score", {6, 3}, 0.0f, 0.07f, {}, false, true},
        {"score one short", {6, 3}, 0.0f, 0.05f, {}, false, false},
        {"threshold raised by r1", {6, 3}, 0.2f, 0.07f, {}, false, false},
        {"column 4 adds 10", {4, 3}, 0.0f, 0.0f, {}, false, true},
        {"column 8 adds 10", {8, 3}, 0.0f, 0.0f, {}, false, true},
        {"column 5 adds nothing", {5, 3}, 0.0f, 0.0f, {}, false, false},
        // Int(50 * 0.45) = 22: tries with no crowd, not with one of 20 or more.
        {"eight pieces out: no crowd", {6, 3}, 0.0f, 0.45f, seven, false, true},
        {"nine pieces out: crowd of 21", {6, 3}, 0.0f, 0.45f, plus({9, 9}), false, false},
        {"row 1 is not in the crowd", {6, 3}, 0.0f, 0.45f, plus({9, 1}), false, true},
        {"row 10 holds ships back", {6, 10}, 0.0f, 0.5f, {}, false, false},
        {"but not transports", {6, 10}, 0.0f, 0.5f, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PieceAt> pieces = minefields(c.fillers);
        pieces.push_back({c.at.x, c.at.y, 'd'});
        Game g = sea(pieces);
        g.KomaTable[Destroyer].Landing = c.landing;
        const auto left = script(g, {c.r1, c.r2, 0.5f, 0.0f, 0.5f, 0.5f});
        ScriptedFrontend fe;
        thinkRandomAdvance(g, fe);
        EXPECT_EQ(left->size(), c.tries ? 0u : 4u);
        EXPECT_EQ(g.BanKoma(c.at.x, c.at.y + 1), c.tries ? codeOf('d') : 0);
    }
}

TEST(ThinkAdvance, StraightAndHalfStepTriesWithTheirFlips) {
    // r1 = 0 and r2 = 0.99 make every piece try; then r3 picks dx, r4 dy, r5 and r6 flip.
    const float justUnder01 = 0.099999994f, justUnder005 = 0.049999997f;
    struct Case {
        const char* name;
        std::vector<PieceAt> pieces; // the movers are destroyers; minefields block
        float r3, r4, r5, r6;
        Cell from, to;
    };
    const Case cases[] = {
        {"one row down", {{6, 3, 'd'}}, 0.5f, 0.0f, 0.5f, 0.5f, {6, 3}, {6, 4}},
        {"two rows down", {{6, 3, 'd'}}, 0.5f, 0.99f, 0.5f, 0.5f, {6, 3}, {6, 5}},
        {"straight blocked: half a step and aside",
         {{6, 3, 'd'}, {6, 5, 'm'}},
         0.9f,
         0.99f,
         0.5f,
         0.5f,
         {6, 3},
         {7, 4}},
        {"right of column 8 turns left", {{9, 3, 'd'}, {9, 5, 'm'}}, 0.9f, 0.99f, 0.5f, 0.5f, {9, 3}, {8, 4}},
        {"left of column 4 turns right", {{3, 3, 'd'}, {3, 5, 'm'}}, 0.0f, 0.99f, 0.5f, 0.5f, {3, 3}, {4, 4}},
        {"column 8 may still step right", {{8, 3, 'd'}, {8, 5, 'm'}}, 0.9f, 0.99f, 0.5f, 0.5f, {8, 3}, {9, 4}},
        {"column 4 may still step left", {{4, 3, 'd'}, {4, 5, 'm'}}, 0.0f, 0.99f, 0.5f, 0.5f, {4, 3}, {3, 4}},
        {"backward flip", {{6, 5, 'd'}}, 0.5f, 0.99f, justUnder01, 0.5f, {6, 5}, {6, 3}},
        {"0.1 itself does not flip", {{6, 5, 'd'}}, 0.5f, 0.99f, 0.1f, 0.5f, {6, 5}, {6, 7}},
        {"no backward flip off the board", {{6, 2, 'd'}}, 0.5f, 0.99f, 0.0f, 0.5f, {6, 2}, {6, 4}},
        {"sideways flip", {{6, 3, 'd'}, {6, 5, 'm'}}, 0.9f, 0.99f, 0.5f, justUnder005, {6, 3}, {5, 4}},
        {"0.05 itself does not flip", {{6, 3, 'd'}, {6, 5, 'm'}}, 0.9f, 0.99f, 0.5f, 0.05f, {6, 3}, {7, 4}},
        {"no sideways flip off the board", {{11, 3, 'd'}, {11, 5, 'm'}}, 0.9f, 0.99f, 0.5f, 0.0f, {11, 3}, {10, 4}},
        {"past row 11 a ship aims at row 10", {{6, 11, 'd'}}, 0.5f, 0.99f, 0.5f, 0.5f, {6, 11}, {6, 10}},
        {"from row 10 only sideways", {{6, 10, 'd'}}, 0.9f, 0.99f, 0.5f, 0.5f, {6, 10}, {7, 10}},
        {"the lowest piece goes first", {{2, 3, 'd'}, {5, 7, 'd'}}, 0.5f, 0.0f, 0.5f, 0.5f, {5, 7}, {5, 8}},
        {"boxed in",
         {{6, 3, 'd'}, {5, 3, 'm'}, {7, 3, 'm'}, {6, 2, 'm'}, {6, 4, 'm'}},
         0.5f,
         0.99f,
         0.5f,
         0.5f,
         {6, 3},
         NoMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = sea(c.pieces);
        const auto left = script(g, {0.0f, 0.99f, c.r3, c.r4, c.r5, c.r6});
        ScriptedFrontend fe;
        thinkRandomAdvance(g, fe);
        EXPECT_TRUE(left->empty());
        EXPECT_EQ(g.ThinkPhase, 9);
        if (c.to == NoMove) {
            // Left selected, with the pointer cell cleared; the machine starts over.
            EXPECT_FALSE(g.PlayerTurn);
            EXPECT_TRUE(g.Selecting);
            EXPECT_EQ((Cell{g.SelX, g.SelY}), c.from);
            EXPECT_EQ((Cell{g.CurX, g.CurY}), (Cell{0, 0}));
            EXPECT_TRUE(g.tmrThinkEnabled);
            continue;
        }
        EXPECT_TRUE(g.PlayerTurn);
        EXPECT_EQ(g.BanKoma(c.to.x, c.to.y), codeOf('d'));
        EXPECT_EQ(g.BanKoma(c.from.x, c.from.y), 0);
        EXPECT_FALSE(g.tmrThinkEnabled);
    }
}

TEST(ThinkAdvance, LongStepsPastTheBoardAndTheHalfStepBackwards) {
    struct Case {
        const char* name;
        char mover;
        std::int32_t move;
        std::vector<PieceAt> blockers;
        Cell from;
        float r3, r4, r5;
        Cell to;
    };
    const Case cases[] = {
        // dy = 2 leads a transport to row 12, off the board: only the half step is left.
        {"a transport's step past the last row", 't', 2, {}, {6, 10}, 0.5f, 0.99f, 0.5f, {6, 11}},
        // dy = 3 flipped to -3; the half step is -3 \ 2 = -1 row, rounded toward zero.
        {"half of a step back rounds toward zero", 'd', 3, {{6, 3, 'm'}}, {6, 6}, 0.5f, 0.99f, 0.0f, {6, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PieceAt> pieces = c.blockers;
        pieces.push_back({c.from.x, c.from.y, c.mover});
        Game g = sea(pieces);
        g.KomaTable[static_cast<std::size_t>(codeOf(c.mover) - EnemyFlag)].Move = c.move;
        const auto left = script(g, {0.0f, 0.99f, c.r3, c.r4, c.r5, 0.5f});
        ScriptedFrontend fe;
        thinkRandomAdvance(g, fe);
        EXPECT_TRUE(left->empty());
        EXPECT_EQ(g.BanKoma(c.to.x, c.to.y), codeOf(c.mover));
        EXPECT_EQ(g.BanKoma(c.from.x, c.from.y), 0);
    }
}

TEST(ThinkTransports, ALandingOnThePlayersHomelandEndsTheGame) {
    Game g = fleetOn({"...........", "...........", "...........", "...........", "...........", "...........",
                      "...........", "...........", "...........", "...........", ".....PPP..."},
                     {{6, 10, 't'}});
    ScriptedFrontend fe;
    g.ThinkPhase = 9;
    EXPECT_EQ(tickUntil(g, fe, -1), 5);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].text, text::InvadedText);
    EXPECT_EQ(fe.boxes[0].caption, text::LoseCaption);
    EXPECT_TRUE(g.PlacementMode);
}

// ---------------------------------------------------------------- no move found

// Ticks whole cycles from a cleared table until the player has the turn; returns the
// number of ticks, or -1 when the bound is hit.
int ticksToMove(Game& g, Frontend& fe, int bound) {
    g.ThinkPhase = 9;
    for (int i = 1; i <= bound; ++i) {
        tmrThink_Timer(g, fe);
        if (g.PlayerTurn) return i;
    }
    return -1;
}

TEST(ThinkStuck, AComputerThatCannotMoveAtAllLosesAfterOneCycle) {
    // The transport in the corner is walled in by its own minefields; the minefields do
    // not move. The end test never sees it, since the transport counts as mobile.
    Game g = sea({{11, 1, 't'}, {10, 1, 'm'}, {11, 2, 'm'}});
    g.Rnd = Lcg24(5);
    ScriptedFrontend fe;
    EXPECT_EQ(ticksToMove(g, fe, 80), 8);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].text, text::NoMobileEnemyText);
    EXPECT_EQ(fe.boxes[0].caption, text::WinCaption);
    EXPECT_TRUE(g.PlacementMode); // a new game, as after any verdict
    EXPECT_EQ(g.GameCount, 1);
    EXPECT_EQ(g.ThinkPhase, 9);
    EXPECT_FALSE(g.tmrThinkEnabled);
}

TEST(ThinkStuck, AMoveOfAShapeThePhasesNeverTryIsMadeAfterOneCycle) {
    // The destroyer's only way out leads through its own submerged minelayer, two cells
    // to the right: phase 8 only ever tries straight ahead, or one column aside.
    Game g = fleetOn({"...#.", "###..", ".....", ".....", ".....", ".....", "....."}, {{1, 1, 'd'}});
    g.KomaTable[Minefield].Undersea = true;
    g.BanKoma(2, 1) = codeOf('m');
    g.Rnd = Lcg24(5);
    ScriptedFrontend fe;
    EXPECT_EQ(ticksToMove(g, fe, 80), 8);
    EXPECT_TRUE(fe.boxes.empty());
    EXPECT_EQ(g.BanKoma(3, 1), codeOf('d'));
    EXPECT_EQ(g.BanKoma(1, 1), 0);
    EXPECT_EQ(g.BanKoma(2, 1), codeOf('m'));
    EXPECT_EQ(g.ThinkPhase, 9);
    EXPECT_EQ(g.FruitlessCycles, 0);
}

TEST(ThinkStuck, MovesTheDiceCouldStillFindAreWaitedForUpToTheLimit) {
    // With every draw at 0.99 the capital ship tries one row down or one column right,
    // both land; only a throw of dx = -1 would find the open cell on its left.
    Game g = fleetOn({"...........", ".....#.....", "....#......", "...........", "...........", "...........",
                      "...........", "...........", "...........", "...........", "..........."},
                     {{5, 2, 'c'}});
    g.Rnd = [] { return 0.99f; };
    ScriptedFrontend fe;
    const int perCycle = 8;
    EXPECT_EQ(ticksToMove(g, fe, perCycle * (MaxFruitlessCycles - 1)), -1);
    EXPECT_EQ(g.BanKoma(5, 2), codeOf('c'));
    EXPECT_EQ(g.FruitlessCycles, MaxFruitlessCycles - 1);
    EXPECT_EQ(ticksToMove(g, fe, perCycle), perCycle);
    EXPECT_EQ(g.BanKoma(5, 2), 0); // one of its moves, whichever the draw chose
    EXPECT_TRUE(fe.boxes.empty());
    EXPECT_EQ(g.FruitlessCycles, 0);
}

TEST(ThinkStuck, WheneverTheRandomAdvanceMovesTheAnalysisSaidItCould) {
    // Random charts with random fleets: the analysis may say "could move" too often, which
    // only makes the computer wait, but never "could not" where phase 8 does move: that
    // would cut short turns the phases finish by themselves.
    Lcg24 dice(2024);
    auto pick = [&dice](int n) { return std::min(n - 1, static_cast<int>(dice() * static_cast<float>(n))); };
    int moved = 0;
    for (int n = 0; n < 300; ++n) {
        std::vector<std::string> terrain(11, std::string(11, '.'));
        for (std::string& row : terrain)
            for (char& c : row) c = dice() < 0.25f ? '#' : '.';
        std::vector<PieceAt> pieces;
        for (int k = 0; k < 6; ++k)
            pieces.push_back({pick(11) + 1, pick(11) + 1,
                              static_cast<char>(std::tolower(kFleet[static_cast<std::size_t>(pick(13))].letter))});
        Game start = fleetOn(terrain, pieces, false);
        start.BanKoma(pick(11) + 1, 11) = codeOf('C');
        const bool mayMove = think::positionalPhasesMayMove(start, LegalMoves(start, Side::Computer));
        for (int trial = 0; trial < 40; ++trial) {
            Game g = start;
            g.Rnd = Lcg24(static_cast<std::uint32_t>(n * 1000 + trial));
            g.MsgDisp = false;
            ScriptedFrontend fe;
            if (thinkRandomAdvance(g, fe)) {
                ++moved;
                EXPECT_TRUE(mayMove) << "chart " << n << ", trial " << trial;
                break;
            }
        }
    }
    EXPECT_GT(moved, 50); // the charts are not all dead ends
}

} // namespace
} // namespace tv
