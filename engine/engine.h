// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine: chooses a move for one side from what that side may know.
//
// A caller takes the side's view of a running game (viewOf, in engine/view.h), which
// holds nothing of the other side's classes beyond what the board shows (aircraft or
// ship), and asks for a move (chooseMove). The search is a pure function of its
// arguments: it touches no global state, so it may run on any thread with its own copy of
// the view.
#pragma once

#include "engine/view.h"
#include "game/game.h"
#include "game/movement.h"

#include <atomic>
#include <cstdint>

namespace tv::engine {

struct Budget {
    int playouts = 0;      // 0: the default strength
    double wallMillis = 0; // 0: no cap
};

struct Decision {
    bool found = false; // false only when the side has no legal move
    LegalMove move;
    int playouts = 0;  // playouts actually run
    double micros = 0; // time the search took
};

// The move the engine plays for view.side. The same view, budget and seed give the same
// move whenever neither the wall cap nor `stop` cut the search short.
Decision chooseMove(const View& view, const Budget& budget, std::uint64_t seed,
                    const std::atomic<bool>* stop = nullptr);

// The playouts a zero budget stands for.
inline constexpr int DefaultPlayouts = 1000;

} // namespace tv::engine
