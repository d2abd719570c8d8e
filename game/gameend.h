// SPDX-License-Identifier: GPL-3.0-or-later
// Deciding whether the game is over after a move or at the start of a game.
#pragma once

#include "frontend.h"
#include "game.h"

#include <optional>

namespace tv {

// How the game stands after a move onto (x, y), by the rules below: the ending, or none
// while the game goes on. Only looks.
std::optional<Ending> endingAfterMoveTo(const Match& game, int x, int y);

// Checks, in order: a draw (both fleets' mobile pieces across the middle row), the player
// without a mobile piece, the computer without one, a player transport on the enemy
// homeland at (CurX, CurY), a computer transport on the player's homeland there. On an
// end the verdict is shown and a new game begins in placement.
void CheckGameEnd(Game& game, Frontend& frontend);

// Ends the game when one side has pieces left but none of them can go anywhere (walled
// in by its own pieces, by land or by the edge): that side loses exactly as one left
// without a mobile piece does. Returns whether the game ended. Asked during a game, when
// the turn passes to the player and when the opponent has searched a whole cycle in vain.
bool EndIfStuck(Game& game, Frontend& frontend, Side side);

} // namespace tv
