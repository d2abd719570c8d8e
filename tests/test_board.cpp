// SPDX-License-Identifier: GPL-3.0-or-later
// The board model: cell tests, the side swap, the grid's ring and bounds, the window
// layout and the hand list.
#include "game/game.h"
#include "game/placement.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tv {
namespace {

// A 5 x 4 board with class 1 a flying lander, class 2 a submarine, class 3 a tank and
// class 4 a column-flyer; class 0 (the empty cell) has no ability.
Game smallBoard() {
    KomaDefinition def;
    def.MaxX = 5;
    def.MaxY = 4;
    def.Class = 4;
    def.KomaTable.resize(5);
    for (auto& k : def.KomaTable) k.Standings.assign(5, 0);
    def.KomaTable[1].Flying = def.KomaTable[1].Landing = true;
    def.KomaTable[2].Undersea = true;
    def.KomaTable[3].Tank = true;
    def.KomaTable[4].Hikouki = true;
    Game g;
    g.adoptDefinition(def);
    return g;
}

TEST(CellTests, SideAndAbilityByCode) {
    Game g = smallBoard();
    struct Case {
        KomaCode code;
        bool mine, enemy, flying, undersea, tank, hikouki;
    };
    const Case cases[] = {
        {0, false, false, false, false, false, false}, // empty: class 0's abilities
        {1, true, false, true, false, false, false},       {2, true, false, false, true, false, false},
        {3 + 128, false, true, false, false, true, false}, {4 + 128, false, true, false, false, false, true},
        {127, true, false, false, false, false, false}, // a player's code without a class entry
        {128, false, true, false, false, false, false}, // a computer piece of class 0
        {-5, false, false, false, false, false, false}, // outside data: no side, no ability
    };
    for (const Case& c : cases) {
        g.BanKoma(2, 2) = c.code;
        SCOPED_TRACE(c.code);
        EXPECT_EQ(g.IsMine(2, 2), c.mine);
        EXPECT_EQ(g.IsEnemy(2, 2), c.enemy);
        EXPECT_EQ(g.IsFlying(2, 2), c.flying);
        EXPECT_EQ(g.IsLanding(2, 2), c.flying); // class 1 flies and lands
        EXPECT_EQ(g.IsUndersea(2, 2), c.undersea);
        EXPECT_EQ(g.IsTank(2, 2), c.tank);
        EXPECT_EQ(g.IsHikouki(2, 2), c.hikouki);
    }
}

TEST(CellTests, InBoardEdges) {
    Game g = smallBoard();
    EXPECT_FALSE(g.InBoard(0, 1));
    EXPECT_FALSE(g.InBoard(1, 0));
    EXPECT_FALSE(g.InBoard(g.MaxX + 1, 1));
    EXPECT_FALSE(g.InBoard(1, g.MaxY + 1));
    EXPECT_TRUE(g.InBoard(g.MaxX, g.MaxY));
    EXPECT_TRUE(g.InBoard(1, 1));
}

TEST(Grid, RingExistsAndOutsideReadsZeroAndDropsWrites) {
    Grid grid(3, 2);
    grid(0, 0) = 7;
    grid(4, 3) = 9;
    EXPECT_EQ(grid(0, 0), 7);
    EXPECT_EQ(grid(4, 3), 9);
    grid(-1, 0) = 5;
    grid(5, 1) = 5;
    grid(1, 4) = 5;
    EXPECT_EQ(grid(-1, 0), 0);
    EXPECT_EQ(grid(5, 1), 0);
    int sum = 0;
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x <= 4; ++x) sum += grid(x, y);
    EXPECT_EQ(sum, 16); // only the two ring writes landed
    EXPECT_FALSE(Grid().contains(0, 0));
}

TEST(SwapSides, TwiceIsIdentityOnEveryCode) {
    Game g = smallBoard();
    // Spread the codes 0..255 over the board, 20 at a time, and swap twice.
    for (int base = 0; base < 256; base += 20) {
        for (int i = 0; i < 20; ++i) g.BanKoma(1 + i % 5, 1 + i / 5) = (base + i) % 256;
        Grid before = g.BanKoma;
        g.SwapSides();
        g.SwapSides();
        EXPECT_EQ(g.BanKoma, before) << "codes from " << base;
    }
}

TEST(SwapSides, TurnsPiecesOverAndLeavesRingAlone) {
    Game g = smallBoard();
    g.BanKoma(1, 1) = 3;
    g.BanKoma(2, 1) = 2 + 128;
    g.BanKoma(0, 0) = 4; // scratch cells stay as they are
    g.BanKoma(0, 1) = 1;
    g.SwapSides();
    EXPECT_EQ(g.BanKoma(1, 1), 3 + 128);
    EXPECT_EQ(g.BanKoma(2, 1), 2);
    EXPECT_EQ(g.BanKoma(3, 3), 0);
    EXPECT_EQ(g.BanKoma(0, 0), 4);
    EXPECT_EQ(g.BanKoma(0, 1), 1);
}

TEST(Layout, WindowNumbersFollowTheBoard) {
    struct Case {
        int maxX, maxY, xs, ys;
        int frW, frH, side, client, w, h;
    };
    const Case cases[] = {
        {11, 11, 40, 40, 442, 442, 448, 442, 645, 486},
        {9, 7, 32, 32, 290, 226, 296, 442, 493, 486}, // the hand beside it is taller
        {9, 12, 40, 40, 362, 482, 368, 482, 565, 526},
    };
    for (const Case& c : cases) {
        Layout l = Layout::compute(c.maxX, c.maxY, c.xs, c.ys);
        EXPECT_EQ(l.BanFRWidth, c.frW);
        EXPECT_EQ(l.BanFRHeight, c.frH);
        EXPECT_EQ(l.txtMsgLeft, c.side);
        EXPECT_EQ(l.OkiKomaLeft, c.side);
        EXPECT_EQ(l.clientHeight, c.client);
        EXPECT_EQ(l.width, c.w);
        EXPECT_EQ(l.height, c.h);
    }
}

TEST(BuildKomaList, ClassesInOrderThenZero) {
    Game g = smallBoard();
    g.KomaTable[1].pNumber = 2;
    g.KomaTable[3].pNumber = 1;
    g.KomaTable[2].eNumber = 3;
    std::vector<std::int32_t> list{9, 9};
    EXPECT_EQ(BuildKomaList(g, list, true), 3);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 1, 3, 0}));
    EXPECT_EQ(BuildKomaList(g, list, false), 3);
    EXPECT_EQ(list, (std::vector<std::int32_t>{2, 2, 2, 0}));
}

TEST(BuildKomaList, EdgeCounts) {
    Game g = smallBoard();
    std::vector<std::int32_t> list;
    EXPECT_EQ(BuildKomaList(g, list, true), 0); // all counts 0: just the terminating 0
    EXPECT_EQ(list, std::vector<std::int32_t>{0});
    g.KomaTable[0].pNumber = 2; // class 0 with a count puts empty entries at the head
    g.KomaTable[4].pNumber = 1;
    EXPECT_EQ(BuildKomaList(g, list, true), 3);
    EXPECT_EQ(list, (std::vector<std::int32_t>{0, 0, 4, 0}));
}

TEST(Game, InconsistencyNamesWhatAHandlerLeftWrong) {
    struct Case {
        const char* what;
        std::function<void(Game&)> spoil;
        const char* says; // part of the description; nullptr when all is well
    };
    const Case cases[] = {
        {"a whole state", [](Game&) {}, nullptr},
        {"a handler still running", [](Game& g) { g.handlerDepth = 1; }, "handler"},
        {"a count past the list", [](Game& g) { g.OkiCount = 3; }, "hand count"},
        {"a negative count", [](Game& g) { g.OkiCount = -1; }, "hand count"},
        {"a list not ending at its count",
         [](Game& g) {
             g.OkiList = {1, 2};
         },
         "does not end"},
        {"a code beyond both sides", [](Game& g) { g.BanKoma(2, 2) = 300; }, "cell 2,2 holds 300"},
        {"a class the table lacks", [](Game& g) { g.BanKoma(1, 2) = 5 + EnemyFlag; }, "cell 1,2 holds 133"},
        {"a negative code", [](Game& g) { g.BanKoma(3, 1) = -1; }, "cell 3,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = testing::makeGame(testing::openSea(3, 2), "..S/..s",
                                   {{.name = "艦", .letter = 'S', .move = 1, .standings = "3"}});
        g.OkiList = {1, 0};
        g.OkiCount = 1;
        c.spoil(g);
        if (c.says == nullptr)
            EXPECT_EQ(g.inconsistency(), "");
        else
            EXPECT_NE(g.inconsistency().find(c.says), std::string::npos) << g.inconsistency();
    }
}

} // namespace
} // namespace tv
