// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that keeps the window's handlers from overlapping.
//
// A handler that opens a modal box waits in a nested event loop, and the window's timers
// keep ticking meanwhile. Every entry point the window calls (ticks, pointer events, menu
// commands) holds a HandlerGuard; one that finds another handler still inside returns
// without touching the state, so no tick or click can start a move, a placement, a
// phase or a state-changing redraw in the middle of another.
#pragma once

#include "game.h"

#include <cassert>

namespace tv {

class HandlerGuard {
  public:
    explicit HandlerGuard(Game& game) : game_(game), entered_(game.handlerDepth == 0) { ++game_.handlerDepth; }
    // The outermost handler's return is where the state must be whole again; debug builds
    // check it there.
    ~HandlerGuard() {
        --game_.handlerDepth;
        assert(game_.handlerDepth != 0 || game_.inconsistency().empty());
    }
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;

    // False when another handler is still running further up the stack.
    bool entered() const { return entered_; }

  private:
    Game& game_;
    bool entered_;
};

} // namespace tv
