// SPDX-License-Identifier: GPL-3.0-or-later
// The standings window's content: the outcome table as one line per class, the row of
// the class being looked at in red. The window only paints what this decides.
#pragma once

#include "game.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct StandingsLine {
    std::string text;
    bool red = false;
};

// Decides whether the open standings window must be redrawn for `code` (a piece code, a
// class number, 0, or 128 for no row) and, if so, fills `lines` and remembers the code.
// Nothing happens while the window is closed or when it already shows this code.
bool standingsRedraw(Game& game, std::int32_t code, std::vector<StandingsLine>& lines);

} // namespace tv
