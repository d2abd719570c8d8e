// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick: what a capture result says, how one poll moves the cursor over the board
// and the hand, how the two buttons act once per press, and the SDL2 device behind it.
#include "control/gamestart.h"
#include "game/game.h"
#include "game/joystick.h"
#include "game/placement.h"
#include "game/texts.h"
#include "game/turnloop.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"
#include "ui/sdljoystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

constexpr std::uint32_t Low = 0;        // full left or full up
constexpr std::uint32_t Mid = 32768;    // centre
constexpr std::uint32_t High = 65535;   // full right or full down
constexpr std::uint32_t B1 = 1, B2 = 2; // button bits

// A board w x h of open sea whose two bottom rows are the player's zone, one class that
// advances onto empty cells, the player to move and the cursor where start-up puts it.
Game joyGame(int w, int h, bool placement) {
    std::vector<std::string> rows;
    for (int y = 1; y <= h; ++y) rows.emplace_back(static_cast<std::size_t>(w), y > h - 2 ? 'p' : '.');
    Game g = testing::makeGame(
        rows, {{.name = "駆逐艦", .move = 1, .standings = "33"}, {.name = "潜水艦", .move = 1, .standings = "33"}});
    g.PlacementMode = placement;
    g.PlayerTurn = true;
    g.JoyX = 1;
    g.JoyY = 1;
    return g;
}

// A hand of n pieces alternating classes 1 and 2, followed by the closing 0.
void fillHand(Game& g, int n) {
    g.OkiList.clear();
    for (int i = 0; i < n; ++i) g.OkiList.push_back(i % 2 + 1);
    g.OkiList.push_back(0);
    g.OkiCount = n;
}

// Polls `times` times with the stick and buttons held as given.
void hold(Game& g, ScriptedFrontend& fe, std::uint32_t x, std::uint32_t y, std::uint32_t buttons, int times = 1) {
    for (int i = 0; i < times; ++i) {
        fe.joyPositions.push_back({x, y, buttons});
        JoyPoll(g, fe);
    }
}

// ---------------------------------------------------------------------------------------
// Capture

TEST(JoyCapture, ResultCodeGivesTextBoxOnlyWhenAsked) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, text::JoyCaptureOk},       {167, text::JoyUnplugged},    {6, text::JoyNoDriver},
        {166, text::JoyCaptureFailed}, {165, text::JoyUnknownError}, {-1, text::JoyUnknownError},
    };
    for (const Case& c : cases) {
        for (bool showBox : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "code " << c.code << " showBox " << showBox);
            Game g = joyGame(4, 4, true);
            ScriptedFrontend fe;
            fe.joyCaptureResult = c.code;
            EXPECT_EQ(JoyCapture(g, fe, 0, showBox), c.code == 0);
            if (!showBox) {
                EXPECT_TRUE(fe.boxes.empty());
                continue;
            }
            ASSERT_EQ(fe.boxes.size(), 1u);
            EXPECT_EQ(fe.boxes[0].text, c.text);
            EXPECT_EQ(fe.boxes[0].caption, AppTitle);
            EXPECT_EQ(fe.boxes[0].buttons, "OK");
        }
    }
}

// ---------------------------------------------------------------------------------------
// The cursor on the board

TEST(JoyPoll, StickHeldMovesOneCellPerPollAndStopsAtTheEdge) {
    struct Case {
        int w, h;
        std::uint32_t x, y;
        int startX, startY, polls, endX, endY;
    };
    const Case cases[] = {
        {12, 5, High, Mid, 1, 1, 10, 11, 1}, // one second to the right: ten cells
        {11, 5, High, Mid, 1, 1, 10, 11, 1}, // the tenth step reaches the last column
        {6, 5, High, Mid, 1, 1, 10, 6, 1},   // stops at MaxX
        {6, 5, Low, Mid, 6, 3, 10, 1, 3},    // stops at column 1
        {6, 5, Mid, High, 2, 1, 10, 2, 5},   // stops at MaxY
        {6, 5, Mid, Low, 2, 5, 10, 2, 1},    // stops at row 1
        {6, 5, High, High, 1, 1, 3, 4, 4},   // diagonal: both axes at once
        {6, 5, Low, High, 4, 1, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " from (" << c.startX << "," << c.startY << ")");
        Game g = joyGame(c.w, c.h, false);
        ScriptedFrontend fe;
        g.JoyX = c.startX;
        g.JoyY = c.startY;
        hold(g, fe, c.x, c.y, 0, c.polls);
        EXPECT_EQ(g.JoyX, c.endX);
        EXPECT_EQ(g.JoyY, c.endY);
        EXPECT_FALSE(g.JoyInHand);
    }
}

TEST(JoyPoll, DeadZoneOfAThousandAroundTheCentre) {
    struct Case {
        std::uint32_t x, y;
        int endX, endY; // from (3, 3)
    };
    const Case cases[] = {
        {Mid, Mid, 3, 3},
        {Mid + 1000, Mid - 1000, 3, 3}, // the edges of the dead zone are still centre
        {Mid - 1000, Mid + 1000, 3, 3},
        {Mid + 1001, Mid, 4, 3},
        {Mid - 1001, Mid, 2, 3},
        {Mid, Mid + 1001, 3, 4},
        {Mid, Mid - 1001, 3, 2},
        {Mid + 1001, Mid + 1000, 4, 3}, // each axis on its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "X " << c.x << " Y " << c.y);
        Game g = joyGame(5, 5, false);
        ScriptedFrontend fe;
        g.JoyX = 3;
        g.JoyY = 3;
        hold(g, fe, c.x, c.y, 0);
        EXPECT_EQ(g.JoyX, c.endX);
        EXPECT_EQ(g.JoyY, c.endY);
    }
}

TEST(JoyPoll, WithoutAJoystickTheCursorStaysHomeAndButtonsNeverAct) {
    Game g = joyGame(5, 5, true);
    ScriptedFrontend fe; // no positions queued: every query fails
    g.BanKoma(1, 1) = 1;
    for (int i = 0; i < 20; ++i) JoyPoll(g, fe);
    EXPECT_EQ(g.JoyX, 1);
    EXPECT_EQ(g.JoyY, 1);
    EXPECT_FALSE(g.JoyInHand);
    EXPECT_FALSE(g.Selecting);
    EXPECT_TRUE(fe.standings.empty());
    EXPECT_TRUE(fe.boxes.empty());
}

TEST(JoyPoll, AFailedQueryKeepsTheLastPositionRead) {
    Game g = joyGame(8, 5, false);
    ScriptedFrontend fe;
    fe.joyPositions.push_back({High, Mid, 0});
    for (int i = 0; i < 4; ++i) JoyPoll(g, fe); // one answer, then three failures
    EXPECT_EQ(g.JoyX, 5);
    EXPECT_EQ(g.JoyRecord.X, High);
}

// ---------------------------------------------------------------------------------------
// Buttons act once per press

TEST(JoyPoll, EachButtonActsOncePerPressAndNotWhenHeldFromTheStart) {
    struct Case {
        std::uint32_t button;
        const char* downs; // one character per poll: '1' held, '0' up
        std::size_t actions;
    };
    const Case cases[] = {
        {B1, "0111", 1}, {B1, "01101", 2}, {B1, "0101010", 3}, {B1, "111", 0},
        {B1, "1101", 1}, {B2, "0111", 1},  {B2, "01101", 2},   {B2, "111", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button " << c.button << " " << c.downs);
        Game g = joyGame(5, 5, false);
        ScriptedFrontend fe;
        fillHand(g, 3);
        // Button 1 on an empty board cell and button 2 in the hand each tell the
        // standings window once per action and change nothing else that repeats.
        g.JoyInHand = c.button == B2;
        g.JoyX = c.button == B2 ? 0 : 3;
        g.JoyY = c.button == B2 ? 0 : 3;
        for (const char* p = c.downs; *p; ++p) hold(g, fe, Mid, Mid, *p == '1' ? c.button : 0);
        EXPECT_EQ(fe.standings.size(), c.actions);
    }
}

TEST(JoyPoll, Button1SelectsThenMovesOntoAMarkedCell) {
    Game g = joyGame(5, 5, false);
    ScriptedFrontend fe;
    g.BanKoma(2, 2) = 1;
    g.BanKoma(5, 1) = EnemyFlag + 1; // an opponent, so the move does not end the game
    g.JoyX = 2;
    g.JoyY = 2;
    hold(g, fe, Mid, Mid, 0);
    hold(g, fe, Mid, Mid, B1);
    EXPECT_TRUE(g.Selecting);
    EXPECT_EQ(g.SelX, 2);
    EXPECT_EQ(g.SelY, 2);
    EXPECT_EQ(fe.standings, (std::vector<std::int32_t>{1}));

    hold(g, fe, High, Mid, 0); // one step right, onto a marked cell
    hold(g, fe, Mid, Mid, B1);
    EXPECT_EQ(g.BanKoma(3, 2), 1);
    EXPECT_EQ(g.BanKoma(2, 2), 0);
    EXPECT_FALSE(g.Selecting);
    EXPECT_FALSE(g.PlayerTurn);
    EXPECT_TRUE(fe.boxes.empty());
    EXPECT_EQ(fe.standings, (std::vector<std::int32_t>{1, 0}));
}

TEST(JoyPoll, Button1OnAnUnmarkedCellKeepsTheSelectionSilently) {
    Game g = joyGame(5, 5, false);
    ScriptedFrontend fe;
    g.BanKoma(2, 2) = 1;
    g.JoyX = 2;
    g.JoyY = 2;
    hold(g, fe, Mid, Mid, 0);
    hold(g, fe, Mid, Mid, B1);
    ASSERT_TRUE(g.Selecting);

    for (bool ownCell : {true, false}) {
        SCOPED_TRACE(ownCell ? "the selected piece's own cell" : "a cell out of reach");
        if (!ownCell) hold(g, fe, High, High, 0, 2); // to (4, 4), two cells away
        hold(g, fe, Mid, Mid, 0);
        fe.standings.clear();
        hold(g, fe, Mid, Mid, B1);
        EXPECT_TRUE(g.Selecting);
        EXPECT_EQ(g.SelX, 2);
        EXPECT_EQ(g.SelY, 2);
        EXPECT_EQ(g.BanKoma(2, 2), 1);
        EXPECT_TRUE(g.PlayerTurn);
        EXPECT_TRUE(fe.boxes.empty());
        EXPECT_EQ(fe.standings, (std::vector<std::int32_t>{0}));
    }
}

TEST(JoyPoll, Button1OnTheBoardDoesNothingOnTheComputersTurn) {
    Game g = joyGame(5, 5, false);
    ScriptedFrontend fe;
    g.BanKoma(1, 1) = 1;
    g.PlayerTurn = false;
    hold(g, fe, Mid, Mid, 0);
    hold(g, fe, Mid, Mid, B1);
    EXPECT_FALSE(g.Selecting);
    EXPECT_EQ(g.CurX, 0);
    EXPECT_TRUE(fe.standings.empty());
    EXPECT_FALSE(g.JoyLatch[0]); // the press is spent all the same
}

TEST(JoyPoll, Button2OnTheBoardCancelsAndGoesToTheHandOnlyInPlacement) {
    for (bool placement : {false, true}) {
        SCOPED_TRACE(placement ? "placement" : "game");
        Game g = joyGame(5, 5, placement);
        ScriptedFrontend fe;
        fillHand(g, 5);
        g.BanKoma(3, 4) = 1;
        g.JoyX = 3;
        g.JoyY = 4;
        hold(g, fe, Mid, Mid, 0);
        hold(g, fe, Mid, Mid, B1);
        ASSERT_TRUE(g.Selecting);
        hold(g, fe, Mid, Mid, 0);
        hold(g, fe, Mid, Mid, B2);
        EXPECT_FALSE(g.Selecting);
        EXPECT_EQ(g.JoyInHand, placement);
        // In the hand the cursor starts on the first slot and the board position is kept.
        EXPECT_EQ(g.JoyX, placement ? 0 : 3);
        EXPECT_EQ(g.JoyY, placement ? 0 : 4);
        EXPECT_EQ(g.JoyKeepX, placement ? 3 : 0);
        EXPECT_EQ(g.JoyKeepY, placement ? 4 : 0);
        EXPECT_EQ(fe.standings.size(), 1u); // only the selection told the standings window
    }
}

TEST(JoyPoll, Button2InTheHandShowsTheSelectedSlotsClassAndCancels) {
    struct Case {
        std::int32_t selY;
        std::int32_t shown;
    };
    // The hand holds classes 1, 2, 1, 2, 1 and the closing 0.
    const Case cases[] = {{0, 1}, {1, 2}, {4, 1}, {5, 0}, {6, 0}, {70, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "SelY " << c.selY);
        Game g = joyGame(5, 5, true);
        ScriptedFrontend fe;
        fillHand(g, 5);
        g.JoyInHand = true;
        g.JoyX = 0;
        g.JoyY = 2;
        g.Selecting = true;
        g.SelY = c.selY;
        hold(g, fe, Mid, Mid, 0);
        hold(g, fe, Mid, Mid, B2);
        EXPECT_EQ(fe.standings, (std::vector<std::int32_t>{c.shown}));
        EXPECT_FALSE(g.Selecting);
        EXPECT_TRUE(g.JoyInHand);
        EXPECT_EQ(g.JoyX, 0);
        EXPECT_EQ(g.JoyY, 2);
    }
}

// ---------------------------------------------------------------------------------------
// The cursor in the hand

TEST(JoyPoll, HandCursorStaysOnPieces) {
    struct Case {
        int pieces, fromX, fromY;
        std::uint32_t x, y;
        int toX, toY;
    };
    const Case cases[] = {
        // 10 pieces: column 0 full, column 1 holds rows 0..2
        {10, 0, 0, High, Mid, 1, 0},
        {10, 0, 2, High, Mid, 1, 2},
        {10, 0, 3, High, Mid, 1, 2},
        {10, 0, 6, High, Mid, 1, 2},
        {10, 1, 2, High, Mid, 1, 2}, // no column beyond the last
        {10, 1, 1, Mid, High, 1, 2},
        {10, 1, 2, Mid, High, 1, 2}, // down stops on the last piece
        {10, 1, 2, Low, Mid, 0, 2},
        // 3 pieces: one partly filled column
        {3, 0, 1, High, Mid, 0, 1},
        {3, 0, 5, High, Mid, 0, 2}, // an empty slot (beyond the list) drops to the last piece
        {3, 0, 2, Mid, High, 0, 2},
        // 7 pieces: exactly one full column
        {7, 0, 6, High, Mid, 0, 6},
        {7, 0, 6, Mid, High, 0, 6},
        // 14 pieces: two full columns, free movement
        {14, 0, 6, High, Mid, 1, 6},
        {14, 0, 3, High, High, 1, 4},
        {14, 1, 5, Mid, High, 1, 6},
        {14, 1, 6, Mid, High, 1, 6}, // row 6 is the bottom
        {14, 1, 0, High, Mid, 1, 0},
        {14, 1, 3, Low, Low, 0, 2},
        {14, 0, 0, Low, Low, 0, 0}, // never below column 0 or row 0
        // An empty hand keeps the cursor on the first slot
        {0, 0, 0, High, High, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.pieces << " pieces from (" << c.fromX << "," << c.fromY << ") X " << c.x << " Y " << c.y);
        Game g = joyGame(5, 5, true);
        ScriptedFrontend fe;
        fillHand(g, c.pieces);
        g.JoyInHand = true;
        g.JoyX = c.fromX;
        g.JoyY = c.fromY;
        hold(g, fe, c.x, c.y, 0);
        EXPECT_EQ(g.JoyX, c.toX);
        EXPECT_EQ(g.JoyY, c.toY);
        EXPECT_TRUE(g.JoyInHand);
    }
}

TEST(JoyPoll, Button1InTheHandPicksTheSlotAndReturnsToTheBoard) {
    struct Case {
        int handX, handY;
        bool picks;
        std::int32_t shown;
    };
    // 9 pieces: classes 1, 2, 1, ... ; slot (1, 1) is index 8, slot (1, 2) is empty.
    const Case cases[] = {{0, 0, true, 1}, {0, 1, true, 2}, {1, 1, true, 1}, {1, 2, false, 0}, {1, 5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot (" << c.handX << "," << c.handY << ")");
        Game g = joyGame(5, 5, true);
        ScriptedFrontend fe;
        fillHand(g, 9);
        g.JoyInHand = true;
        g.JoyX = c.handX;
        g.JoyY = c.handY;
        g.JoyKeepX = 4;
        g.JoyKeepY = 5;
        hold(g, fe, Mid, Mid, 0);
        hold(g, fe, Mid, Mid, B1);
        EXPECT_FALSE(g.JoyInHand); // leaves the hand even when nothing was picked
        EXPECT_EQ(g.JoyX, 4);
        EXPECT_EQ(g.JoyY, 5);
        EXPECT_EQ(g.JoyKeepX, c.handX);
        EXPECT_EQ(g.JoyKeepY, c.handY);
        EXPECT_EQ(g.HandX, c.handX);
        EXPECT_EQ(g.HandY, c.handY);
        EXPECT_EQ(g.SelX, 0);
        EXPECT_EQ(g.SelY, c.handX * 7 + c.handY);
        EXPECT_EQ(g.Selecting, c.picks);
        EXPECT_EQ(fe.standings, (std::vector<std::int32_t>{c.shown}));
    }
}

TEST(JoyPoll, PlacingAPieceFromTheHandWithTheStickAlone) {
    Game g = joyGame(5, 5, true);
    ScriptedFrontend fe;
    fillHand(g, 10);
    g.OkiList[8] = 2;
    g.JoyX = 3;
    g.JoyY = 2;

    hold(g, fe, Mid, Mid, 0);
    hold(g, fe, Mid, Mid, B2); // into the hand, first slot
    hold(g, fe, Mid, Mid, 0);
    hold(g, fe, High, High, 0); // to (1, 1): index 8
    ASSERT_TRUE(g.JoyInHand);
    ASSERT_EQ(g.JoyX, 1);
    ASSERT_EQ(g.JoyY, 1);
    hold(g, fe, Mid, Mid, B1); // pick it; back to (3, 2)
    EXPECT_EQ(g.JoyX, 3);
    EXPECT_EQ(g.JoyY, 2);
    ASSERT_TRUE(g.Selecting);
    hold(g, fe, Mid, High, 0, 3); // down to (3, 5), in the player's zone
    hold(g, fe, Mid, Mid, B1);
    EXPECT_EQ(g.BanKoma(3, 5), 2);
    EXPECT_EQ(g.OkiCount, 9);
    EXPECT_FALSE(g.Selecting);

    // The next visit to the hand starts where the last one ended.
    hold(g, fe, Mid, Mid, 0);
    hold(g, fe, Mid, Mid, B2);
    EXPECT_TRUE(g.JoyInHand);
    EXPECT_EQ(g.JoyX, 1);
    EXPECT_EQ(g.JoyY, 1);
    EXPECT_EQ(g.JoyKeepX, 3);
    EXPECT_EQ(g.JoyKeepY, 5);
}

// ---------------------------------------------------------------------------------------
// The keys drive the same cursor

TEST(CursorKeys, StepAndPressAsTheStickDoesAndOnlyOnThePlayersTurn) {
    Game g = joyGame(5, 5, true);
    ScriptedFrontend fe;
    fillHand(g, 10);
    for (CursorKey k : {CursorKey::Right, CursorKey::Right, CursorKey::Down}) CursorKeyPress(g, fe, k);
    EXPECT_EQ(g.JoyX, 3);
    EXPECT_EQ(g.JoyY, 2);
    EXPECT_EQ(fe.writeBanCount, 3); // each key is shown at once

    // Escape goes to the hand; there the stick's rules hold: Right stops at the last
    // column with a piece (10 pieces fill columns 0 and 1) and keeps the cursor on a piece.
    CursorKeyPress(g, fe, CursorKey::Button2);
    ASSERT_TRUE(g.JoyInHand);
    for (int i = 0; i < 4; ++i) CursorKeyPress(g, fe, CursorKey::Right);
    EXPECT_EQ(g.JoyX, 1);
    for (int i = 0; i < 9; ++i) CursorKeyPress(g, fe, CursorKey::Down);
    EXPECT_EQ(g.JoyY, 2); // slot 9, the last piece
    CursorKeyPress(g, fe, CursorKey::Button1);
    EXPECT_FALSE(g.JoyInHand);
    EXPECT_TRUE(g.Selecting);
    EXPECT_EQ(g.SelY, 9);
    for (int i = 0; i < 3; ++i) CursorKeyPress(g, fe, CursorKey::Down);
    CursorKeyPress(g, fe, CursorKey::Button1);
    EXPECT_EQ(g.BanKoma(3, 5), 2);
    EXPECT_EQ(g.OkiCount, 9);

    // On the computer's turn, or inside another handler, a key does nothing.
    g.PlayerTurn = false;
    EXPECT_FALSE(CursorKeyPress(g, fe, CursorKey::Left));
    g.PlayerTurn = true;
    ++g.handlerDepth;
    EXPECT_FALSE(CursorKeyPress(g, fe, CursorKey::Left));
    --g.handlerDepth;
    EXPECT_EQ(g.JoyX, 3);
    EXPECT_TRUE(CursorKeyPress(g, fe, CursorKey::Left));
    EXPECT_EQ(g.JoyX, 2);
}

TEST(CursorKeys, PollsWithoutAStickLeaveTheKeysCursorAlone) {
    // Every query fails: the record never held a stick, so its zeros move nothing.
    Game g = joyGame(5, 5, false);
    ScriptedFrontend fe;
    for (int i = 0; i < 3; ++i) JoyPoll(g, fe);
    EXPECT_EQ(g.JoyX, 1);
    EXPECT_EQ(g.JoyY, 1);
    CursorKeyPress(g, fe, CursorKey::Right);
    CursorKeyPress(g, fe, CursorKey::Down);
    for (int i = 0; i < 3; ++i) JoyPoll(g, fe);
    EXPECT_EQ(g.JoyX, 2);
    EXPECT_EQ(g.JoyY, 2);
}

// ---------------------------------------------------------------------------------------
// The SDL2 device. No joystick is needed: SDL's virtual joystick stands in for one.

class SdlJoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << "no joystick subsystem: " << SDL_GetError();
        started_ = true;
    }
    void TearDown() override {
        if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    bool started_ = false;
};

TEST_F(SdlJoystickTest, AbsentDeviceIsUnpluggedAndQueryLeavesTheRecord) {
    SdlJoystick joy;
    const int absent = SDL_NumJoysticks();
    EXPECT_EQ(joy.capture(absent), SdlJoystick::Unplugged);
    EXPECT_EQ(joy.capture(-1), SdlJoystick::Unplugged);
    JoyInfo record{123, 456, 3};
    EXPECT_NE(joy.query(absent, record), 0);
    EXPECT_EQ(record.X, 123u);
    EXPECT_EQ(record.Y, 456u);
    EXPECT_EQ(record.Buttons, 3u);
}

TEST_F(SdlJoystickTest, VirtualStickReadsOnTheGamesScaleUntilUnplugged) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device); // the test's own handle, to move the stick
    ASSERT_NE(stick, nullptr);

    SdlJoystick joy;
    EXPECT_EQ(joy.capture(device), SdlJoystick::Ok);

    struct Case {
        Sint16 x, y;
        Uint8 b0, b1, b2;
        std::uint32_t X, Y, buttons;
    };
    const Case cases[] = {
        {-32768, 32767, 0, 0, 0, 0, 65535, 0},
        {0, 0, 1, 0, 0, 32768, 32768, 1},
        {32767, -32768, 0, 1, 0, 65535, 0, 2},
        {1000, -1000, 1, 1, 1, 33768, 31768, 3}, // a third button is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axes " << c.x << "," << c.y);
        SDL_JoystickSetVirtualAxis(stick, 0, c.x);
        SDL_JoystickSetVirtualAxis(stick, 1, c.y);
        SDL_JoystickSetVirtualButton(stick, 0, c.b0);
        SDL_JoystickSetVirtualButton(stick, 1, c.b1);
        SDL_JoystickSetVirtualButton(stick, 2, c.b2);
        JoyInfo record;
        EXPECT_EQ(joy.query(device, record), 0);
        EXPECT_EQ(record.X, c.X);
        EXPECT_EQ(record.Y, c.Y);
        EXPECT_EQ(record.Buttons, c.buttons);
    }

    SDL_JoystickDetachVirtual(device);
    JoyInfo record{1, 2, 3};
    EXPECT_NE(joy.query(device, record), 0);
    EXPECT_EQ(record.X, 1u);
    EXPECT_EQ(record.Y, 2u);
    EXPECT_EQ(record.Buttons, 3u);
    SDL_JoystickClose(stick);
}

// A frontend whose joystick is the real SDL device, as the window's is.
class SdlFrontend : public ScriptedFrontend {
  public:
    int JoySetCapture(int device) override { return joy.capture(device); }
    int JoyGetPosEx(int device, JoyInfo& record) override { return joy.query(device, record); }
    SdlJoystick joy;
};

TEST_F(SdlJoystickTest, APlacementAndAMoveThroughSdlWithAStickPluggedInAfterStart) {
    Game g = testing::makeGame({"e....", ".....", ".....", "ppppp", "ppppp"},
                               {{.name = "駆逐艦", .move = 1, .standings = "333", .pNumber = 1, .eNumber = 1}});
    g.OkiCount = BuildKomaList(g, g.OkiList, true);
    g.JoyX = g.JoyY = 1;
    SdlFrontend fe;
    // Start-up finds no stick.
    EXPECT_FALSE(JoyCapture(g, fe, SDL_NumJoysticks(), false));
    tmrMain_Timer(g, fe);
    EXPECT_FALSE(g.JoyRead);

    // Plugged in afterwards: the next tick's poll opens it.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device); // the test's own handle, to move the stick
    ASSERT_NE(stick, nullptr);
    auto tick = [&](Sint16 x, Sint16 y, Uint8 b0, Uint8 b1) {
        SDL_JoystickSetVirtualAxis(stick, 0, x);
        SDL_JoystickSetVirtualAxis(stick, 1, y);
        SDL_JoystickSetVirtualButton(stick, 0, b0);
        SDL_JoystickSetVirtualButton(stick, 1, b1);
        tmrMain_Timer(g, fe); // the player's turn: the tick polls the stick
    };
    const Sint16 down = 32767;
    tick(0, 0, 0, 0); // at rest: the buttons' latches are armed
    EXPECT_TRUE(g.JoyRead);
    tick(0, 0, 0, 1); // button 2: into the hand
    ASSERT_TRUE(g.JoyInHand);
    tick(0, 0, 0, 0);
    tick(0, 0, 1, 0); // button 1: pick the destroyer, back to the board
    ASSERT_TRUE(g.Selecting);
    for (int i = 0; i < 3; ++i) tick(0, down, 0, 0); // down to (1, 4), the player's zone
    tick(0, 0, 1, 0);
    EXPECT_EQ(g.BanKoma(1, 4), 1);
    EXPECT_EQ(g.OkiCount, 0);

    // The game: the destroyer is selected and moved one row up, all with the stick.
    StartGame(g, fe, true);
    ASSERT_FALSE(g.PlacementMode);
    tick(0, 0, 0, 0);
    tick(0, 0, 1, 0);
    ASSERT_TRUE(g.Selecting);
    tick(0, -32768, 0, 0);
    tick(0, 0, 1, 0);
    EXPECT_EQ(g.BanKoma(1, 3), 1);
    EXPECT_EQ(g.BanKoma(1, 4), 0);
    EXPECT_FALSE(g.PlayerTurn);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
}

} // namespace
} // namespace tv
