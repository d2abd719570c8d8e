// SPDX-License-Identifier: GPL-3.0-or-later
// A playout: one sampled world played on from the root move the search tries, both
// sides choosing by the playout policy with some noise, for a bounded number of moves. A
// game that ends scores 1, 0 or the draw's value for the side the search plays; one cut
// short is scored by the leaf evaluation.
#pragma once

#include "engine/evaluation.h"
#include "engine/inference.h"
#include "engine/policy.h"
#include "engine/rules.h"

#include <vector>

namespace tv::engine {

class Playout {
  public:
    Playout(const Rules& rules, const Policy& policy, Evaluation& evaluation, Rng& rng)
        : r_(rules), policy_(policy), evaluation_(evaluation), rng_(rng) {}

    // Plays on from a board where `turn` is to move; the result is seen from rootSide.
    double run(std::vector<Cell>& board, Side turn, Side rootSide);

  private:
    const Rules& r_;
    const Policy& policy_;
    Evaluation& evaluation_;
    Rng& rng_;
    std::vector<CellMove> moves_; // the moves of the side to move
    Surroundings surroundings_;   // what the side to move knows of the board
};

} // namespace tv::engine
