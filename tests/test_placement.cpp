// SPDX-License-Identifier: GPL-3.0-or-later
// The placement phase: random placement, ending placement, new games and game start.
#include "control/menucommands.h"
#include "control/placementfilecommands.h"
#include "data/placementfile.h"
#include "game/movement.h"
#include "game/placement.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

// 4 x 5: the computer's zone on rows 1 and 2 (with land at (4,1)), the player's on rows
// 4 and 5 (with land at (1,5)).
Game board(int pShips = 2, int pSubs = 1, int eShips = 2) {
    return makeGame({"eee#", "eeee", "....", "pppp", "#ppp"},
                    {ClassSpec{.name = "艦", .move = 1, .standings = "311", .pNumber = pShips, .eNumber = eShips},
                     ClassSpec{.name = "潜", .move = 1, .standings = "311", .undersea = true, .pNumber = pSubs}});
}

// The draw that lands on column x (or row y) of a board of n cells: the middle of the
// cell's interval.
float on(int cell, int n) { return (static_cast<float>(cell) - 0.5f) / static_cast<float>(n); }

TEST(RandomPlace, DrawsColumnThenRowAndRedrawsUntilAFreeZoneCell) {
    Game g = board();
    g.BanKoma(2, 4) = 1; // already placed by hand
    std::vector<std::int32_t> list{1, 2, 0};
    g.Rnd = ScriptedDraws({
        on(1, 4), on(3, 5), // (1,3): sea, not in the zone
        on(2, 4), on(4, 5), // (2,4): in the zone but taken
        on(1, 4), on(5, 5), // (1,5): land, not in the zone
        on(3, 4), on(5, 5), // (3,5): placed
        on(3, 4), on(5, 5), // (3,5) again: just filled in this run
        on(1, 4), on(4, 5), // (1,4): placed
        0.99f,              // left over
    });
    RandomPlace(g, list, 2, PlayerZone, false);
    EXPECT_EQ(g.BanKoma(3, 5), 1);
    EXPECT_EQ(g.BanKoma(1, 4), 2);
    EXPECT_EQ(list, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_FLOAT_EQ(g.Rnd(), 0.99f); // exactly twelve draws were taken
    // MoveMap keeps the zone marks; the cells filled in this run stay marked.
    EXPECT_EQ(g.MoveMap(3, 5), 1);
    EXPECT_EQ(g.MoveMap(2, 4), 0);
    EXPECT_EQ(g.MoveMap(1, 5), 0);
}

TEST(RandomPlace, EnemyFlagAndStopAtFirstEmptyEntry) {
    Game g = board();
    std::vector<std::int32_t> list{2, 0, 1, 0};
    g.Rnd = ScriptedDraws({on(2, 4), on(1, 5), on(3, 4), on(1, 5)});
    RandomPlace(g, list, 3, EnemyZone, true);
    EXPECT_EQ(g.BanKoma(2, 1), 2 + EnemyFlag);
    EXPECT_EQ(g.BanKoma(3, 1), 0);
    EXPECT_EQ(list, (std::vector<std::int32_t>{0, 0, 1, 0}));
}

TEST(RandomPlace, AGeneratorThatKeepsMissingStillEnds) {
    Game g = board();
    std::vector<std::int32_t> list{1, 0};
    g.Rnd = [] { return 0.5f; }; // always (3,3): open sea, outside the zone
    RandomPlace(g, list, 1, PlayerZone, false);
    EXPECT_EQ(g.BanKoma(1, 4), 1); // the first free zone cell in reading order
}

TEST(Placement, RandomPlacementPlacesOnlyTheRestOfTheHand) {
    Game g = board();
    ScriptedFrontend fe;
    g.OkiCount = BuildKomaList(g, g.OkiList, true); // {1, 1, 2, 0}
    g.OkiList = {1, 2, 0, 0};                       // one ship already placed by hand
    g.OkiCount = 2;
    g.BanKoma(4, 4) = 1;
    MenuFile_Click(g, fe, FileEntry::RandomPlace);
    int ships = 0, subs = 0;
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) {
            if (g.BanKoma(x, y) != 0) {
                EXPECT_TRUE(g.AreaMap(x, y) & PlayerZone) << x << "," << y;
            }
            ships += g.BanKoma(x, y) == 1;
            subs += g.BanKoma(x, y) == 2;
        }
    EXPECT_EQ(ships, 2);
    EXPECT_EQ(subs, 1);
    EXPECT_EQ(g.OkiCount, 2); // the count stays while every entry becomes 0
    EXPECT_EQ(g.OkiList, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_FALSE(g.OkiKomaVisible);
    MenuFile_Click(g, fe, FileEntry::EndPlacement); // nothing left: no question
    EXPECT_TRUE(fe.boxes.empty());
}

TEST(Placement, ClassZeroCountsLeaveEmptyEntriesThatStopRandomPlacement) {
    Game g = board(1, 0);
    g.KomaTable[0].pNumber = 2;
    ScriptedFrontend fe;
    g.OkiCount = BuildKomaList(g, g.OkiList, true);
    EXPECT_EQ(g.OkiList, (std::vector<std::int32_t>{0, 0, 1, 0}));
    MenuFile_Click(g, fe, FileEntry::RandomPlace);
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) EXPECT_EQ(g.BanKoma(x, y), 0);
    EXPECT_EQ(g.OkiList[2], 1);
}

TEST(Placement, EndPlacementAsksOnlyWhenPiecesAreLeft) {
    struct Case {
        int ships;
        const char* answer; // nullptr: no question expected
        bool closed;
    };
    const Case cases[] = {{0, nullptr, true}, {2, "Cancel", false}, {2, "OK", true}};
    for (const Case& c : cases) {
        Game g = board(c.ships, 0);
        ScriptedFrontend fe;
        g.OkiCount = BuildKomaList(g, g.OkiList, true);
        if (c.answer) fe.queueAnswer(c.answer);
        MenuFile_Click(g, fe, FileEntry::EndPlacement);
        EXPECT_EQ(fe.boxes.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(fe.boxes[0].text, "配置されていないこまがありますがよろしいですか？");
            EXPECT_EQ(fe.boxes[0].buttons, "OKCancel");
            EXPECT_EQ(fe.boxes[0].caption, "Taravelle");
        }
        EXPECT_EQ(g.OkiKomaVisible, !c.closed);
        EXPECT_EQ(g.menus.MenuConn[ConnEntry::StartFirst].enabled, c.closed);
        EXPECT_TRUE(g.PlacementMode);
    }
}

TEST(Placement, TwoNewGamesInARowLookTheSame) {
    Game g = board();
    ScriptedFrontend fe;
    g.PlacementMode = false;
    g.BanKoma(2, 3) = 1;
    g.BanKoma(0, 0) = 5; // scratch cells are emptied too
    g.BanKoma(0, 1) = 6;
    g.txtMsg = "old";
    g.OkiKomaVisible = false;
    g.txtMsgHeight = 200;
    g.LastX = 2, g.LastY = 3;
    g.MarkOn[1] = true, g.MarkX[1] = 2, g.MarkY[1] = 3;
    g.Selecting = true;
    MenuFile_Click(g, fe, FileEntry::BackToPlacement);
    Game first = g;
    MenuFile_Click(g, fe, FileEntry::BackToPlacement);
    EXPECT_EQ(g.GameCount, 2);
    for (const Game* s : {&first, &g}) {
        EXPECT_TRUE(s->PlacementMode);
        EXPECT_TRUE(s->PlayerTurn);
        EXPECT_FALSE(s->Selecting);
        EXPECT_EQ(s->BanKoma(2, 3), 0);
        EXPECT_EQ(s->BanKoma(0, 0), 0);
        EXPECT_EQ(s->BanKoma(0, 1), 0);
        EXPECT_EQ(s->OkiList, (std::vector<std::int32_t>{1, 1, 2, 0}));
        EXPECT_EQ(s->OkiCount, 3);
        EXPECT_TRUE(s->OkiKomaVisible);
        EXPECT_EQ(s->txtMsgHeight, 159);
        EXPECT_TRUE(s->txtMsg.empty());
        EXPECT_TRUE(s->menus.MenuConn.at(ConnEntry::StartSecond).enabled);
        // The markers and the last move still refer to the previous game.
        EXPECT_TRUE(s->MarkOn[1]);
        EXPECT_EQ(s->LastX, 2);
    }
}

TEST(Placement, StartingSecondDropsTheComputersFleetAndRunsTheEndTest) {
    Game g = board(1, 0, 3);
    ScriptedFrontend fe;
    g.BanKoma(2, 5) = 1;
    g.CurX = 2, g.CurY = 5;
    MenuConn_Click(g, fe, ConnEntry::StartSecond);
    EXPECT_FALSE(g.PlacementMode);
    EXPECT_FALSE(g.PlayerTurn);
    EXPECT_FALSE(g.menus.MenuConn[ConnEntry::StartFirst].enabled);
    EXPECT_FALSE(g.menus.MenuConn[ConnEntry::StartSecond].enabled);
    int enemies = 0;
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x)
            if (g.IsEnemy(x, y)) {
                ++enemies;
                EXPECT_EQ(g.BanKoma(x, y), 1 + EnemyFlag);
                EXPECT_TRUE(g.AreaMap(x, y) & EnemyZone);
            }
    EXPECT_EQ(enemies, 3);
    EXPECT_TRUE(fe.boxes.empty()); // the game goes on
    EXPECT_EQ(g.MoveMap(4, 2), 0); // dropping the fleet leaves no marks behind
    EXPECT_EQ(g.MoveMap(2, 5), 0);
}

TEST(Placement, StartingWithoutMobilePiecesEndsAtOnce) {
    Game g = board(1, 0, 1);
    ScriptedFrontend fe;
    MenuConn_Click(g, fe, ConnEntry::StartFirst); // the player has nothing on the board
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].text, "動かす駒がありません。投了します");
    EXPECT_TRUE(g.PlacementMode);
    EXPECT_EQ(g.GameCount, 1);
}

TEST(Placement, ZonesTooSmallRefuseAndChangeNothing) {
    // The player's zone has 7 cells; nine pieces cannot go there.
    Game g = board(8, 1, 20);
    ScriptedFrontend fe;
    g.OkiCount = BuildKomaList(g, g.OkiList, true);
    std::vector<std::int32_t> hand = g.OkiList;
    MenuFile_Click(g, fe, FileEntry::RandomPlace);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].text, "自軍の配置区域に空きが足りないため、こまをランダムに配置できません。");
    EXPECT_EQ(g.OkiList, hand);
    EXPECT_TRUE(g.OkiKomaVisible);
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) EXPECT_EQ(g.BanKoma(x, y), 0);

    // The computer's 20 pieces do not fit its 7 cells: the game stays in placement.
    g.menus.MenuConn[ConnEntry::StartFirst].enabled = true;
    g.BanKoma(2, 5) = 1;
    g.MoveMap.fill(0);
    MenuConn_Click(g, fe, ConnEntry::StartFirst);
    ASSERT_EQ(fe.boxes.size(), 2u);
    EXPECT_EQ(fe.boxes[1].text, "敵軍の配置区域に空きが足りないため、ゲームを開始できません。");
    EXPECT_TRUE(g.PlacementMode);
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_TRUE(g.menus.MenuConn[ConnEntry::StartFirst].enabled);
    EXPECT_EQ(g.MoveMap(1, 1), 0);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= g.MaxX; ++x) EXPECT_EQ(g.BanKoma(x, y), 0);
}

TEST(Placement, NoSelectionOrMarksSurviveIntoTheGame) {
    // A placed piece is selected, with the whole free zone marked for it; then the game
    // begins by each of its paths. Nothing may stay selected: a click on a marked cell
    // would otherwise move the piece anywhere in the zone in one move.
    struct Path {
        const char* name;
        std::function<void(Game&, Frontend&)> start;
    };
    const Path paths[] = {
        {"moving first", [](Game& g, Frontend& fe) { MenuConn_Click(g, fe, ConnEntry::StartFirst); }},
        {"moving second", [](Game& g, Frontend& fe) { MenuConn_Click(g, fe, ConnEntry::StartSecond); }},
        {"the simple menu's start", [](Game& g, Frontend& fe) { MenuMain_Click(g, fe, MainEntry::EasyStart); }},
        {"a placement file that resumes play",
         [](Game& g, Frontend&) {
             Game saved = g;
             saved.BanKoma(1, 1) = 1 + EnemyFlag;
             ASSERT_FALSE(applyPlacement(g, encodePlacement(saved)));
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        Game g = board(2, 0, 1);
        ScriptedFrontend fe;
        g.OkiList = {1, 0}; // one ship still in the hand
        g.OkiCount = 1;
        g.menus.MenuConn[ConnEntry::StartFirst].enabled = g.menus.MenuConn[ConnEntry::StartSecond].enabled = true;
        g.BanKoma(2, 4) = 1;
        g.CurX = 2, g.CurY = 4;
        SelectKoma(g, false);
        ASSERT_TRUE(g.Selecting);
        ASSERT_EQ(g.MoveMap(4, 5), 1);
        p.start(g, fe);
        ASSERT_FALSE(g.PlacementMode);
        EXPECT_FALSE(g.Selecting);
        EXPECT_EQ(g.MoveMap, Grid(g.MaxX, g.MaxY));
    }
}

} // namespace
} // namespace tv
