// SPDX-License-Identifier: GPL-3.0-or-later
// The reach of a piece by its plain definition: follow every path of up to range steps,
// keeping no record of cells seen. Far too slow for play; the breadth-first search of the
// game is checked against it (property test) and timed against it (bench-movement).
#pragma once

#include "game/game.h"

#include <cstdint>

namespace tv::testing {

// Marks in MoveMap every cell some path of up to `range` steps from (x, y) reaches.
void spreadEveryPath(Game& g, int x, int y, std::int32_t range, bool flying, bool landing);

// A game-phase selection built on the reference, for a piece of the side that moves.
void selectEveryPath(Game& g, bool asEnemy);

} // namespace tv::testing
