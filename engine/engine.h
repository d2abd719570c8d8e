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
    // The side's expected score with the move chosen, from 0 (a sure loss) to 1 (a sure
    // win), a draw counting DrawValue (engine/evaluation.h): the mean of the chosen move's
    // playouts. It is the estimate of the move the side will play, where the mean over all
    // the playouts would mix in those spent trying the moves it turned down. 1 for a
    // landing that wins at once, 0 for a side without a move; 0.5 (nothing known) when no
    // playout ran, as for a move that was the only one.
    double value = 0.5;
};

// The move the engine plays for view.side. The same view, budget and seed give the same
// move whenever neither the wall cap nor `stop` cut the search short.
Decision chooseMove(const View& view, const Budget& budget, std::uint64_t seed,
                    const std::atomic<bool>* stop = nullptr);

// What a position is worth to view.side with `toMove` to move, on the scale of
// Decision::value, worked out from that side's view alone.
struct Estimate {
    double value = 0.5;
    int playouts = 0;
    double micros = 0;
};

// With view.side to move: the value of the search chooseMove runs, with the same seed the
// same playouts, so the same value (a single move gets the budget's playouts too). With
// the other side to move: the mean of playouts from the worlds view.side may be in, the
// other side moving first; they play as the search's playouts do. Reproducible like
// chooseMove.
Estimate estimate(const View& view, Side toMove, const Budget& budget, std::uint64_t seed,
                  const std::atomic<bool>* stop = nullptr);

// The playouts a zero budget stands for.
inline constexpr int DefaultPlayouts = 1000;

} // namespace tv::engine
