// SPDX-License-Identifier: GPL-3.0-or-later
// The main timer's tick, pointer input, and the guard against overlapping handlers.
#include "control/menucommands.h"
#include "game/input.h"
#include "game/turnloop.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

Game board() {
    Game g =
        makeGame({"eeee", "....", "....", "pppp", "pppp"},
                 {ClassSpec{.name = "艦", .move = 1, .standings = "313", .pNumber = 2, .eNumber = 2},
                  ClassSpec{.name = "機", .move = 2, .standings = "311", .flying = true, .pNumber = 1, .eNumber = 1}});
    // Cells are 40 pixels square; the tests' clicks then land one cell in from the ring at index
    // 0. For example, pixel (20, 140) is pixel cell (0, 3) and board cell (1, 4).
    g.XSize = 40, g.YSize = 40;
    // The banner runs through ImageNumber frames, ChangeTime ticks apart, on the computer's turn.
    g.ChangeTime = 3, g.ImageNumber = 4;
    return g;
}

// Frames come every 3 ticks, but going from frame 3 back to frame 0 takes 4 ticks (tick 9 to tick
// 13). So 17 ticks give six frames, not seven.
TEST(Tick, BannerScheduleOnTheComputersTurn) {
    Game g = board();
    ScriptedFrontend fe;
    g.PlayerTurn = false;
    g.PlacementMode = false;
    std::vector<int> drawnAt;
    for (int tick = 0; tick < 17; ++tick) {
        std::size_t before = fe.bannerFrames.size();
        tmrMain_Timer(g, fe);
        if (fe.bannerFrames.size() > before) drawnAt.push_back(tick);
    }
    EXPECT_EQ(drawnAt, (std::vector<int>{0, 3, 6, 9, 13, 16}));
    EXPECT_EQ(fe.bannerFrames, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(fe.writeBanCount, 6); // a fresh board under every frame, nothing between
    // The computer's tick also turns on the thinking timer.
    EXPECT_TRUE(g.tmrThinkEnabled);
}

TEST(Tick, NoBannerWithoutTimingAndBackToZeroOnThePlayersTurn) {
    // A zero ChangeTime, zero ImageNumber or negative ChangeTime each suppress the banner. In
    // those cases the leftover BannerTick draws nothing and no board is redrawn.
    for (auto [changeTime, images] : {std::pair{0, 4}, std::pair{3, 0}, std::pair{-2, 3}}) {
        Game g = board();
        ScriptedFrontend fe;
        g.PlayerTurn = false;
        g.ChangeTime = changeTime, g.ImageNumber = images;
        g.BannerTick = 5; // left over from a set that had a banner
        for (int i = 0; i < 10; ++i) tmrMain_Timer(g, fe);
        EXPECT_TRUE(fe.bannerFrames.empty());
        EXPECT_EQ(fe.writeBanCount, 0);
    }
    Game g = board();
    ScriptedFrontend fe;
    g.PlayerTurn = false;
    tmrMain_Timer(g, fe);
    tmrMain_Timer(g, fe);
    // One player's tick after two computer ticks resets BannerTick to zero and stops the thinking
    // timer. The three ticks together redraw the board twice.
    g.PlayerTurn = true;
    tmrMain_Timer(g, fe);
    EXPECT_EQ(g.BannerTick, 0);
    EXPECT_FALSE(g.tmrThinkEnabled);
    EXPECT_EQ(fe.writeBanCount, 2);
}

// Which one-click entries are enabled flips with PlacementMode. EasyStart is on while placing;
// EasyResign and EasyStandings are on in play.
TEST(Tick, OneClickEntriesFollowTheMode) {
    Game g = board();
    ScriptedFrontend fe;
    g.menus.MenuConf[ConfEntry::Standings].checked = true;
    tmrMain_Timer(g, fe);
    EXPECT_TRUE(g.menus.MenuMain[MainEntry::EasyStart].enabled);
    EXPECT_FALSE(g.menus.MenuMain[MainEntry::EasyResign].enabled);
    EXPECT_FALSE(g.menus.MenuMain[MainEntry::EasyStandings].enabled);
    g.PlacementMode = false;
    g.menus.MenuConf[ConfEntry::Standings].checked = false;
    tmrMain_Timer(g, fe);
    EXPECT_FALSE(g.menus.MenuMain[MainEntry::EasyStart].enabled);
    EXPECT_TRUE(g.menus.MenuMain[MainEntry::EasyResign].enabled);
    EXPECT_TRUE(g.menus.MenuMain[MainEntry::EasyStandings].enabled);
}

TEST(Pointer, PixelsToCellsRoundHalfToEvenThenTruncate) {
    struct Case {
        double px;
        int cell;
    };
    const Case cases[] = {{0, 0},    {39.4, 0}, {39.5, 1}, {38.5, 0},   {40.5, 1}, {79.5, 2},
                          {80.5, 2}, {-0.5, 0}, {-20, 0},  {-39.6, -1}, {-40, -1}, {1e12, 25000000}};
    for (const Case& c : cases) EXPECT_EQ(pixelToCell(c.px, 40), c.cell) << c.px;
}

TEST(Pointer, HoverOverTheHand) {
    Game g = board();
    // Nine hand slots with three pieces counted, so a slot past OkiCount or holding 0 gives no
    // hover.
    g.OkiList = {1, 1, 2, 0, 0, 0, 0, 0, 0};
    g.OkiCount = 3;
    struct Case {
        double x, y;
        int handX, handY;
    };
    const Case cases[] = {
        {20, 20, 0, 0},    {20, 100, 0, 2},   // pieces
        {20, 140, -1, -1},                    // index 3: the terminating 0
        {60, 20, -1, -1},                     // index 7: beyond OkiCount
        {-60, 20, -1, -1}, {20, -60, -1, -1}, // left of or above the picture
    };
    for (const Case& c : cases) {
        // A hover that finds no piece sets both HandX and HandY to -1.
        OkiKoma_MouseMove(g, 0, c.x, c.y);
        EXPECT_EQ(g.HandX, c.handX) << c.x << "," << c.y;
        EXPECT_EQ(g.HandY, c.handY) << c.x << "," << c.y;
    }
    // While a piece is selected the hover box stays where it is.
    g.HandX = 0, g.HandY = 1;
    g.Selecting = true;
    OkiKoma_MouseMove(g, 0, 20, 100);
    EXPECT_EQ(g.HandY, 1);
}

TEST(Pointer, ClicksSelectMoveAndCancel) {
    Game g = board();
    ScriptedFrontend fe;
    g.OkiCount = 3;
    g.OkiList = {1, 1, 2, 0};
    // Slot 2 holds class 2, so selecting it reports standings 2.
    OkiKoma_MouseDown(g, fe, 1, 20, 100); // the aircraft in slot 2
    EXPECT_TRUE(g.Selecting);
    EXPECT_EQ(g.SelX, 0);
    EXPECT_EQ(g.SelY, 2);
    EXPECT_EQ(fe.standings.back(), 2);
    // Board rows 4 and 5, the rows marked p in board(), form the placement zone. Cell (1, 1) lies
    // outside it, so a box appears and the selection survives.
    BanFR_MouseDown(g, fe, 1, 20, 20); // a cell outside the zone
    EXPECT_EQ(fe.boxes.back().text, "配置できません");
    EXPECT_TRUE(g.Selecting);
    BanFR_MouseDown(g, fe, 1, 60, 180); // (2, 5) in the zone
    EXPECT_EQ(g.BanKoma(2, 5), 2);
    EXPECT_FALSE(g.Selecting);

    BanFR_MouseDown(g, fe, 1, 60, 180); // select the placed piece
    EXPECT_TRUE(g.Selecting);
    EXPECT_EQ(fe.standings.back(), 2);
    BanFR_MouseDown(g, fe, 1, 60, 180); // the same cell again: deselects, no redraw
    EXPECT_FALSE(g.Selecting);
    // Counts redraws so the two right-click cancels can each be shown to redraw exactly once.
    int redraws = fe.writeBanCount;
    BanFR_MouseDown(g, fe, 1, 60, 180);
    EXPECT_TRUE(g.Selecting);
    BanFR_MouseDown(g, fe, 2, 100, 100); // right click anywhere cancels
    EXPECT_FALSE(g.Selecting);
    EXPECT_EQ(fe.standings.back(), 0);
    OkiKoma_MouseDown(g, fe, 1, 20, 20);
    EXPECT_TRUE(g.Selecting);
    OkiKoma_MouseDown(g, fe, 2, 20, 20); // right click on the hand cancels too
    EXPECT_FALSE(g.Selecting);
    EXPECT_EQ(fe.writeBanCount, redraws + 2);

    BanFR_MouseDown(g, fe, 1, 20, 20); // an empty cell: nothing selected, standings get 0
    EXPECT_FALSE(g.Selecting);
    EXPECT_EQ(fe.standings.back(), 0);
    OkiKoma_MouseDown(g, fe, 1, 300, 300); // far beyond the hand list
    EXPECT_FALSE(g.Selecting);
    EXPECT_EQ(fe.standings.back(), 0);
}

// On the computer's turn, hover leaves the cursor alone and a click only redraws.
TEST(Pointer, ComputersTurnOnlyRedraws) {
    Game g = board();
    ScriptedFrontend fe;
    g.PlayerTurn = false;
    g.CurX = 3, g.CurY = 3;
    BanFR_MouseMove(g, 0, 20, 20);
    BanFR_MouseDown(g, fe, 1, 20, 20);
    EXPECT_EQ(g.CurX, 3);
    EXPECT_EQ(g.CurY, 3);
    EXPECT_EQ(fe.writeBanCount, 1);
}

// Button 4 opens the code prompt. One answer places a piece through three more prompts (code, X,
// Y). Two others switch the easy menu set on or off, matched case-sensitively. Any rejected answer
// leaves the board unchanged.
TEST(Pointer, CodePromptAcceptsOnlySoundAnswers) {
    struct Case {
        std::vector<std::string> answers;
        KomaCode at23; // what cell (2, 3) holds afterwards
        bool easy;
        bool startEasy = false; // the menu set before the prompt
    };
    const Case cases[] = {
        {{"vandrop", "130", "2", "3"}, 130, false},
        {{"vandrop", "1", " 2 ", "3"}, 1, false},
        {{"vandrop", "3", "2", "3"}, 0, false},   // class 3 has no entry
        {{"vandrop", "300", "2", "3"}, 0, false}, // not a piece code
        {{"vandrop", "-1", "2", "3"}, 0, false},
        {{"vandrop", "ship", "2", "3"}, 0, false},
        {{"vandrop", "1", "2", "-"}, 0, false}, // a cancelled prompt
        {{"vandrop", "1", "0", "3"}, 0, false}, // the ring is not a playing cell
        {{"vandrop", "1", "99999999999", "3"}, 0, false},
        {{"brik"}, 0, true},
        {{"BRIK"}, 0, false},
        {{"plinth"}, 0, false, true},
        {{"Plinth"}, 0, true, true},
        {{"-"}, 0, false},
    };
    for (const Case& c : cases) {
        Game g = board();
        setmode(g, c.startEasy);
        ScriptedFrontend fe;
        for (const std::string& a : c.answers) fe.queueAnswer(a);
        BanFR_MouseDown(g, fe, 4, 20, 20);
        // The Placement menu is visible only in the full set.
        EXPECT_EQ(g.menus.MenuMain[MainEntry::Placement].visible, !c.easy); // the full set's first menu
        EXPECT_EQ(g.BanKoma(2, 3), c.at23) << c.answers[0] << " " << (c.answers.size() > 1 ? c.answers[1] : "");
        // Column 0 is the ring and must stay empty whatever X was given.
        EXPECT_EQ(g.BanKoma(0, 3), 0);
        EXPECT_EQ(g.EasySelect, c.easy);
        ASSERT_FALSE(fe.boxes.empty());
        EXPECT_EQ(fe.boxes[0].text, "コード入力");
        // Only the placement answer goes on to the three follow-up prompts.
        if (c.answers[0] == "vandrop") {
            ASSERT_EQ(fe.boxes.size(), 4u);
            EXPECT_EQ(fe.boxes[1].text, "艦船・飛行機");
            EXPECT_EQ(fe.boxes[2].text, "X座標");
            EXPECT_EQ(fe.boxes[3].text, "Y座標");
        }
    }
}

// With MsgDisp on, the attack's report opens a box. The hook then fires ticks, pointer events and
// a menu command while that box is open.
TEST(Guard, NothingStartsWhileABoxOfAnotherHandlerIsOpen) {
    Game g = board();
    ScriptedFrontend fe;
    g.PlacementMode = false;
    g.MsgDisp = true;
    g.BanKoma(1, 4) = 1;
    g.BanKoma(1, 3) = 2 + EnemyFlag;
    g.BanKoma(4, 1) = 1 + EnemyFlag;
    BanFR_MouseDown(g, fe, 1, 20, 140); // select (1, 4)
    ASSERT_TRUE(g.Selecting);

    // While the move's report box is open, ticks, clicks and commands arrive.
    Grid during;
    int redrawsBefore = 0, redrawsDuring = 0;
    bool nestedChangedNothing = false;
    // This runs inside the attack handler, so handlerDepth is nonzero for every nested call.
    fe.onBox = [&](const BoxRecord&) {
        during = g.BanKoma;
        redrawsBefore = fe.writeBanCount;
        // The copy is taken before the nested calls so any state they touched would show up in the
        // comparison.
        Game snapshot = g;
        tmrMain_Timer(g, fe);
        BanFR_MouseMove(g, 0, 140, 140);
        BanFR_MouseDown(g, fe, 1, 140, 20);
        OkiKoma_MouseDown(g, fe, 1, 20, 20);
        menuClick(g, fe, MenuId::File, FileEntry::BackToPlacement);
        redrawsDuring = fe.writeBanCount - redrawsBefore;
        nestedChangedNothing = g.BanKoma == snapshot.BanKoma && g.CurX == snapshot.CurX && g.CurY == snapshot.CurY &&
                               g.Selecting == snapshot.Selecting && g.PlacementMode == snapshot.PlacementMode &&
                               g.GameCount == snapshot.GameCount && g.BannerTick == snapshot.BannerTick &&
                               g.txtMsg == snapshot.txtMsg;
    };
    BanFR_MouseDown(g, fe, 1, 20, 100); // attack (1, 3)
    // Exactly one box shows that no nested click or command opened its own.
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_TRUE(nestedChangedNothing);
    EXPECT_EQ(redrawsDuring, 0);
    EXPECT_EQ(g.BanKoma(1, 3), 1); // the move itself completed
    EXPECT_FALSE(g.PlayerTurn);
    // The depth counter must return to zero, or every later handler would stay blocked.
    EXPECT_EQ(g.handlerDepth, 0);

    // Once the handler is done, the next tick runs normally.
    tmrMain_Timer(g, fe);
    EXPECT_TRUE(g.tmrThinkEnabled);
}

} // namespace
} // namespace tv
