// SPDX-License-Identifier: GPL-3.0-or-later
// A joystick read through SDL2's joystick subsystem alone (no SDL window, no SDL event
// loop), shaped to what the game's poll wants: a capture that answers with the game's
// result codes, and a position query on the 0..65535 scale with the first two buttons.
//
// The subsystem starts on first use and stops with the object. Only one joystick is
// held open at a time; a query for a device that is not open opens it if it is plugged
// in, so a joystick attached after start-up is picked up by the next poll.
#pragma once

#include "game/game.h"

struct _SDL_Joystick;

namespace tv {

class SdlJoystick {
  public:
    // Result codes of capture() and query().
    static constexpr int Ok = 0;
    static constexpr int NoDriver = 6;     // the joystick subsystem cannot start
    static constexpr int CannotOpen = 166; // the device is there but will not open
    static constexpr int Unplugged = 167;  // no joystick with that number

    SdlJoystick() = default;
    ~SdlJoystick();
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    // Opens joystick `device` (0 is the first one plugged in).
    int capture(int device);

    // Reads joystick `device` into the record: X and Y on 0..65535 with the centre at
    // 32768 (a larger Y is further down), Buttons bit 1 for the first button and bit 2 for
    // the second. On any failure the record is left as it was and the code is nonzero.
    int query(int device, JoyInfo& record);

  private:
    bool start();
    int open(int device);
    void close();

    bool started_ = false;
    bool startFailed_ = false;
    _SDL_Joystick* joystick_ = nullptr;
    int openDevice_ = -1;
};

} // namespace tv
