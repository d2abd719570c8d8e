// SPDX-License-Identifier: GPL-3.0-or-later
// What a piece says about itself under the pointer: the player's own pieces by class,
// range and abilities, the computer's only by kind, empty cells nothing.
#include "game/pieceinfo.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using testing::ClassSpec;

Game fleet() {
    Game g = testing::makeGame(
        testing::openSea(3, 3),
        {ClassSpec{.name = "駆逐艦", .move = 2}, ClassSpec{.name = "輸送船", .landing = true},
         ClassSpec{.name = "潜水艦", .undersea = true}, ClassSpec{.name = "魚雷艇", .tank = true},
         ClassSpec{.name = "飛行艇", .flying = true, .hikouki = true}, ClassSpec{.name = "機雷原", .move = 0},
         ClassSpec{.name = "万能艦",
                   .move = 3,
                   .flying = true,
                   .landing = true,
                   .undersea = true,
                   .tank = true,
                   .hikouki = true}});
    for (std::size_t k = 1; k < g.KomaTable.size(); ++k) g.KomaTable[k].Alias = "艦船";
    g.KomaTable[5].Alias = "航空機";
    return g;
}

TEST(PieceInfo, TooltipsTable) {
    const Game g = fleet();
    struct Case {
        KomaCode code;
        const char* tip;
    };
    const Case cases[] = {
        {1, "駆逐艦　移動 2"},
        {2, "輸送船　移動 1　（上陸でき、敵の本土に入れば勝ち）"},
        {3, "潜水艦　移動 1　（潜航中は味方も敵もこの上を通過できる）"},
        {4, "魚雷艇　移動 1　（2マス前へ跳べる）"},
        {5, "飛行艇　移動 1　（航空機で、陸地もこまも飛び越えられる、同じ列ならどこへでも飛べる）"},
        {6, "機雷原　移動 0"},
        {7, "万能艦　移動 3　（航空機で、陸地もこまも飛び越えられる、上陸でき、敵の本土に入れば勝ち、"
            "潜航中は味方も敵もこの上を通過できる、2マス前へ跳べる、同じ列ならどこへでも飛べる）"},
        // The computer's pieces are named by their kind alone.
        {128 + 1, "艦船"},
        {128 + 5, "航空機"},
        {128 + 2, "艦船"},
        // Nothing over an empty cell, or over codes no class stands for.
        {0, ""},
        {128, ""},
        {8, ""},
        {128 + 8, ""},
        {-3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pieceTooltip(g, c.code), c.tip) << c.code;
}

TEST(PieceInfo, TheCellOrHandEntryUnderThePointer) {
    Game g = fleet();
    g.BanKoma(1, 1) = 2;
    g.BanKoma(3, 2) = 128 + 5;
    EXPECT_EQ(boardCodeAt(g, 0, 0), 2);
    EXPECT_EQ(boardCodeAt(g, 39, 39), 2);
    EXPECT_EQ(boardCodeAt(g, 39.6, 20), 0); // rounded to 40: the next cell, as a click would be
    EXPECT_EQ(boardCodeAt(g, 100, 60), 128 + 5);
    EXPECT_EQ(boardCodeAt(g, 120, 60), 0); // beyond the last column
    EXPECT_EQ(boardCodeAt(g, -1, 10), 2);  // the frame counts as the first cell, as a click there does
    EXPECT_EQ(boardCodeAt(g, -40, 10), 0);

    // Nine pieces in the hand: entries 0..6 in the first column, 7 and 8 in the second.
    g.OkiList = {1, 1, 2, 3, 4, 5, 6, 7, 0, 0};
    g.OkiCount = 8;
    EXPECT_EQ(handCodeAt(g, 5, 5), 1);
    EXPECT_EQ(handCodeAt(g, 5, 6 * 40 + 5), 6);
    EXPECT_EQ(handCodeAt(g, 45, 5), 7);
    EXPECT_EQ(handCodeAt(g, 45, 45), 0);        // the list's end
    EXPECT_EQ(handCodeAt(g, 5, 7 * 40 + 5), 0); // below the seventh row: no entry of the next column
    EXPECT_EQ(handCodeAt(g, -5, 5), 0);
    EXPECT_EQ(handCodeAt(g, 200, 5), 0);
}

} // namespace
} // namespace tv
