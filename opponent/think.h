// The computer opponent: a phase machine that runs one phase per tick of its timer until
// a phase executes the computer's move.
#pragma once

#include "game/frontend.h"
#include "game/game.h"

namespace tv {

// One tick of the opponent's 1 ms timer. Does nothing on the player's turn.
void tmrThink_Timer(Game& game, Frontend& frontend);

} // namespace tv
