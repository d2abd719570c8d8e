// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the game as one line of JSON.
#pragma once

#include "game/game.h"

#include <string>

namespace tv {

std::string dumpState(const Game& game);

} // namespace tv
