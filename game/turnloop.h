// SPDX-License-Identifier: GPL-3.0-or-later
// The heartbeat of the main window: the 100 ms main timer's tick. Like every other entry
// point of the window it holds a HandlerGuard (game/handlerguard.h) while it runs.
#pragma once

#include "frontend.h"
#include "game.h"

namespace tv {

// One tick of the 100 ms main timer: redraws on the player's turn, animates the thinking
// banner on the computer's, switches the opponent's timer, and refreshes the enabled
// state of the three one-click menu entries.
void tmrMain_Timer(Game& game, Frontend& frontend);

} // namespace tv
