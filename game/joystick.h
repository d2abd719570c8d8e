// The joystick: a cursor over the board and, while placing, over the hand, driven by the
// stick, with button 1 to pick, place and move and button 2 to cancel or go to the hand.
//
// The device itself sits behind the Frontend (capture and position query); this file
// only decides what a capture result means and what one poll of the stick does to the
// game. The cursor lives in Game (JoyX, JoyY, JoyInHand, JoyKeepX/Y, JoyLatch, JoyRecord).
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

} // namespace tv
