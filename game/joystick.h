// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor: a frame over the board and, while placing, over the hand, driven by the
// joystick or by the keyboard, with button 1 (Space or Enter) to pick, place and move and
// button 2 (Escape) to cancel or go to the hand. Stick and keys share every cursor rule.
//
// The device itself sits behind the Frontend (capture and position query); this file
// only decides what a capture result means and what one poll of the stick, or one key,
// does to the game. The cursor lives in Game (JoyX, JoyY, JoyInHand, JoyKeepX/Y,
// JoyLatch, JoyRecord, JoyRead).
#pragma once

#include "frontend.h"
#include "game.h"

namespace tv {

// The text shown for a capture result code.
const char* JoyCaptureText(int code);

// Captures joystick `device` for the main window. With showBox the outcome is shown in
// an OK box under the program's title. True exactly when the capture succeeded; the
// caller decides where to keep that (start-up stores it in JoyReady).
bool JoyCapture(Game& game, Frontend& frontend, int device, bool showBox);

// One poll of joystick 0, made on every tick of the player's turn: reads the stick into
// JoyRecord, moves the cursor at most one cell per axis and acts on each button at most
// once per press. Draws nothing; the next tick shows the change.
void JoyPoll(Game& game, Frontend& frontend);

// What a key does to the cursor: one step, or one press of a stick's button.
enum class CursorKey { Left, Right, Up, Down, Button1, Button2 };

// One key press, a handler of the window: on the player's turn it moves the cursor one
// cell or hand slot, or acts as the stick's button, exactly as the stick would, and the
// board is redrawn; from then on the cursor is drawn. On the computer's turn, or while
// another handler is running, it does nothing. Returns whether the key was taken.
bool CursorKeyPress(Game& game, Frontend& frontend, CursorKey key);

} // namespace tv
