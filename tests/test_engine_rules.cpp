// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own rules against the game's: on many random positions, on each shipped
// set and on small boards with every ability and terrain, the targets it generates for
// every piece of both sides equal SelectKoma's marks, every meeting settles as the
// game's outcome look-up says, and its end test agrees with CheckGameEnd's verdict.
#include "data/komadef.h"
#include "engine/inference.h"
#include "engine/rules.h"
#include "game/battle.h"
#include "game/gameend.h"
#include "game/movement.h"
#include "game/texts.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace tv;
using engine::Cell;
using engine::Rules;
using engine::Verdict;

std::vector<std::int32_t> terrainOf(const Game& g) {
    std::vector<std::int32_t> t;
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) t.push_back(g.AreaMap(x, y));
    return t;
}

std::vector<Cell> cellsOf(const Game& g) {
    std::vector<Cell> c;
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) c.push_back(static_cast<Cell>(g.BanKoma(x, y)));
    return c;
}

// The verdict CheckGameEnd reaches with the pointer on (x, y), read from its box.
Verdict gameVerdict(Game g, int x, int y) {
    ScriptedFrontend frontend;
    g.PlacementMode = false;
    g.CurX = x;
    g.CurY = y;
    CheckGameEnd(g, frontend);
    if (frontend.boxes.empty()) return Verdict::None;
    const std::string& said = frontend.boxes.back().text;
    if (said == text::DrawText) return Verdict::Draw;
    if (said == text::NoMobileOwnText) return Verdict::PlayerImmobile;
    if (said == text::NoMobileEnemyText) return Verdict::ComputerImmobile;
    if (said == text::TransportWinText) return Verdict::PlayerLanded;
    if (said == text::InvadedText) return Verdict::ComputerLanded;
    ADD_FAILURE() << "an unknown verdict: " << said;
    return Verdict::None;
}

// SelectKoma's marks for the piece on (x, y), as sorted cell numbers.
std::vector<int> gameTargets(Game& g, int x, int y) {
    g.PlacementMode = false;
    g.CurX = x;
    g.CurY = y;
    g.Selecting = false;
    SelectKoma(g, sideOf(g.BanKoma(x, y)) != 0);
    std::vector<int> marks;
    for (int ty = 1; ty <= g.MaxY; ++ty)
        for (int tx = 1; tx <= g.MaxX; ++tx)
            if (g.MoveMap(tx, ty) > 0) marks.push_back((ty - 1) * g.MaxX + (tx - 1));
    return marks;
}

// One random position: how the pieces are spread decides which verdicts come up.
enum class Spread { Anywhere, Crossed, Sparse };

void scatter(Game& g, engine::Rng& rng, Spread spread) {
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) g.BanKoma(x, y) = 0;
    const int cells = g.MaxX * g.MaxY;
    const int pieces = spread == Spread::Sparse ? 1 + rng.below(4) : 4 + rng.below(cells / 2);
    const int onlySide = spread == Spread::Sparse ? rng.below(3) : 2; // 0 or 1: that side alone
    for (int n = 0; n < pieces; ++n) {
        const int computer = onlySide < 2 ? onlySide : rng.below(2);
        int y = 1 + rng.below(g.MaxY);
        if (spread == Spread::Crossed) // the player's fleet up to the middle row, the computer's from it
            y = computer ? std::min(g.MaxY, 6 + rng.below(std::max(1, g.MaxY - 5)))
                         : 1 + rng.below(std::min(6, g.MaxY));
        const int x = 1 + rng.below(g.MaxX);
        g.BanKoma(x, y) = 1 + rng.below(g.Class) + (computer ? EnemyFlag : 0);
    }
}

// Checks one position: targets of every piece, hasMove of both sides, and the verdict
// with the pointer on a few cells (every transport's cell among them).
void checkPosition(Game& g, const Rules& rules, engine::Rng& rng, const std::string& where) {
    const std::vector<Cell> board = cellsOf(g);
    std::vector<int> out(static_cast<std::size_t>(rules.cells()));
    bool anyMove[2] = {false, false};
    for (int y = 1; y <= g.MaxY; ++y) {
        for (int x = 1; x <= g.MaxX; ++x) {
            const Cell code = static_cast<Cell>(g.BanKoma(x, y));
            if (code == 0) continue;
            const std::vector<int> expected = gameTargets(g, x, y);
            const int n = rules.targets(board.data(), rules.cellOf(x, y), code, out.data());
            std::vector<int> got(out.begin(), out.begin() + n);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, expected) << where << ": targets of code " << code << " on " << x << "," << y;
            if (!expected.empty()) anyMove[engine::slot(engine::sideOfCell(code))] = true;
        }
    }
    for (engine::Side side : engine::BothSides) {
        const std::size_t s = engine::slot(side);
        ASSERT_EQ(rules.hasMove(board.data(), side), anyMove[s]) << where << ": side " << s;
        ASSERT_EQ(HasLegalMove(g, side), anyMove[s]) << where;
    }
    std::vector<int> probes = {rng.below(rules.cells()), rng.below(rules.cells())};
    for (int i = 0; i < rules.cells(); ++i)
        if (board[static_cast<std::size_t>(i)] != 0 && rules.abilityOfCode(board[static_cast<std::size_t>(i)]).landing)
            probes.push_back(i);
    for (int i : probes)
        ASSERT_EQ(rules.verdictAfter(board.data(), i), gameVerdict(g, rules.xOf(i), rules.yOf(i)))
            << where << ": pointer on " << rules.xOf(i) << "," << rules.yOf(i);
}

// Every meeting of two codes of the table, both ways round, settles as the game says.
void checkMeetings(const Game& g, const Rules& rules) {
    for (int a = 1; a <= g.Class; ++a) {
        for (int d = 0; d <= g.Class; ++d) {
            for (int attackerSide = 0; attackerSide < 2; ++attackerSide) {
                const KomaCode att = a + (attackerSide ? EnemyFlag : 0);
                const KomaCode def = d == 0 ? 0 : d + (attackerSide ? 0 : EnemyFlag);
                ASSERT_EQ(rules.outcome(a, d), outcomeOf(g, def, att)) << a << " onto " << d;
                ASSERT_EQ(rules.survivor(static_cast<Cell>(def), static_cast<Cell>(att)), survivorOf(g, def, att))
                    << a << " onto " << d;
            }
        }
    }
}

// Checks the positions and counts the verdicts they gave on every cell.
void checkManyPositions(Game g, int positions, std::uint64_t seed, const std::string& name, int (&verdicts)[6]) {
    const Rules rules(g.MaxX, g.MaxY, terrainOf(g), g.KomaTable);
    checkMeetings(g, rules);
    engine::Rng rng(seed);
    const Spread spreads[] = {Spread::Anywhere, Spread::Crossed, Spread::Sparse};
    for (int p = 0; p < positions; ++p) {
        scatter(g, rng, spreads[p % 3]);
        checkPosition(g, rules, rng, name + " position " + std::to_string(p));
        if (::testing::Test::HasFatalFailure()) return;
        const std::vector<Cell> board = cellsOf(g);
        for (int i = 0; i < rules.cells(); ++i) ++verdicts[static_cast<int>(rules.verdictAfter(board.data(), i))];
    }
}

// The positions must have reached every kind of ending, or the comparison proved little.
void expectEveryVerdict(const int (&verdicts)[6], const std::string& name) {
    for (int v = 0; v < 6; ++v) EXPECT_GT(verdicts[v], 0) << name << ": verdict " << v << " never came up";
}

class ShippedSet : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSet, RulesAgreeWithTheGameOnRandomPositions) {
    Game g;
    ASSERT_FALSE(LoadKomaDef(g, std::string(TV_PROGRAM_DIR) + "/" + GetParam()).has_value());
    int verdicts[6] = {};
    checkManyPositions(g, 300, 17, GetParam(), verdicts);
    expectEveryVerdict(verdicts, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sets, ShippedSet, ::testing::Values("easy2.ini", "naikai.inf", "guntou.inf", "taiyou.inf"));

// Every ability on a small board with land, both homelands, coasts and homeland marks
// on sea; the outcome table is drawn at random for each board.
TEST(EngineRules, RulesAgreeOnSmallBoardsWithEveryAbility) {
    engine::Rng rng(99);
    int verdicts[6] = {};
    const char terrains[] = "......#EPepYWZw^v";
    for (int boardNumber = 0; boardNumber < 12; ++boardNumber) {
        const int w = 4 + rng.below(5), h = 5 + rng.below(5);
        std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
        for (std::string& row : rows)
            for (char& c : row) c = terrains[rng.below(static_cast<int>(sizeof terrains) - 1)];
        auto row = [&](int n) {
            std::string s;
            for (int k = 0; k <= n; ++k) s += static_cast<char>('0' + rng.below(4));
            return s;
        };
        const int n = 8;
        const tv::testing::ClassList classes = {
            {.name = "transport", .letter = 'T', .move = 1 + rng.below(2), .standings = row(n), .landing = true},
            {.name = "submarine", .letter = 'U', .move = 1 + rng.below(3), .standings = row(n), .undersea = true},
            {.name = "destroyer", .letter = 'D', .move = 1 + rng.below(4), .standings = row(n)},
            {.name = "tank", .letter = 'K', .move = rng.below(2), .standings = row(n), .tank = true},
            {.name = "bomber",
             .letter = 'H',
             .move = rng.below(3),
             .standings = row(n),
             .flying = true,
             .hikouki = true},
            {.name = "fighter", .letter = 'F', .move = 1 + rng.below(4), .standings = row(n), .flying = true},
            {.name = "mine", .letter = 'M', .move = 0, .standings = row(n)},
            {.name = "flying boat", .letter = 'B', .move = 2, .standings = row(n), .flying = true, .landing = true},
        };
        Game g = tv::testing::makeGame(tv::testing::Picture(rows), classes);
        checkManyPositions(g, 120, 1000 + static_cast<std::uint64_t>(boardNumber),
                           "board " + std::to_string(boardNumber), verdicts);
        if (HasFatalFailure()) return;
    }
    expectEveryVerdict(verdicts, "the small boards");
}

} // namespace
