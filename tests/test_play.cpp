// SPDX-License-Identifier: GPL-3.0-or-later
// One explicit move of either side: what it refuses, what it changes, and how a move of
// the computer's ends its turn.
#include "game/play.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

// A ship a side that moves one step and takes what it meets, on a 4 x 5 open sea; the
// player's second ship keeps the game going once the first is lost.
Game sea() {
    Game g =
        makeGame({"....", "....", "....", "....", "...."}, {"..s.", "....", "....", ".S..", ".S.."},
                 {ClassSpec{.name = "艦", .letter = 'S', .move = 1, .standings = "31", .pNumber = 2, .eNumber = 1}});
    g.PlacementMode = false;
    g.PlayerTurn = true;
    return g;
}

// Everything a refused move must leave as it was.
auto state(const Game& g) {
    return std::make_tuple(g.BanKoma, g.MoveMap, g.PlayerTurn, g.Selecting, g.CurX, g.CurY, g.SelX, g.SelY, g.LastX,
                           g.LastY, g.History, g.txtMsg, g.ThinkPhase, g.tmrThinkEnabled);
}

TEST(PlayMove, RefusesWhatTheRulesDoNotAllowAndChangesNothing) {
    struct Case {
        const char* what;
        bool placement, playerTurn;
        Side side;
        LegalMove move;
        MoveRefusal why;
    };
    const Case cases[] = {
        {"in placement", true, true, Side::Player, {2, 4, 2, 3}, MoveRefusal::NotInGame},
        {"the player on the computer's turn", false, false, Side::Player, {2, 4, 2, 3}, MoveRefusal::NotItsTurn},
        {"the computer on the player's turn", false, true, Side::Computer, {3, 1, 3, 2}, MoveRefusal::NotItsTurn},
        {"two steps for a ship of one", false, true, Side::Player, {2, 4, 2, 2}, MoveRefusal::NotLegal},
        {"from an empty cell", false, true, Side::Player, {3, 3, 3, 2}, MoveRefusal::NotLegal},
        {"the other side's piece", false, true, Side::Player, {3, 1, 3, 2}, MoveRefusal::NotLegal},
        {"onto one's own piece", false, true, Side::Player, {2, 5, 2, 4}, MoveRefusal::NotLegal},
        {"off the board", false, true, Side::Player, {2, 5, 2, 6}, MoveRefusal::NotLegal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = sea();
        g.PlacementMode = c.placement;
        g.PlayerTurn = c.playerTurn;
        ScriptedFrontend fe;
        const auto before = state(g);
        EXPECT_EQ(playMove(g, fe, c.side, c.move), c.why);
        EXPECT_TRUE(state(g) == before);
        EXPECT_TRUE(fe.boxes.empty());
        EXPECT_EQ(fe.writeBanCount, 0);
    }
}

TEST(PlayMove, APlayersMoveNeedsNoSelectionAndPassesTheTurn) {
    Game g = sea();
    ScriptedFrontend fe;
    ASSERT_EQ(playMove(g, fe, Side::Player, {2, 4, 2, 3}), std::nullopt);
    EXPECT_EQ(g.BanKoma(2, 3), 1);
    EXPECT_EQ(g.BanKoma(2, 4), 0);
    EXPECT_FALSE(g.PlayerTurn);
    EXPECT_FALSE(g.Selecting);
    EXPECT_EQ(std::tie(g.SelX, g.SelY, g.CurX, g.CurY, g.LastX, g.LastY), std::make_tuple(2, 4, 2, 3, 2, 3));
    ASSERT_EQ(g.History.size(), 1u);
    EXPECT_EQ(g.History[0], (MoveRecord{true, 2, 4, 2, 3, 1, 0, 3}));
    EXPECT_EQ(fe.writeBanCount, 1);
    EXPECT_NE(g.txtMsg.find("艦が移動"), std::string::npos);
}

// The computer's move ends its turn in the same call: its phases rest and its timer is
// off, so that nothing of the opponent's needs resetting by whoever chose the move.
TEST(PlayMove, AComputersMoveEndsItsTurnAndRestsItsPhases) {
    Game g = sea();
    g.PlayerTurn = false;
    g.setComputerThinking(true);
    g.ThinkPhase = PhaseHunters;
    g.FruitlessCycles = 2;
    ScriptedFrontend fe;
    ASSERT_EQ(playMove(g, fe, Side::Computer, {3, 1, 3, 2}), std::nullopt);
    EXPECT_EQ(g.BanKoma(3, 2), 1 + EnemyFlag);
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_EQ(g.ThinkPhase, PhaseClear);
    EXPECT_EQ(g.FruitlessCycles, 0);
    EXPECT_FALSE(g.tmrThinkEnabled);
    EXPECT_TRUE(g.menus.clickable(MenuId::File, FileEntry::LoadPlacement));
    ASSERT_EQ(g.History.size(), 1u);
    EXPECT_FALSE(g.History[0].byPlayer);
}

// A click that points at a cell the selected piece may not reach is refused with the box
// of a refused move, and the selection stays; the stick refuses without a box.
TEST(PlayMove, TheSelectionsMoveByClickOrStick) {
    for (bool box : {true, false}) {
        SCOPED_TRACE(box);
        Game g = sea();
        ScriptedFrontend fe;
        g.CurX = 2, g.CurY = 4;
        SelectKoma(g, false);
        g.CurX = 2, g.CurY = 2;
        moveSelection(g, fe, box);
        EXPECT_TRUE(g.Selecting);
        EXPECT_EQ(g.BanKoma(2, 4), 1);
        ASSERT_EQ(fe.boxes.size(), box ? 1u : 0u);
        if (box) {
            EXPECT_EQ(fe.boxes[0].text, "移動できません");
        }
        g.CurX = 3, g.CurY = 4;
        moveSelection(g, fe, box);
        EXPECT_EQ(g.BanKoma(3, 4), 1);
        EXPECT_FALSE(g.PlayerTurn);
    }
}

} // namespace
} // namespace tv
