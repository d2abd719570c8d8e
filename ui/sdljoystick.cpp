// SPDX-License-Identifier: GPL-3.0-or-later
#include "sdljoystick.h"

#include <SDL.h>

namespace tv {

SdlJoystick::~SdlJoystick() {
    close();
    if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool SdlJoystick::start() {
    if (started_) return true;
    if (startFailed_) return false; // do not retry on every poll
    // The window belongs to Qt: SDL must not take over Ctrl+C and the termination
    // signals, and must read the stick whether or not one of its own windows has focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        startFailed_ = true;
        return false;
    }
    // Nobody drains SDL's event queue; the state is read directly after an update.
    SDL_JoystickEventState(SDL_IGNORE);
    started_ = true;
    return true;
}

int SdlJoystick::open(int device) {
    close();
    if (device < 0 || device >= SDL_NumJoysticks()) return Unplugged;
    joystick_ = SDL_JoystickOpen(device);
    if (!joystick_) return CannotOpen;
    openDevice_ = device;
    return Ok;
}

void SdlJoystick::close() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    openDevice_ = -1;
}

int SdlJoystick::capture(int device) {
    if (!start()) return NoDriver;
    SDL_JoystickUpdate(); // take in joysticks plugged in or pulled out since the last look
    return open(device);
}

int SdlJoystick::query(int device, JoyInfo& record) {
    if (!start()) return NoDriver;
    SDL_JoystickUpdate();
    if (joystick_ && !SDL_JoystickGetAttached(joystick_)) close();
    if (!joystick_ || openDevice_ != device) {
        if (int code = open(device); code != Ok) return code;
    }
    // SDL's axes run -32768..32767; a missing axis reads 0, the centre.
    record.X = static_cast<std::uint32_t>(SDL_JoystickGetAxis(joystick_, 0) + 32768);
    record.Y = static_cast<std::uint32_t>(SDL_JoystickGetAxis(joystick_, 1) + 32768);
    record.Buttons = (SDL_JoystickGetButton(joystick_, 0) ? 1u : 0u) | (SDL_JoystickGetButton(joystick_, 1) ? 2u : 0u);
    return Ok;
}

} // namespace tv
