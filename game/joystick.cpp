// SPDX-License-Identifier: GPL-3.0-or-later
#include "joystick.h"

#include "battle.h"
#include "handlerguard.h"
#include "movement.h"
#include "play.h"
#include "texts.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tv {

namespace {

// The stick's axes run 0..65535; a position counts as pushed only when it lies more
// than DeadZone away from the centre, so a worn or slightly tilted stick stays put.
constexpr std::int64_t AxisCentre = 32768;
constexpr std::int64_t DeadZone = 1000;

constexpr std::uint32_t Button1 = 1;
constexpr std::uint32_t Button2 = 2;

// How far an axis stands from the centre, negative to the left or up.
std::int64_t deflection(std::uint32_t axis) { return static_cast<std::int64_t>(axis) - AxisCentre; }

// The rightmost hand column that holds a piece (column 0 for an empty hand).
std::int32_t lastHandColumn(const Game& game) { return std::max<std::int32_t>(0, (game.OkiCount - 1) / HandRows); }

// After a step right or down in the hand: a cursor that lands on an empty slot drops to
// the row of the last piece, which in the last, partly filled column is that piece.
void keepOnAPiece(Game& game) {
    const std::int64_t index = static_cast<std::int64_t>(game.JoyX) * HandRows + game.JoyY;
    if (game.handEntry(index) == 0) game.JoyY = std::max<std::int32_t>(0, game.OkiCount % HandRows - 1);
}

// The cursor moves between board and hand by trading places with the position kept for
// the other area, so each area remembers where the cursor last was.
void swapArea(Game& game) {
    std::swap(game.JoyX, game.JoyKeepX);
    std::swap(game.JoyY, game.JoyKeepY);
}

// One step right (coord JoyX) or down (coord JoyY), up to the last column or row of the
// area the cursor is in.
void stepForward(Game& game, std::int32_t& coord, std::int32_t lastInHand, std::int32_t lastOnBoard) {
    ++coord;
    if (game.JoyInHand) {
        coord = std::min(coord, lastInHand);
        keepOnAPiece(game);
    } else {
        coord = std::min(coord, lastOnBoard);
    }
}

// One step left or up: hand slots count from 0, board cells from 1.
void stepBack(Game& game, std::int32_t& coord) {
    --coord;
    coord = std::max(coord, game.JoyInHand ? 0 : 1);
}

void moveCursor(Game& game, const JoyInfo& stick) {
    if (deflection(stick.X) > DeadZone) stepForward(game, game.JoyX, lastHandColumn(game), game.MaxX);
    if (deflection(stick.X) < -DeadZone) stepBack(game, game.JoyX);
    if (deflection(stick.Y) > DeadZone) stepForward(game, game.JoyY, HandRows - 1, game.MaxY);
    if (deflection(stick.Y) < -DeadZone) stepBack(game, game.JoyY);
}

// Button 1 in the hand picks the slot under the cursor (an empty slot picks nothing)
// and always takes the cursor back to the board. On the board it acts like a left click
// that never complains: select a piece, or move the selected one onto a marked cell.
void pressButton1(Game& game, Frontend& frontend) {
    game.dropHint();
    if (game.JoyInHand) {
        game.HandX = game.JoyX;
        game.HandY = game.JoyY;
        swapArea(game);
        SelectOki(game);
        frontend.WriteWL(game.handEntry(game.SelY));
        game.JoyInHand = false;
    } else if (game.PlayerTurn) {
        game.CurX = game.JoyX;
        game.CurY = game.JoyY;
        if (game.Selecting) {
            moveSelection(game, frontend, false);
            frontend.WriteWL(0);
        } else {
            SelectKoma(game, false);
            frontend.WriteWL(game.BanKoma(game.CurX, game.CurY));
        }
    }
}

// Button 2 cancels any selection; on the board during placement it also takes the
// cursor into the hand. In the hand it shows the class of the selected hand slot.
void pressButton2(Game& game, Frontend& frontend) {
    game.dropHint();
    if (game.JoyInHand) {
        frontend.WriteWL(game.handEntry(game.SelY));
    } else if (game.PlacementMode) {
        game.JoyInHand = true;
        swapArea(game);
    }
    game.Selecting = false;
}

// A button acts once per press: its latch is set while the button is up and spent by
// the press it lets through. Latches start spent, so a button already held when the
// program starts must be released before it does anything.
template <typename Action> void onPress(bool down, bool& latch, Action action) {
    if (!down) {
        latch = true;
    } else if (latch) {
        action();
        latch = false;
    }
}

} // namespace

const char* JoyCaptureText(int code) {
    switch (code) {
    case 0: return text::JoyCaptureOk;
    case 167: return text::JoyUnplugged;
    case 6: return text::JoyNoDriver;
    case 166: return text::JoyCaptureFailed;
    default: return text::JoyUnknownError;
    }
}

bool JoyCapture(Game&, Frontend& frontend, int device, bool showBox) {
    const int code = frontend.JoySetCapture(device);
    if (showBox) frontend.MsgBox(JoyCaptureText(code), MsgButtons::OK, AppTitle);
    return code == 0;
}

void JoyPoll(Game& game, Frontend& frontend) {
    // A failed query leaves the record as the last good one, and the poll works from
    // whatever it holds. Before any query has succeeded there is no stick to follow: the
    // record's zeros would only push the cursor into the corner, away from the keys.
    if (frontend.JoyGetPosEx(0, game.JoyRecord) == 0) game.JoyRead = true;
    if (!game.JoyRead) return;
    const JoyInfo stick = game.JoyRecord;
    moveCursor(game, stick);
    onPress((stick.Buttons & Button1) != 0, game.JoyLatch[0], [&] { pressButton1(game, frontend); });
    onPress((stick.Buttons & Button2) != 0, game.JoyLatch[1], [&] { pressButton2(game, frontend); });
}

bool CursorKeyPress(Game& game, Frontend& frontend, CursorKey key) {
    HandlerGuard guard(game);
    if (!guard.entered() || !game.PlayerTurn) return false;
    switch (key) {
    case CursorKey::Left: stepBack(game, game.JoyX); break;
    case CursorKey::Up: stepBack(game, game.JoyY); break;
    case CursorKey::Right: stepForward(game, game.JoyX, lastHandColumn(game), game.MaxX); break;
    case CursorKey::Down: stepForward(game, game.JoyY, HandRows - 1, game.MaxY); break;
    case CursorKey::Button1: pressButton1(game, frontend); break;
    case CursorKey::Button2: pressButton2(game, frontend); break;
    }
    // Shown at once rather than on the next tick, as after a click.
    if (game.PlayerTurn) frontend.WriteBan();
    return true;
}

} // namespace tv
