// SPDX-License-Identifier: GPL-3.0-or-later
// Battles, move reports, markers, refusals and hand placement.
#include "game/battle.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

const char* const CRLF = "\r\n";
const std::string Sep = "+--------------------+";

// 1 a battleship, 2 an attack aircraft, 3 a submarine, 4 a class whose row holds codes
// the table should not hold.
Game fleet() {
    Game g = makeGame({".....", ".....", ".....", ".....", ".....", ".....", "....."},
                      {ClassSpec{.name = "戦艦", .move = 2, .standings = "32010"},
                       ClassSpec{.name = "攻撃機", .move = 3, .standings = "31200", .flying = true},
                       ClassSpec{.name = "潜水艦", .move = 1, .standings = "31020", .undersea = true},
                       ClassSpec{.name = "謎", .move = 1, .standings = "77777"}});
    g.PlacementMode = false;
    // Two bystanders keep the game going after the move under test.
    g.BanKoma(5, 7) = 1;
    g.BanKoma(5, 1) = 1 + EnemyFlag;
    return g;
}

// Selects the piece on (sx, sy) and marks (tx, ty) as its target.
void aim(Game& g, int sx, int sy, int tx, int ty) {
    g.SelX = sx, g.SelY = sy;
    g.CurX = tx, g.CurY = ty;
    g.Selecting = true;
    g.MoveMap(tx, ty) = 1;
}

struct ReportCase {
    bool playerMoves;
    KomaCode attacker, defender;
    KomaCode onTarget;
    std::string action, outcome, detail;
};

TEST(Battle, ReportOfEveryOutcomeForBothMovers) {
    const KomaCode E = EnemyFlag;
    const ReportCase cases[] = {
        // the player's move: the attacker is the player's piece
        {true, 1, 2 + E, 2 + E, "で敵軍と戦闘", "敵軍勝利", "戦艦が敵航空機により撃沈\r\n"},
        {true, 1, 3 + E, 1, "で敵軍と戦闘", "自軍勝利", "戦艦が敵艦船を撃沈\r\n"},
        {true, 2, 1 + E, 2, "で敵軍と戦闘", "自軍勝利", "攻撃機が敵艦船を撃沈\r\n"},
        {true, 1, 1 + E, 0, "で敵軍と戦闘", "相討ち", "戦艦が敵艦船と相討ち\r\n"},
        {true, 2, 2 + E, 0, "で敵軍と戦闘", "相討ち", "攻撃機が敵航空機と相討ち\r\n"},
        {true, 2, 3 + E, 3 + E, "で敵軍と戦闘", "敵軍勝利", "攻撃機が敵艦船により撃墜\r\n"},
        {true, 3, 2 + E, 2 + E, "で敵軍と戦闘", "敵軍勝利", "潜水艦が敵航空機により撃沈\r\n"},
        {true, 1, 0, 1, "へ自軍が進軍", "", "戦艦が移動"},
        // the computer's move: the attacker is the computer's piece, never named
        {false, 1 + E, 2, 2, "で敵軍と戦闘", "自軍勝利", "攻撃機が敵艦船を撃沈\r\n"},
        {false, 3 + E, 2, 2, "で敵軍と戦闘", "自軍勝利", "攻撃機が敵艦船を撃沈\r\n"},
        {false, 2 + E, 3, 3, "で敵軍と戦闘", "自軍勝利", "潜水艦が敵航空機を撃墜\r\n"},
        {false, 2 + E, 1, 2 + E, "で敵軍と戦闘", "敵軍勝利", "戦艦が敵航空機により撃沈\r\n"},
        {false, 1 + E, 3, 1 + E, "で敵軍と戦闘", "敵軍勝利", "潜水艦が敵艦船により撃沈\r\n"},
        {false, 1 + E, 1, 0, "で敵軍と戦闘", "相討ち", "戦艦が敵艦船と相討ち\r\n"},
        {false, 2 + E, 2, 0, "で敵軍と戦闘", "相討ち", "攻撃機が敵航空機と相討ち\r\n"},
        {false, 2 + E, 0, 2 + E, "へ敵軍が進軍", "", "敵航空機が移動"},
        {false, 1 + E, 0, 1 + E, "へ敵軍が進軍", "", "敵艦船が移動"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.detail);
        Game g = fleet();
        ScriptedFrontend fe;
        g.PlayerTurn = c.playerMoves;
        g.BanKoma(2, 4) = c.attacker;
        g.BanKoma(2, 3) = c.defender;
        aim(g, 2, 4, 2, 3);
        MoveKoma(g, fe, true);
        EXPECT_EQ(g.BanKoma(2, 3), c.onTarget);
        EXPECT_EQ(g.BanKoma(2, 4), 0);
        EXPECT_EQ(g.ActionText, c.action);
        EXPECT_EQ(g.OutcomeText, c.outcome);
        EXPECT_EQ(g.DetailText, c.detail);
        EXPECT_EQ(g.AreaText, "海域(2,3)");
        EXPECT_EQ(g.txtMsg, "海域(2,3)" + c.action + CRLF + c.detail + Sep + CRLF);
        EXPECT_EQ(g.PlayerTurn, !c.playerMoves);
        EXPECT_EQ(g.LastX, 2);
        EXPECT_EQ(g.LastY, 3);
        EXPECT_FALSE(g.Selecting);
        EXPECT_TRUE(fe.boxes.empty());
        EXPECT_EQ(fe.writeBanCount, 1);
    }
}

TEST(Battle, LogKeepsNewestEntryFirst) {
    Game g = fleet();
    ScriptedFrontend fe;
    g.BanKoma(1, 5) = 1;
    aim(g, 1, 5, 1, 4);
    MoveKoma(g, fe, true);
    g.BanKoma(3, 3) = 2 + EnemyFlag;
    aim(g, 3, 3, 3, 4);
    MoveKoma(g, fe, true);
    EXPECT_EQ(g.txtMsg, "海域(3,4)へ敵軍が進軍\r\n敵航空機が移動+--------------------+\r\n"
                        "海域(1,4)へ自軍が進軍\r\n戦艦が移動+--------------------+\r\n");
}

TEST(Battle, MessageBoxComesBeforeTheLogAndTheBoardChange) {
    Game g = fleet();
    ScriptedFrontend fe;
    g.MsgDisp = true;
    g.BanKoma(2, 4) = 1;
    g.BanKoma(2, 3) = 3 + EnemyFlag;
    aim(g, 2, 4, 2, 3);
    bool logEmpty = false, boardBefore = false;
    fe.onBox = [&](const BoxRecord&) {
        logEmpty = g.txtMsg.empty();
        boardBefore = g.BanKoma(2, 4) == 1 && g.BanKoma(2, 3) == 3 + EnemyFlag;
    };
    MoveKoma(g, fe, true);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].text, "海域(2,3)で敵軍と戦闘\r\n自軍勝利");
    EXPECT_EQ(fe.boxes[0].caption, "Taravelle");
    EXPECT_EQ(fe.boxes[0].buttons, "OK");
    EXPECT_TRUE(logEmpty);
    EXPECT_TRUE(boardBefore);

    // An advance leaves the second line empty.
    g.BanKoma(1, 2) = 1;
    g.PlayerTurn = true;
    aim(g, 1, 2, 1, 3);
    MoveKoma(g, fe, true);
    EXPECT_EQ(fe.boxes.back().text, "海域(1,3)へ自軍が進軍\r\n");
}

TEST(Battle, CodesTheTableShouldNotHoldEmptyBothCellsAndKeepOldWords) {
    Game g = fleet();
    ScriptedFrontend fe;
    g.ActionText = "A", g.OutcomeText = "O", g.DetailText = "D";
    g.BanKoma(2, 4) = 4;
    g.BanKoma(2, 3) = 1 + EnemyFlag;
    aim(g, 2, 4, 2, 3);
    MoveKoma(g, fe, true);
    EXPECT_EQ(g.LastResult, 7);
    EXPECT_EQ(g.BanKoma(2, 3), 0);
    EXPECT_EQ(g.BanKoma(2, 4), 0);
    EXPECT_EQ(g.txtMsg, "海域(2,3)A\r\nD" + Sep + CRLF);
    EXPECT_EQ(g.OutcomeText, "O");
}

TEST(Battle, ClassWithoutTableEntryReadsNothingOutsideTheTable) {
    Game g = fleet();
    ScriptedFrontend fe;
    // The defender's class has no entry: the look-up fails, LastResult keeps its value
    // (both lost here), and the unknown piece counts as an aircraft in the words.
    g.LastResult = BothLost;
    g.BanKoma(2, 4) = 1;
    g.BanKoma(2, 3) = 100 + EnemyFlag;
    aim(g, 2, 4, 2, 3);
    MoveKoma(g, fe, true);
    EXPECT_EQ(g.LastResult, BothLost);
    EXPECT_EQ(g.BanKoma(2, 3), 0);
    EXPECT_EQ(g.DetailText, "戦艦が敵航空機と相討ち\r\n");

    // The attacker's class has no entry: its name cannot be read, so the detail stays.
    g.LastResult = AttackerWins;
    g.PlayerTurn = true;
    g.BanKoma(3, 4) = 100;
    g.BanKoma(3, 3) = 1 + EnemyFlag;
    aim(g, 3, 4, 3, 3);
    MoveKoma(g, fe, true);
    EXPECT_EQ(g.BanKoma(3, 3), 100);
    EXPECT_EQ(g.DetailText, "戦艦が敵航空機と相討ち\r\n");
}

TEST(JudgeBattle, ScratchCellsLeaveThePlayingCellsAlone) {
    Game g = fleet();
    g.BanKoma(2, 2) = 3 + EnemyFlag;
    g.BanKoma(2, 3) = 1;
    Grid before = g.BanKoma;
    g.BanKoma(0, 0) = g.BanKoma(2, 2);
    g.BanKoma(0, 1) = g.BanKoma(2, 3);
    EXPECT_EQ(JudgeBattle(g, 0, 0, 0, 1), 1); // the battleship sinks the submarine
    EXPECT_EQ(g.LastResult, AttackerWins);
    EXPECT_EQ(g.BanKoma(0, 1), 0);
    EXPECT_EQ(g.BanKoma(0, 0), 3 + EnemyFlag);
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) EXPECT_EQ(g.BanKoma(x, y), before(x, y));

    g.BanKoma(0, 1) = 4; // outcome 7: nobody holds the cell
    EXPECT_EQ(JudgeBattle(g, 0, 0, 0, 1), 0);
    EXPECT_EQ(g.LastResult, 7);
}

TEST(MoveKoma, RefusalBoxOnlyOnThePlayersTurnWhenAsked) {
    struct Case {
        bool placement, playerTurn, showMsg;
        const char* box; // nullptr: no box
    };
    const Case cases[] = {
        {true, true, true, "配置できません"},
        {false, true, true, "移動できません"},
        {false, true, false, nullptr},
        {false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        Game g = fleet();
        ScriptedFrontend fe;
        g.PlacementMode = c.placement;
        g.PlayerTurn = c.playerTurn;
        g.BanKoma(2, 4) = 1;
        aim(g, 2, 4, 2, 3);
        g.MoveMap(2, 3) = 0;
        Grid board = g.BanKoma;
        MoveKoma(g, fe, c.showMsg);
        EXPECT_EQ(g.BanKoma, board);
        EXPECT_TRUE(g.Selecting);
        EXPECT_EQ(g.PlayerTurn, c.playerTurn);
        if (c.box == nullptr) {
            EXPECT_TRUE(fe.boxes.empty());
        } else {
            ASSERT_EQ(fe.boxes.size(), 1u);
            EXPECT_EQ(fe.boxes[0].text, c.box);
        }
    }
}

TEST(MoveKoma, PlacementModeMoveStaysWithThePlayerAndSkipsTheEndTest) {
    Game g = fleet();
    ScriptedFrontend fe;
    g.PlacementMode = true;
    g.BanKoma(5, 1) = 0; // no computer piece: an end test would end the game
    g.BanKoma(2, 6) = 1;
    aim(g, 2, 6, 3, 6);
    MoveKoma(g, fe, true);
    EXPECT_EQ(g.BanKoma(3, 6), 1);
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_TRUE(fe.boxes.empty());
    EXPECT_EQ(g.txtMsg, "海域(3,6)へ自軍が進軍\r\n戦艦が移動" + Sep + CRLF);
}

TEST(MoveKoma, GameMovesAreRecordedInOrderAndAnEndedGameForgetsThem) {
    Game g = fleet();
    ScriptedFrontend fe;
    g.BanKoma(2, 6) = 1;
    g.BanKoma(2, 4) = 3 + EnemyFlag;
    g.PlayerTurn = true;
    aim(g, 2, 6, 2, 5); // an advance
    MoveKoma(g, fe, true);
    aim(g, 2, 4, 2, 5); // the computer's submarine sinks the battleship
    MoveKoma(g, fe, true);
    ASSERT_EQ(g.History.size(), 2u);
    EXPECT_EQ(g.History[0], (MoveRecord{true, 2, 6, 2, 5, 1, 0, Advance}));
    EXPECT_EQ(g.History[1], (MoveRecord{false, 2, 4, 2, 5, 3 + EnemyFlag, 1, AttackerWins}));

    // A move in placement is no move of a game.
    Game p = fleet();
    p.PlacementMode = true;
    p.BanKoma(2, 6) = 1;
    aim(p, 2, 6, 3, 6);
    MoveKoma(p, fe, true);
    EXPECT_TRUE(p.History.empty());

    // The player's battleship meets the computer's and both sink: no computer piece is
    // left, the game ends, and the new game starts with no past.
    g.BanKoma(5, 6) = 1 + EnemyFlag;
    g.BanKoma(5, 1) = 0;
    g.BanKoma(2, 5) = 0;
    g.PlayerTurn = true;
    aim(g, 5, 7, 5, 6);
    MoveKoma(g, fe, true);
    EXPECT_TRUE(g.PlacementMode);
    EXPECT_TRUE(g.History.empty());
}

TEST(MoveKoma, HandPlacementClosesTheGapAndTheLastPieceClosesTheHand) {
    Game g = fleet();
    ScriptedFrontend fe;
    g.PlacementMode = true;
    g.OkiList = {1, 2, 3, 0};
    g.OkiCount = 3;
    g.LastX = 4, g.LastY = 4;
    aim(g, 0, 1, 1, 6);
    MoveKoma(g, fe, true);
    EXPECT_EQ(g.BanKoma(1, 6), 2);
    EXPECT_EQ(g.OkiList, (std::vector<std::int32_t>{1, 3, 0, 0}));
    EXPECT_EQ(g.OkiCount, 2);
    EXPECT_FALSE(g.Selecting);
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_EQ(g.LastX, 4);
    EXPECT_TRUE(g.txtMsg.empty());
    EXPECT_EQ(fe.writeBanCount, 0);

    aim(g, 0, 1, 2, 6);
    MoveKoma(g, fe, true);
    aim(g, 0, 0, 3, 6);
    MoveKoma(g, fe, true);
    EXPECT_EQ(g.OkiCount, 0);
    EXPECT_EQ(g.BanKoma(2, 6), 3);
    EXPECT_EQ(g.BanKoma(3, 6), 1);
    EXPECT_FALSE(g.OkiKomaVisible);
    EXPECT_TRUE(g.menus.MenuConn[ConnEntry::StartFirst].enabled);
    EXPECT_EQ(g.txtMsgHeight, g.YSize * g.MaxY);
}

TEST(MoveKoma, StaleHandSelectionPlacesNothingAndKeepsTheHand) {
    for (int slot : {2, 5, -1}) { // an empty slot, one beyond the list, a negative one
        Game g = fleet();
        ScriptedFrontend fe;
        g.PlacementMode = true;
        g.OkiList = {1, 2, 0};
        g.OkiCount = 2;
        aim(g, 0, slot, 1, 6);
        MoveKoma(g, fe, true);
        EXPECT_EQ(g.BanKoma(1, 6), 0) << slot;
        EXPECT_EQ(g.OkiCount, 2) << slot;
        EXPECT_EQ(g.OkiList, (std::vector<std::int32_t>{1, 2, 0})) << slot;
    }
}

struct MarkerCase {
    const char* what;
    KomaCode attacker, defender;
    bool markOnSource; // else on the destination
    bool on;           // the marker afterwards
    int x, y;          // where it stands afterwards
};

TEST(MoveKoma, MarkersFollowStayOrDrop) {
    const KomaCode E = EnemyFlag;
    const MarkerCase cases[] = {
        {"mover survives and carries it", 1, 3 + E, true, true, 2, 3},
        {"mover loses", 1, 2 + E, true, false, 2, 4},
        {"mover dies in a trade", 1, 1 + E, true, false, 2, 4},
        {"defender holds", 1, 2 + E, false, true, 2, 3},
        {"defender beaten", 1, 3 + E, false, false, 2, 3},
        {"defender dies in a trade", 1, 1 + E, false, false, 2, 3},
        {"advance carries it", 1, 0, true, true, 2, 3},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g = fleet();
        ScriptedFrontend fe;
        g.BanKoma(2, 4) = c.attacker;
        g.BanKoma(2, 3) = c.defender;
        g.MarkOn[2] = true;
        g.MarkX[2] = 2, g.MarkY[2] = c.markOnSource ? 4 : 3;
        g.menus.MenuConn[ConnEntry::Marker2].checked = true;
        // Marker 3 is off on the same cell, with a stale check: both left alone.
        g.MarkX[3] = g.MarkX[2], g.MarkY[3] = g.MarkY[2];
        g.menus.MenuConn[ConnEntry::Marker3].checked = true;
        aim(g, 2, 4, 2, 3);
        MoveKoma(g, fe, true);
        EXPECT_EQ(g.MarkOn[2], c.on);
        EXPECT_EQ(g.menus.MenuConn[ConnEntry::Marker2].checked, c.on);
        EXPECT_EQ(g.MarkX[2], c.x);
        EXPECT_EQ(g.MarkY[2], c.y);
        EXPECT_FALSE(g.MarkOn[3]);
        EXPECT_TRUE(g.menus.MenuConn[ConnEntry::Marker3].checked);
    }
}

TEST(MoveKoma, TheVerdictOpensOverTheFinalPositionDrawnWithItsMarkers) {
    // The player's battleship sinks the computer's last piece. The board must already show
    // the final position, marker included, while the verdict box is open; the new game's
    // empty board comes only after it.
    struct Recorder : ScriptedFrontend {
        const Game* game = nullptr;
        KomaCode drawnOnTarget = -1;
        int drawnMarkY = -1, drawsAtVerdict = -1;
        void WriteBan() override {
            ScriptedFrontend::WriteBan();
            drawnOnTarget = game->BanKoma(2, 3);
            drawnMarkY = game->MarkY[1];
        }
        MsgResult MsgBox(const std::string& text, MsgButtons buttons, const std::string& caption,
                         MsgIcon icon) override {
            drawsAtVerdict = writeBanCount;
            return ScriptedFrontend::MsgBox(text, buttons, caption, icon);
        }
    };
    Game g = fleet();
    g.BanKoma(5, 1) = 0;
    Recorder fe;
    fe.game = &g;
    g.PlayerTurn = true;
    g.BanKoma(2, 4) = 1;
    g.BanKoma(2, 3) = 3 + EnemyFlag;
    g.MarkOn[1] = true;
    g.MarkX[1] = 2, g.MarkY[1] = 4;
    aim(g, 2, 4, 2, 3);
    MoveKoma(g, fe, true);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].caption, "あなたの勝ちです");
    EXPECT_EQ(fe.drawsAtVerdict, 1);
    EXPECT_EQ(fe.drawnOnTarget, 1);
    EXPECT_EQ(fe.drawnMarkY, 3);
    EXPECT_TRUE(g.PlacementMode);
}

} // namespace
} // namespace tv
