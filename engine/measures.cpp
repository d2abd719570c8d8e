// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/measures.h"

#include <algorithm>
#include <limits>

namespace tv::engine {

namespace {

// What a trade of pieces is worth to the attacker, against 1 for a win: half, as each
// side loses one piece.
constexpr double TradeScore = 0.5;
// A class's value: this much for any piece (it blocks the way and must be taken),
// CombatWeight times its share of the other side's fleet that it beats or survives, this
// much more for a piece that moves, and TransportBonus more for a transport, which alone
// wins by landing and is worth shielding.
constexpr double BaseValue = 0.5;
constexpr double CombatWeight = 2.0;
constexpr double MobileBonus = 0.5;
constexpr double TransportBonus = 2.0;

// What one attack of a class on another is worth to the attacker.
double attackScore(int outcome) {
    switch (outcome) {
    case AttackerWins:
    case Advance: return 1.0;
    case BothLost: return TradeScore;
    default: return 0.0;
    }
}

} // namespace

Measures::Measures(const Rules& r) : r_(r) {
    const int classes = r.classCount();
    for (Side side : BothSides) {
        std::vector<double>& value = value_[slot(side)];
        value.assign(static_cast<std::size_t>(classes + 1), 0);
        double total = 0;
        for (int d = 1; d <= classes; ++d) total += std::max(0, r.count(other(side), d));
        for (int k = 1; k <= classes; ++k) {
            const bool mobile = isMobile(k);
            double combat = 0;
            for (int d = 1; d <= classes; ++d) {
                const double n = std::max(0, r.count(other(side), d));
                if (n == 0) continue;
                double score = 0;
                if (mobile) score += attackScore(r.outcome(k, d));
                if (isMobile(d)) score += 1.0 - attackScore(r.outcome(d, k));
                combat += n * score;
            }
            combat = total > 0 ? combat / (2 * total) : 0;
            double v = BaseValue + CombatWeight * combat + (mobile ? MobileBonus : 0.0);
            if (r.ability(k).landing) v += TransportBonus;
            value[static_cast<std::size_t>(k)] = v;
        }
        homeDistance_[slot(side)] = distances(side);
        for (int d : homeDistance_[slot(side)])
            if (d < r.width() * r.height()) farthest_ = std::max(farthest_, d);
    }
    for (int i = 0; i < r.cells(); ++i) {
        xs_.push_back(r.xOf(i));
        ys_.push_back(r.yOf(i));
    }
}

// Breadth-first from the cells a transport of the side wins on, through every cell a
// transport may enter, pieces ignored.
std::vector<int> Measures::distances(Side side) const {
    const int n = r_.cells();
    std::vector<int> dist(static_cast<std::size_t>(n), std::numeric_limits<int>::max() / 4);
    std::vector<int> queue;
    auto enterable = [&](int i) {
        const std::int32_t t = r_.terrain(i);
        return (t & Land) == 0 || (t & (EnemyHome | PlayerHome)) != 0;
    };
    for (int i = 0; i < n; ++i)
        if (r_.onHomeland(side, i) && enterable(i)) {
            dist[static_cast<std::size_t>(i)] = 0;
            queue.push_back(i);
        }
    for (std::size_t h = 0; h < queue.size(); ++h) {
        const int c = queue[h];
        const int x = r_.xOf(c), y = r_.yOf(c);
        const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 1 || ny[k] < 1 || nx[k] > r_.width() || ny[k] > r_.height()) continue;
            const int m = r_.cellOf(nx[k], ny[k]);
            if (!enterable(m) || dist[static_cast<std::size_t>(m)] <= dist[static_cast<std::size_t>(c)] + 1) continue;
            dist[static_cast<std::size_t>(m)] = dist[static_cast<std::size_t>(c)] + 1;
            queue.push_back(m);
        }
    }
    return dist;
}

} // namespace tv::engine
