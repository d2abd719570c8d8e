// SPDX-License-Identifier: GPL-3.0-or-later
// What a side can tell about the other side's hidden pieces: every piece of the other
// side gets an identity when the game begins, followed through the moves, and a set of
// classes it may still be. Battles, the shapes of its moves and the starting counts all
// narrow the sets; sampling then deals out classes consistent with all of it.
#pragma once

#include "engine/rules.h"
#include "game/random.h"

#include <bitset>
#include <cstdint>
#include <vector>

namespace tv::engine {

using ClassSet = std::bitset<128>;

// A small, fast generator for the search (splitmix64).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        const std::uint64_t z = splitMix64(state_);
        state_ += SplitMixIncrement;
        return z;
    }
    // 0..n-1 for n > 0
    int below(int n) { return static_cast<int>((next() >> 33) % static_cast<std::uint64_t>(n)); }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

  private:
    std::uint64_t state_;
};

struct Identity {
    ClassSet possible; // the classes it may still be
    bool flying = false;
    bool alive = true;
    int cell = -1; // where it stands now (alive ones)
    int moves = 0; // how often it has moved
};

struct Knowledge {
    Side hiddenSide = Side::Player; // whose pieces are hidden
    std::vector<Identity> ids;
    std::vector<int> idAt; // the identity on each cell now, -1 for none
    int unseen = 0;        // pieces of the starting counts that no identity stands for
    bool replayed = true;  // the record agreed with the board; false: only the board was used
    // How much less likely a piece that has never moved is to be of a class that could
    // have: the longer the other side has played without moving it, the likelier it is
    // to be one that cannot move at all.
    double stillWeight = 1.0;
};

// Everything the view tells about the hidden pieces.
Knowledge infer(const View& view, const Rules& rules);

// Deals a class to every identity (classes[id]), consistent with the sets and the counts
// where possible. Returns 2 when both held, 1 when only the sets did, 0 when only the
// flying bits could be kept.
int sampleClasses(const Knowledge& knowledge, const Rules& rules, Rng& rng, std::vector<int>& classes);

// The classes a hidden piece could be before anything is seen of it.
ClassSet classesLike(const Rules& rules, Side side, bool flying);

} // namespace tv::engine
