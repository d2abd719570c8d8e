// SPDX-License-Identifier: GPL-3.0-or-later
// What a position is worth to a side, from 0 (lost) to 1 (won): the score of a game that
// has ended, and the estimate that ends a playout cut short before anyone has won. The
// estimate weighs material, the pressure each side's hunters put on the other's pieces,
// the transports' progress towards the homeland they land on, how few mobile pieces each
// side has left, and, for a side that can be held to a draw, the draw's value.
#pragma once

#include "engine/measures.h"
#include "engine/rules.h"

#include <array>
#include <vector>

namespace tv::engine {

// A draw is worth much less than an even game: we play to win.
inline constexpr double DrawValue = 0.1;

// What a game that ended with the verdict (not Verdict::None) scores for the side.
double scoreOf(Verdict verdict, Side side);

// The estimate of a position in which nobody has won. It keeps its lists of pieces from
// one call to the next, so one object serves one thread.
class Evaluation {
  public:
    explicit Evaluation(const Measures& measures) : m_(measures) {}

    // The side's winning chance in the position.
    double operator()(const Cell* board, Side side);

  private:
    const Measures& m_;
    std::array<std::vector<PieceAt>, 2> pieces_; // each side's pieces on the board
};

} // namespace tv::engine
