// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers a search works out once from the rules before its first playout and then
// only reads: what each class is worth to each side, how many steps a transport of each
// side needs from every cell to the homeland it wins on, how far a piece of each class
// may strike, and the column and row of every cell. The playout policy and the leaf
// evaluation both judge positions by them.
#pragma once

#include "engine/rules.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <vector>

namespace tv::engine {

// A piece found on the board: its cell and its class.
struct PieceAt {
    int cell, cls;
};

class Measures {
  public:
    explicit Measures(const Rules& rules);

    const Rules& rules() const { return r_; }

    // Whether a piece of the class can go anywhere at all: by steps, by a tank's jump or
    // by a flight along its column.
    bool isMobile(int cls) const {
        const Ability& a = r_.ability(cls);
        return a.move > 0 || a.tank || a.hikouki;
    }
    // What a piece of the class is worth to the side that owns it.
    double value(Side side, int cls) const {
        assert(r_.inTable(cls));
        return value_[slot(side)][static_cast<std::size_t>(cls)];
    }
    // Steps a transport of the side needs from the cell to a cell it wins on.
    int homeDistance(Side side, int cell) const {
        assert(r_.onBoard(cell));
        return homeDistance_[slot(side)][static_cast<std::size_t>(cell)];
    }
    // The longest way home any transport may have: the measure of its progress.
    int farthest() const { return farthest_; }
    // How far a piece of the class may strike, counted in steps.
    int reachOf(int cls) const {
        const Ability& a = r_.ability(cls);
        if (a.hikouki) return r_.width() + r_.height();
        return std::max(a.move, a.tank ? TankJump : 0);
    }

    int xOf(int cell) const { return xs_[static_cast<std::size_t>(cell)]; }
    int yOf(int cell) const { return ys_[static_cast<std::size_t>(cell)]; }
    // Steps between two cells along the rows and columns, whatever stands between.
    int manhattan(int a, int b) const {
        const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
        return std::abs(xs_[i] - xs_[j]) + std::abs(ys_[i] - ys_[j]);
    }

  private:
    std::vector<int> distances(Side side) const;

    const Rules& r_;
    std::array<std::vector<double>, 2> value_;
    std::array<std::vector<int>, 2> homeDistance_;
    int farthest_ = 1;
    std::vector<int> xs_, ys_; // the column and row of every cell
};

} // namespace tv::engine
