// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/playout.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace tv::engine {

namespace {

constexpr int PlayoutPlies = 50;

} // namespace

double Playout::run(std::vector<Cell>& board, int turn, int rootSide) {
    for (int ply = 0; ply < PlayoutPlies; ++ply) {
        r_.moves(board.data(), turn, moves_);
        policy_.lookAt(board.data(), turn, surroundings_);
        if (moves_.empty()) return turn == rootSide ? 0.0 : 1.0; // stuck: that side loses
        std::size_t pick = 0;
        double best = -std::numeric_limits<double>::infinity();
        const bool wander = rng_.uniform() < 0.1;
        // Every capture is weighed, quiet moves only a sample of them (transports always).
        const double quietShare = std::min(1.0, 12.0 / static_cast<double>(moves_.size()));
        for (std::size_t m = 0; m < moves_.size(); ++m) {
            const int from = moves_[m][0], to = moves_[m][1];
            if (board[static_cast<std::size_t>(to)] == 0 && quietShare < 1.0 &&
                !r_.ability(classOf(board[static_cast<std::size_t>(from)])).landing && rng_.uniform() > quietShare)
                continue;
            // A wandering move ignores the score, all but a landing that wins.
            double s = wander ? (policy_.lands(board.data(), turn, from, to) ? Policy::Landed : 0.0)
                              : policy_.moveScore(surroundings_, board.data(), from, to);
            if (s >= Policy::Landed) {
                pick = m;
                break;
            }
            s = wander ? rng_.uniform() : s + 0.5 * rng_.uniform();
            if (s > best) {
                best = s;
                pick = m;
            }
        }
        const Verdict v = r_.play(board.data(), moves_[pick][0], moves_[pick][1]);
        if (v != Verdict::None) return scoreOf(v, rootSide);
        turn = 1 - turn;
    }
    return evaluation_(board.data(), rootSide);
}

} // namespace tv::engine
