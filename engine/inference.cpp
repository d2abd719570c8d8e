// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/inference.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tv::engine {

namespace {

// A side moves with purpose: of its moves, one in this many stands for a move at random
// when it comes to guessing which of its pieces can move.
constexpr double MovesPerRandomMove = 2.0;
// A piece that has never moved stays this likely at least to be of a class that can: a
// patient side holds back mobile pieces too.
constexpr double StillWeightFloor = 0.1;

} // namespace

ClassSet classesLike(const Rules& rules, Side side, bool flying) {
    ClassSet s;
    for (int k = 1; k <= rules.classCount(); ++k)
        if (rules.count(side, k) > 0 && rules.ability(k).flying == flying) s.set(static_cast<std::size_t>(k));
    return s;
}

namespace {

// Follows the record from the starting board, narrowing the identities' sets as it goes.
class Replay {
  public:
    Replay(const View& view, const Rules& rules, Knowledge& k) : view_(view), rules_(rules), k_(k) {
        const Side hidden = k.hiddenSide;
        flag_ = static_cast<Cell>(hidden == Side::Computer ? EnemyFlag : 0);
        for (int c = 1; c <= rules.classCount(); ++c) {
            if (rules.count(hidden, c) <= 0 && rules.count(other(hidden), c) <= 0) continue;
            if (rules.ability(c).undersea && undersea_ == 0) undersea_ = static_cast<Cell>(c);
            if (!rules.ability(c).undersea && solid_ == 0) solid_ = static_cast<Cell>(c);
        }
        if (solid_ == 0) solid_ = undersea_ != 0 ? undersea_ : 1;
        if (undersea_ == 0) undersea_ = solid_;
    }

    bool run() {
        const auto n = static_cast<std::size_t>(rules_.cells());
        if (view_.start.size() != n || view_.board.size() != n) return false;
        board_.assign(n, 0);
        k_.idAt.assign(n, -1);
        for (std::size_t i = 0; i < n; ++i) {
            const KomaCode c = view_.start[i];
            if (isHidden(c)) {
                k_.idAt[i] = newIdentity(static_cast<int>(i), c == HiddenAircraft);
            } else if (c != 0) {
                board_[i] = static_cast<Cell>(c);
            }
        }
        for (const MoveRecord& m : view_.history)
            if (!step(m)) return false;
        // The record must lead to the board as it is now.
        for (std::size_t i = 0; i < n; ++i) {
            const KomaCode now = view_.board[i];
            const int id = k_.idAt[i];
            if (isHidden(now)) {
                if (id < 0 || k_.ids[static_cast<std::size_t>(id)].flying != (now == HiddenAircraft)) return false;
            } else if (id >= 0 || board_[i] != now) {
                return false;
            }
        }
        return true;
    }

  private:
    int newIdentity(int cell, bool flying) {
        Identity id;
        id.flying = flying;
        id.cell = cell;
        id.possible = classesLike(rules_, k_.hiddenSide, flying);
        k_.ids.push_back(id);
        return static_cast<int>(k_.ids.size()) - 1;
    }

    Identity& identity(int id) { return k_.ids[static_cast<std::size_t>(id)]; }

    // Keeps only the classes for which keep(class) holds.
    template <typename Keep> void narrow(int id, Keep keep) {
        ClassSet& s = identity(id).possible;
        for (int c = 1; c <= rules_.classCount(); ++c)
            if (s.test(static_cast<std::size_t>(c)) && !keep(c)) s.reset(static_cast<std::size_t>(c));
    }

    // The board of the moment for a move of the hidden side: the hidden pieces stand in
    // as submerged pieces whenever they might be one, so that a path through them is
    // never ruled out.
    std::vector<Cell> boardForShape() const {
        std::vector<Cell> b = board_;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const int id = k_.idAt[i];
            if (id < 0) continue;
            bool maybeUndersea = false;
            const ClassSet& s = k_.ids[static_cast<std::size_t>(id)].possible;
            for (int c = 1; c <= rules_.classCount(); ++c)
                if (s.test(static_cast<std::size_t>(c)) && rules_.ability(c).undersea) maybeUndersea = true;
            b[i] = static_cast<Cell>(flag_ + (maybeUndersea ? undersea_ : solid_));
        }
        return b;
    }

    bool step(const MoveRecord& m) {
        if (!inside(m.fromX, m.fromY) || !inside(m.toX, m.toY)) return false;
        const int from = rules_.cellOf(m.fromX, m.fromY), to = rules_.cellOf(m.toX, m.toY);
        const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
        const bool hiddenMoves = madeBy(m, k_.hiddenSide);
        const int moverId = k_.idAt[f], defenderId = k_.idAt[t];
        const int outcome = m.outcome;

        if (hiddenMoves) {
            if (moverId < 0 || defenderId >= 0) return false;
            const Cell defender = board_[t];
            if (defender != m.defender) return false;
            const int d = classOf(defender);
            // The move's shape: a piece of the class could have gone there.
            const std::vector<Cell> shapeBoard = boardForShape();
            std::vector<int> out(static_cast<std::size_t>(rules_.cells()));
            narrow(moverId, [&](int c) {
                std::vector<Cell> b = shapeBoard;
                const Cell code = static_cast<Cell>(flag_ + c);
                b[f] = code;
                const int count = rules_.targets(b.data(), from, code, out.data());
                return std::find(out.begin(), out.begin() + count, to) != out.begin() + count;
            });
            narrow(moverId, [&](int c) { return rules_.outcome(c, d) == outcome; });
            identity(moverId).moves++;
            settle(outcome, from, to, moverId, -1);
        } else {
            if (moverId >= 0 || board_[f] == 0 || board_[f] != m.mover) return false;
            const int a = classOf(board_[f]);
            if (defenderId >= 0) {
                narrow(defenderId, [&](int c) { return rules_.outcome(a, c) == outcome; });
            } else if (board_[t] != m.defender) {
                return false;
            }
            settle(outcome, from, to, -1, defenderId);
        }
        return true;
    }

    // Carries out the move on the replay board by its recorded outcome.
    void settle(int outcome, int from, int to, int moverId, int defenderId) {
        const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
        const Cell mover = board_[f];
        auto kill = [&](int id) {
            if (id < 0) return;
            identity(id).alive = false;
            identity(id).cell = -1;
        };
        board_[f] = 0;
        k_.idAt[f] = -1;
        switch (outcome) {
        case DefenderWins: kill(moverId); break;
        case AttackerWins:
        case Advance:
            kill(defenderId);
            board_[t] = mover;
            k_.idAt[t] = moverId;
            if (moverId >= 0) identity(moverId).cell = to;
            break;
        default: // both lost
            kill(moverId);
            kill(defenderId);
            board_[t] = 0;
            k_.idAt[t] = -1;
            break;
        }
    }

    bool inside(int x, int y) const { return x >= 1 && y >= 1 && x <= rules_.width() && y <= rules_.height(); }

    const View& view_;
    const Rules& rules_;
    Knowledge& k_;
    std::vector<Cell> board_; // the seeing side's own pieces; hidden cells are in idAt
    Cell flag_ = 0, undersea_ = 0, solid_ = 0;
};

} // namespace

Knowledge infer(const View& view, const Rules& rules) {
    Knowledge k;
    k.hiddenSide = other(view.side);
    Replay replay(view, rules, k);
    if (!replay.run()) {
        // The record does not fit the board (it should): keep only what the board shows.
        k.replayed = false;
        k.ids.clear();
        k.idAt.assign(static_cast<std::size_t>(rules.cells()), -1);
        for (std::size_t i = 0; i < view.board.size() && i < k.idAt.size(); ++i) {
            if (!isHidden(view.board[i])) continue;
            Identity id;
            id.flying = view.board[i] == HiddenAircraft;
            id.cell = static_cast<int>(i);
            id.possible = classesLike(rules, k.hiddenSide, id.flying);
            k.idAt[i] = static_cast<int>(k.ids.size());
            k.ids.push_back(id);
        }
    }
    int total = 0;
    for (int c = 1; c <= rules.classCount(); ++c) total += std::max(0, rules.count(k.hiddenSide, c));
    k.unseen = total - static_cast<int>(k.ids.size());

    // Were a side to move its mobile pieces at random, one of n would stay put through h
    // of its moves with chance (1 - 1/n)^h; sides choose with purpose, so only one move in
    // MovesPerRandomMove counts, and the weight never falls below StillWeightFloor.
    int theirMoves = 0, alive = 0;
    for (const MoveRecord& m : view.history)
        if (madeBy(m, k.hiddenSide)) ++theirMoves;
    for (const Identity& id : k.ids) alive += id.alive ? 1 : 0;
    if (k.replayed && alive > 0)
        k.stillWeight =
            std::max(StillWeightFloor, std::pow(1.0 - 1.0 / std::max(2, alive), theirMoves / MovesPerRandomMove));
    return k;
}

namespace {

// A class from the set, each with the weight of its remaining count (1 without counts),
// lowered by stillWeight for mobile classes when the piece has never moved; 0 when no
// class of the set has any weight.
int pickWeighted(const Identity& id, const ClassSet& s, const std::vector<int>* remaining, const Rules& rules,
                 double stillWeight, Rng& rng) {
    auto weight = [&](int c) {
        if (!s.test(static_cast<std::size_t>(c))) return 0.0;
        double w = remaining ? (*remaining)[static_cast<std::size_t>(c)] : 1.0;
        const Ability& a = rules.ability(c);
        if (id.moves == 0 && (a.move > 0 || a.tank || a.hikouki)) w *= stillWeight;
        return w;
    };
    double total = 0;
    for (int c = 1; c <= rules.classCount(); ++c) total += weight(c);
    if (total <= 0) return 0;
    double r = rng.uniform() * total;
    int last = 0;
    for (int c = 1; c <= rules.classCount(); ++c) {
        const double w = weight(c);
        if (w <= 0) continue;
        last = c;
        r -= w;
        if (r < 0) return c;
    }
    return last;
}

} // namespace

int sampleClasses(const Knowledge& k, const Rules& rules, Rng& rng, std::vector<int>& classes) {
    const std::size_t n = k.ids.size();
    classes.assign(n, 0);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The most constrained first, ties in random order.
    std::vector<std::uint64_t> key(n);
    for (std::size_t i = 0; i < n; ++i)
        key[i] = (static_cast<std::uint64_t>(k.ids[i].possible.count()) << 32) | (rng.next() & 0xFFFFFFFFu);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });

    if (k.unseen >= 0) {
        std::vector<int> remaining(static_cast<std::size_t>(rules.classCount() + 1), 0);
        for (int c = 1; c <= rules.classCount(); ++c)
            remaining[static_cast<std::size_t>(c)] = std::max(0, rules.count(k.hiddenSide, c));
        // Drawn one by one; when a piece finds every class of its set used up, another
        // piece gives up its class for one still free (an augmenting path, as in
        // bipartite matching), so a dealing that keeps to the counts is found whenever
        // one exists.
        std::vector<char> visited(static_cast<std::size_t>(rules.classCount() + 1));
        auto reassign = [&](auto&& self, std::size_t i) -> bool {
            for (int c = 1; c <= rules.classCount(); ++c) {
                const auto cu = static_cast<std::size_t>(c);
                if (!k.ids[i].possible.test(cu) || visited[cu]) continue;
                visited[cu] = 1;
                if (remaining[cu] > 0) {
                    --remaining[cu];
                    classes[i] = c;
                    return true;
                }
                for (std::size_t j = 0; j < n; ++j) {
                    if (j == i || classes[j] != c) continue;
                    classes[j] = 0;
                    if (self(self, j)) {
                        classes[i] = c;
                        return true;
                    }
                    classes[j] = c;
                }
            }
            return false;
        };
        bool ok = true;
        for (std::size_t i : order) {
            const int c = pickWeighted(k.ids[i], k.ids[i].possible, &remaining, rules, k.stillWeight, rng);
            if (c != 0) {
                classes[i] = c;
                --remaining[static_cast<std::size_t>(c)];
                continue;
            }
            std::fill(visited.begin(), visited.end(), 0);
            if (!reassign(reassign, i)) {
                ok = false;
                break;
            }
        }
        if (ok) return 2;
    }
    int strictness = 1;
    for (std::size_t i : order) {
        const Identity& id = k.ids[i];
        int c = pickWeighted(id, id.possible, nullptr, rules, k.stillWeight, rng);
        if (c == 0) {
            strictness = 0;
            c = pickWeighted(id, classesLike(rules, k.hiddenSide, id.flying), nullptr, rules, 1.0, rng);
        }
        if (c == 0) c = pickWeighted(id, classesLike(rules, k.hiddenSide, !id.flying), nullptr, rules, 1.0, rng);
        classes[i] = c == 0 ? 1 : c;
    }
    return strictness;
}

} // namespace tv::engine
