// SPDX-License-Identifier: GPL-3.0-or-later
// Taking over the settings an older version of the program left in the per-user store.
#pragma once

#include "game/frontend.h"
#include "game/game.h"
#include "userstore.h"

namespace tv {

// Runs once at start-up. When the older version's entries hold anything but their
// defaults, asks whether to take them over (Yes), drop them (No) or leave them for the
// next start (Cancel). Yes takes over the three picture names and writes the settings
// file; Yes and No then delete the old entries.
void MigrateOldSettings(Game& game, Frontend& frontend, UserStore& store);

} // namespace tv
