// SPDX-License-Identifier: GPL-3.0-or-later
// The help's content from the definition in use: the goal names the classes that land,
// one row per class, and the standings symbols in words.
#include "game/help.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using testing::ClassSpec;

// Three classes in the order the help must list them: one that lands, one that flies over land and
// pieces, and one that cannot move; the tests below reach them as KomaTable[1] to KomaTable[3].
Game fleet() {
    Game g = testing::makeGame(testing::openSea(3, 3),
                               {ClassSpec{.name = "輸送船", .landing = true, .pNumber = 3, .eNumber = 2},
                                ClassSpec{.name = "戦闘機", .move = 3, .flying = true, .pNumber = 4, .eNumber = 4},
                                ClassSpec{.name = "機雷原", .move = 0, .pNumber = 2, .eNumber = 1}});
    // Five marks, in the order the legend gives their meanings: defender wins, attacker wins, both
    // lost, passes on, unknown.
    g.StandingsMark = {"×", "○", "△", "－", "？"};
    return g;
}

TEST(Help, OneRowPerClassFromTheDefinition) {
    const HelpPage page = buildHelp(fleet());
    ASSERT_EQ(page.pieces.size(), 3u);
    struct Row {
        const char* name;
        int own, enemy, move;
        const char* abilities;
    };
    const Row rows[] = {{"輸送船", 3, 2, 1, "上陸でき、敵の本土に入れば勝ち"},
                        {"戦闘機", 4, 4, 3, "航空機で、陸地もこまも飛び越えられる"},
                        {"機雷原", 2, 1, 0, "なし"}};
    // Rows come in the definition's order, and each Refer is its 1-based place, so the first class
    // refers to 1.
    for (std::size_t i = 0; i < page.pieces.size(); ++i) {
        const HelpPiece& p = page.pieces[i];
        EXPECT_EQ(p.name, rows[i].name);
        EXPECT_EQ(p.own, rows[i].own) << p.name;
        EXPECT_EQ(p.enemy, rows[i].enemy) << p.name;
        EXPECT_EQ(p.move, rows[i].move) << p.name;
        EXPECT_EQ(p.abilities, rows[i].abilities) << p.name;
        EXPECT_EQ(p.Refer, static_cast<int>(i) + 1) << p.name;
    }
}

TEST(Help, TheGoalNamesTheClassesThatLand) {
    Game g = fleet();
    ASSERT_EQ(buildHelp(g).howToPlay.size(), 5u);
    EXPECT_EQ(buildHelp(g).howToPlay[0].text.rfind("上陸できるこま（輸送船）を敵軍の本土", 0), 0u);
    // A second landing class joins the goal's parenthesis with ・; once no class lands, the
    // parenthesis goes and the goal still opens with the same words.
    g.KomaTable[3].Landing = true;
    EXPECT_EQ(buildHelp(g).howToPlay[0].text.rfind("上陸できるこま（輸送船・機雷原）を", 0), 0u);
    g.KomaTable[1].Landing = g.KomaTable[3].Landing = false;
    EXPECT_EQ(buildHelp(g).howToPlay[0].text.rfind("上陸できるこまを", 0), 0u);
}

TEST(Help, TheStandingsSymbolsInWords) {
    Game g = fleet();
    EXPECT_EQ(standingsLegendLine(g), "×：守った側の勝ち　○：攻めた側の勝ち　△：相討ち　－：そのまま進む　？：不明");
    // An empty mark drops its whole entry, so the legend shrinks from five to four; a changed mark
    // shows as written.
    g.StandingsMark[4] = ""; // a set without a symbol for an unknown outcome
    g.StandingsMark[0] = "x";
    const std::vector<HelpLegendEntry> legend = buildHelp(g).legend;
    ASSERT_EQ(legend.size(), 4u);
    EXPECT_EQ(legend[0].mark, "x");
    EXPECT_EQ(legend[0].meaning, "守った側の勝ち");
    EXPECT_EQ(legend[3].mark, "－");
    EXPECT_EQ(standingsLegendLine(g), "x：守った側の勝ち　○：攻めた側の勝ち　△：相討ち　－：そのまま進む");
}

} // namespace
} // namespace tv
