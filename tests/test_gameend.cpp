// SPDX-License-Identifier: GPL-3.0-or-later
// The end-of-game test: its five rules, their order, and the new game that follows.
#include "control/gamestart.h"
#include "game/battle.h"
#include "game/gameend.h"
#include "game/placement.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

// 9 rows: the computer's homeland coast on row 1, the player's on row 9.
// 1 a ship (Move 2), 2 a transport (Move 1, Landing), 3 a mine (Move 0),
// 4 a jumper with Move 0 but the Tank ability, 5 a column-flyer with Move 0.
Game board() {
    Game g = makeGame({"EE.......", ".........", ".........", ".........", ".........", ".........", ".........",
                       ".........", "PP......."},
                      {ClassSpec{.name = "艦", .move = 2, .standings = "3111113"},
                       ClassSpec{.name = "輸送", .move = 1, .standings = "3000000", .landing = true},
                       ClassSpec{.name = "機雷", .move = 0, .standings = "0000000"},
                       ClassSpec{.name = "跳", .move = 0, .standings = "3000000", .tank = true},
                       ClassSpec{.name = "列", .move = 0, .standings = "3000000", .hikouki = true}});
    g.PlacementMode = false;
    return g;
}

struct Piece {
    int x, y;
    KomaCode code;
};

struct EndCase {
    const char* what;
    std::vector<Piece> pieces;
    int curX, curY;
    const char* text; // nullptr: the game goes on
    const char* caption;
};

TEST(CheckGameEnd, RulesAndTheirOrder) {
    const KomaCode E = EnemyFlag;
    const char* draw = "引き分けの条件を満たしました";
    const char* noOwn = "動かす駒がありません。投了します";
    const char* noEnemy = "相手の動かす駒が無くなりました。";
    const char* landed = "勝利条件：\r\n\"敵軍本土への輸送船の進入\"\r\nを達成しました。";
    const char* invaded = "自軍本土に上陸されてしまいました...";
    const EndCase cases[] = {
        {"game goes on", {{1, 8, 1}, {1, 2, 1 + E}}, 1, 8, nullptr, nullptr},
        {"both fleets crossed", {{1, 5, 1}, {1, 7, 1 + E}}, 1, 5, draw, "引き分けです"},
        {"row 6 never breaks the draw", {{1, 6, 1}, {2, 6, 1 + E}}, 1, 6, draw, "引き分けです"},
        {"no mobile piece on either side is a draw", {{1, 8, 3}, {1, 2, 3 + E}}, 1, 8, draw, "引き分けです"},
        {"player has nothing that moves",
         {{1, 8, 3}, {2, 8, 4}, {3, 8, 5}, {1, 2, 1 + E}},
         1,
         8,
         noOwn,
         "あなたの負けです"},
        {"computer has nothing that moves", {{1, 8, 1}, {1, 2, 3 + E}}, 1, 8, noEnemy, "あなたの勝ちです"},
        {"draw comes before the win", {{1, 4, 1}, {1, 2, 3 + E}}, 1, 4, draw, "引き分けです"},
        {"draw comes before the loss", {{1, 8, 3}, {1, 7, 1 + E}}, 1, 8, draw, "引き分けです"},
        {"transport on the enemy homeland", {{1, 1, 2}, {3, 8, 1}, {3, 2, 1 + E}}, 1, 1, landed, "あなたの勝ちです"},
        {"rule 3 before rule 4", {{1, 1, 2}, {3, 8, 1}, {3, 2, 3 + E}}, 1, 1, noEnemy, "あなたの勝ちです"},
        {"computer transport on the player's homeland",
         {{2, 9, 2 + E}, {3, 8, 1}, {3, 2, 1 + E}},
         2,
         9,
         invaded,
         "あなたの負けです"},
        {"a transport elsewhere ends nothing", {{1, 1, 2}, {3, 8, 1}, {3, 2, 1 + E}}, 3, 8, nullptr, nullptr},
        {"a ship on the enemy homeland ends nothing", {{1, 1, 1}, {3, 8, 1}, {3, 2, 1 + E}}, 1, 1, nullptr, nullptr},
        {"the player's transport on its own homeland ends nothing", {{1, 9, 2}, {3, 2, 1 + E}}, 1, 9, nullptr, nullptr},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = board();
        ScriptedFrontend fe;
        for (const Piece& p : c.pieces) g.BanKoma(p.x, p.y) = p.code;
        g.CurX = c.curX, g.CurY = c.curY;
        g.txtMsg = "log";
        Grid before = g.BanKoma;
        CheckGameEnd(g, fe);
        if (c.text == nullptr) {
            EXPECT_TRUE(fe.boxes.empty());
            EXPECT_EQ(g.BanKoma, before);
            EXPECT_FALSE(g.PlacementMode);
            EXPECT_EQ(g.GameCount, 0);
            continue;
        }
        ASSERT_EQ(fe.boxes.size(), 1u);
        EXPECT_EQ(fe.boxes[0].text, c.text);
        EXPECT_EQ(fe.boxes[0].caption, c.caption);
        EXPECT_EQ(fe.boxes[0].buttons, "OK");
        // A new game in placement follows.
        EXPECT_TRUE(g.PlacementMode);
        EXPECT_TRUE(g.PlayerTurn);
        EXPECT_EQ(g.GameCount, 1);
        EXPECT_TRUE(g.txtMsg.empty());
        EXPECT_EQ(g.BanKoma(c.pieces[0].x, c.pieces[0].y), 0);
    }
}

TEST(CheckGameEnd, DefenderThatHoldsOnThePlayersHomelandDecides) {
    // The player's ship attacked a computer transport on the player's homeland and lost:
    // the transport stands on the destination, so the player loses.
    Game g = board();
    ScriptedFrontend fe;
    g.BanKoma(1, 9) = 2 + EnemyFlag;
    g.BanKoma(3, 8) = 1;
    g.BanKoma(3, 2) = 1 + EnemyFlag;
    g.CurX = 1, g.CurY = 9;
    CheckGameEnd(g, fe);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].caption, "あなたの負けです");
}

TEST(CheckGameEnd, ShortBoardKeepsTheMiddleRowAtSix) {
    // On a board of 5 rows no player piece stands below row 6, so only the computer's
    // pieces can break the draw.
    Game g = makeGame({"...", "...", "...", "...", "..."}, {ClassSpec{.name = "艦", .move = 1, .standings = "31"}});
    g.PlacementMode = false;
    ScriptedFrontend fe;
    g.BanKoma(1, 5) = 1;
    g.BanKoma(1, 1) = 1 + EnemyFlag;
    CheckGameEnd(g, fe);
    EXPECT_TRUE(fe.boxes.empty()); // the computer's piece on row 1 breaks the draw
    g.BanKoma(1, 1) = 0;
    g.BanKoma(2, 2) = 100; // a player's code without a class entry counts as Move 0
    CheckGameEnd(g, fe);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].caption, "引き分けです"); // a draw, not a win by rule 3
}

TEST(EndIfStuck, APlayerWalledInLosesWhenTheTurnComesToHim) {
    // The player's ship in the corner is shut in by his own minefields. It counts as
    // mobile, so only the look for a legal move ends the game. Freed, it plays on.
    for (bool walled : {true, false}) {
        SCOPED_TRACE(walled ? "walled in" : "free");
        Game g = board();
        ScriptedFrontend fe;
        g.BanKoma(9, 9) = 1;
        g.BanKoma(8, 9) = 3;
        if (walled) g.BanKoma(9, 8) = 3;
        g.BanKoma(5, 2) = 1 + EnemyFlag;
        g.PlayerTurn = false; // the computer moves its ship one row down
        g.SelX = 5, g.SelY = 2;
        g.CurX = 5, g.CurY = 3;
        g.MoveMap(5, 3) = 1;
        g.Selecting = true;
        MoveKoma(g, fe, true);
        EXPECT_TRUE(g.PlayerTurn);
        EXPECT_EQ(g.PlacementMode, walled);
        if (!walled) {
            EXPECT_TRUE(fe.boxes.empty());
            continue;
        }
        ASSERT_EQ(fe.boxes.size(), 1u);
        EXPECT_EQ(fe.boxes[0].text, "動かす駒がありません。投了します");
        EXPECT_EQ(fe.boxes[0].caption, "あなたの負けです");
    }
}

TEST(EndIfStuck, AGameStartedWithThePlayerWalledInEndsAtOnceWhenHeMovesFirst) {
    // Land on two sides of the player's ship, his own minefield on the third. Moving
    // second, he is not asked until his turn comes.
    for (bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "first" : "second");
        Game g = makeGame({"eee", "...", "...", "###", "..#"},
                          {ClassSpec{.name = "艦", .move = 1, .standings = "31", .eNumber = 1},
                           ClassSpec{.name = "機雷", .move = 0, .standings = "00"}});
        ScriptedFrontend fe;
        g.Rnd = Lcg24(3);
        g.BanKoma(2, 5) = 1;
        g.BanKoma(1, 5) = 2;
        StartGame(g, fe, playerFirst);
        ASSERT_EQ(fe.boxes.size(), playerFirst ? 1u : 0u);
        if (playerFirst) {
            EXPECT_EQ(fe.boxes[0].caption, "あなたの負けです");
        }
        EXPECT_EQ(g.PlacementMode, playerFirst);
    }
}

} // namespace
} // namespace tv
