// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/playout.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>

namespace tv::engine {

namespace {

// Moves a playout plays before the leaf evaluation judges the position: enough for the
// captures and landings of the next few turns of both sides to show, few enough to keep
// a playout cheap.
constexpr int PlayoutPlies = 50;
// The share of moves in a playout chosen at random rather than by the policy (a winning
// landing is still taken): the policy's blind spots get played too.
constexpr double WanderChance = 0.1;
// About how many quiet moves of a position the policy scores: beside the captures, a
// sample that keeps a playout's move cheap on a board full of ships.
constexpr double QuietSample = 12.0;
// The random share of a move's score: moves whose scores lie closer than this are chosen
// between at random, so two playouts of one world rarely go the same way.
constexpr double Noise = 0.5;

} // namespace

double Playout::run(std::vector<Cell>& board, Side turn, Side rootSide) {
    for (int ply = 0; ply < PlayoutPlies; ++ply) {
        r_.moves(board.data(), turn, moves_);
        policy_.lookAt(board.data(), turn, surroundings_);
        if (moves_.empty()) return turn == rootSide ? 0.0 : 1.0; // stuck: that side loses
        std::size_t pick = 0;
        double best = -std::numeric_limits<double>::infinity();
        const bool wander = rng_.uniform() < WanderChance;
        // Every capture is weighed, quiet moves only a sample of them (transports always).
        const double quietShare = std::min(1.0, QuietSample / static_cast<double>(moves_.size()));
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
            s = wander ? rng_.uniform() : s + Noise * rng_.uniform();
            if (s > best) {
                best = s;
                pick = m;
            }
        }
        assert(pick < moves_.size());
        const Verdict v = r_.play(board.data(), moves_[pick][0], moves_[pick][1]);
        if (v != Verdict::None) return scoreOf(v, rootSide);
        turn = other(turn);
    }
    return evaluation_(board.data(), rootSide);
}

} // namespace tv::engine
