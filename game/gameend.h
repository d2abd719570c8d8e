// Deciding whether the game is over after a move or at the start of a game.
#pragma once

#include "frontend.h"
#include "game.h"

namespace tv {

// Checks, in order: a draw (both fleets' mobile pieces across the middle row), the player
// without a mobile piece, the computer without one, a player transport on the enemy
// homeland at (CurX, CurY), a computer transport on the player's homeland there. On an
// end the verdict is shown and a new game begins in placement.
void CheckGameEnd(Game& game, Frontend& frontend);

} // namespace tv
