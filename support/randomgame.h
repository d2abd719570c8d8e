// SPDX-License-Identifier: GPL-3.0-or-later
// A long game on demand: both sides play random legal moves through playMove, passing
// over every move that would end the game, so that a game on a shipped set lasts as long
// as a test or a benchmark needs (the opponent and a random player end one within a few
// hundred moves). Every move is a real one: the rules, the report, the end test and the
// match's events (a keeper's save after each move) all run as in play.
#pragma once

#include "game/frontend.h"
#include "game/game.h"
#include "game/random.h"

#include <cstddef>

namespace tv::testing {

// Plays until the game's record holds `moves` moves, or until neither the side to move
// has a move that keeps the game going; returns the moves made. The game must be on
// (placement over). A move is drawn at random among the side's legal moves; one that
// would end the game (by the end test, or by leaving the other side nothing to move) is
// put aside and another drawn.
std::size_t playRandomMoves(Game& game, Frontend& frontend, Lcg24& dice, std::size_t moves);

} // namespace tv::testing
