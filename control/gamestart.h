// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that end the placement phase and start a game: the rest of the hand at
// random, closing the hand, and dropping the computer's fleet to play.
#pragma once

#include "game/frontend.h"
#include "game/game.h"

namespace tv {

void RandomPlacement(Game& game, Frontend& frontend);             // the rest of the hand at random
void EndPlacement(Game& game, Frontend& frontend);                // close the hand, asking if pieces are left
void StartGame(Game& game, Frontend& frontend, bool playerFirst); // drop the computer's pieces and play

} // namespace tv
