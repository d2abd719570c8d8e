// SPDX-License-Identifier: GPL-3.0-or-later
// The search: flat Monte Carlo over sampled worlds with a bandit at the root.
//
// It owns the root of the search and nothing below it. From the side's view it builds the
// position with every hidden piece as a wall (the moves found there are legal whatever
// the hidden pieces are), plays a transport that can land unopposed at once, and
// otherwise keeps as candidates only the root moves the playout policy ranks best over a
// few sampled worlds, and beside them every attack on a hidden piece that may be a
// transport close to landing. Every playout then deals the hidden pieces classes
// consistent with what the side has seen (inference.h), picks a candidate by UCB1 over
// all playouts so far and plays the game on from there (playout.h). The move played is
// the candidate tried most often.
#include "engine/engine.h"
#include "engine/evaluation.h"
#include "engine/inference.h"
#include "engine/measures.h"
#include "engine/playout.h"
#include "engine/policy.h"
#include "engine/rules.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace tv::engine {

namespace {

// UCB1's weight of the less tried candidates against the best mean: below the textbook
// sqrt(2), since the playouts' scores are noisy and the candidates already the policy's best.
constexpr double Exploration = 0.6;
// Steps from landing within which every attack on a possible transport is searched: near
// enough that it could land before long, few enough that such attacks do not crowd out
// the policy's choices.
constexpr int NearLanding = 4;
// Worlds the policy scores the root moves in before they are ranked: enough that one
// unlucky deal does not hide a good move, few beside the playouts.
constexpr int PriorWorlds = 12;
// The noise added to the policy's ranking of the root moves, so that moves of the same
// score are ranked in random order: far below any real difference of the score.
constexpr double TieNoise = 0.01;
// The candidates kept: one for every this many playouts of the budget, so that each gets
// enough playouts for its mean to mean something, but never fewer than MinCandidates
// (small budgets still look at several moves) nor more than MaxCandidates.
constexpr int PlayoutsPerCandidate = 60;
constexpr int MinCandidates = 8;
constexpr int MaxCandidates = 40;
// UCB1's value of a candidate not yet tried: above what any tried one can reach (a mean
// of at most 1 plus the exploration term), so that every candidate is tried once first.
constexpr double Untried = 10.0;
// The wall clock is read once every this many playouts: reading it costs more than it
// needs to, when a playout takes well under a millisecond.
constexpr int ClockEvery = 16;
// Mixed into the caller's seed, so that the search's numbers do not follow those of
// anything else seeded with the same number.
constexpr std::uint64_t SeedSalt = 0x5DEECE66Dull;

// The position the search starts from.
struct Root {
    Side side = Side::Player; // the side to move
    Cell hiddenFlag = 0;      // what a hidden piece's code adds to its class
    std::vector<Cell> board;  // the board with every hidden piece as a piece nobody can pass through
    std::vector<CellMove> moves;
};

Root rootOf(const View& view, const Rules& rules) {
    Root root;
    root.side = view.side;
    root.hiddenFlag = static_cast<Cell>(root.side == Side::Player ? EnemyFlag : 0);
    Cell solid = 1;
    for (int k = 1; k <= rules.classCount(); ++k)
        if (!rules.ability(k).undersea) {
            solid = static_cast<Cell>(k);
            break;
        }
    root.board.assign(view.board.size(), 0);
    for (std::size_t i = 0; i < root.board.size(); ++i)
        root.board[i] = static_cast<Cell>(isHidden(view.board[i]) ? root.hiddenFlag + solid : view.board[i]);
    rules.moves(root.board.data(), root.side, root.moves);
    return root;
}

// A root move that wins at once: a transport stepping ashore on the homeland unopposed.
// Null when there is none.
const CellMove* instantWin(const Root& root, const Rules& rules) {
    for (const CellMove& m : root.moves) {
        const Cell a = root.board[static_cast<std::size_t>(m[0])];
        if (root.board[static_cast<std::size_t>(m[1])] == 0 && rules.ability(classOf(a)).landing &&
            rules.onHomeland(root.side, m[1])) {
            const int o = rules.outcome(classOf(a), 0);
            if (o == Advance || o == AttackerWins) return &m;
        }
    }
    return nullptr;
}

// Deals the hidden pieces classes, one world after another, on the root's board.
class Worlds {
  public:
    Worlds(const Knowledge& knowledge, const Rules& rules, const Root& root, Rng& rng)
        : knowledge_(knowledge), rules_(rules), root_(root), rng_(rng), world_(root.board.size()) {}

    // A new world; valid until the next call.
    const std::vector<Cell>& deal() {
        sampleClasses(knowledge_, rules_, rng_, classes_);
        for (std::size_t i = 0; i < world_.size(); ++i) {
            const int id = knowledge_.idAt[i];
            if (id < 0) {
                world_[i] = root_.board[i];
                continue;
            }
            const int dealt = classes_[static_cast<std::size_t>(id)];
            assert(dealt >= 1 && rules_.inTable(dealt)); // a hidden piece is dealt a class of the table
            world_[i] = static_cast<Cell>(root_.hiddenFlag + dealt);
        }
        return world_;
    }

  private:
    const Knowledge& knowledge_;
    const Rules& rules_;
    const Root& root_;
    Rng& rng_;
    std::vector<int> classes_; // the class dealt to each identity
    std::vector<Cell> world_;
};

// Whether a hidden piece on the cell may be a transport a few steps from landing: an
// attack on it is searched whatever the policy thinks of it.
bool mayBeALanding(const Knowledge& knowledge, const Measures& measures, Side side, int cell) {
    const int id = knowledge.idAt[static_cast<std::size_t>(cell)];
    if (id < 0 || measures.homeDistance(other(side), cell) > NearLanding) return false;
    const Rules& rules = measures.rules();
    const ClassSet& possible = knowledge.ids[static_cast<std::size_t>(id)].possible;
    for (int k = 1; k <= rules.classCount(); ++k)
        if (possible.test(static_cast<std::size_t>(k)) && rules.ability(k).landing) return true;
    return false;
}

// The root moves the playouts go to: the policy's score averaged over a few worlds ranks
// them, and only the best few are searched, with every attack on a possible transport
// about to land. In the order of their rank.
std::vector<CellMove> candidates(const Root& root, const Knowledge& knowledge, const Measures& measures,
                                 const Policy& policy, Worlds& worlds, Rng& rng, int playouts) {
    assert(playouts > 0);
    assert(root.moves.size() >= 2); // with one move or none there is nothing to choose
    std::vector<double> prior(root.moves.size(), 0);
    Surroundings surroundings;
    for (int w = 0; w < PriorWorlds; ++w) {
        const std::vector<Cell>& world = worlds.deal();
        policy.lookAt(world.data(), root.side, surroundings);
        for (std::size_t m = 0; m < root.moves.size(); ++m)
            prior[m] += policy.moveScore(surroundings, world.data(), root.moves[m][0], root.moves[m][1]);
    }
    for (double& p : prior) p += TieNoise * rng.uniform();
    std::vector<std::size_t> order(root.moves.size());
    for (std::size_t m = 0; m < order.size(); ++m) order[m] = m;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return prior[a] > prior[b]; });
    const std::size_t keep =
        std::min(order.size(),
                 static_cast<std::size_t>(std::clamp(playouts / PlayoutsPerCandidate, MinCandidates, MaxCandidates)));
    std::vector<CellMove> kept;
    for (std::size_t m = 0; m < order.size(); ++m)
        if (m < keep || mayBeALanding(knowledge, measures, root.side, root.moves[order[m]][1]))
            kept.push_back(root.moves[order[m]]);
    assert(!kept.empty() && kept.size() <= root.moves.size());
    return kept;
}

// What the playouts of each candidate have scored so far.
struct Tally {
    explicit Tally(std::size_t moves) : total(moves, 0), visits(moves, 0) {}
    std::vector<double> total;
    std::vector<int> visits;
};

// The candidate the next playout tries, by UCB1 after `done` playouts; each is tried
// once first, in random order.
std::size_t ucbPick(const Tally& tally, int done, Rng& rng) {
    std::size_t pick = 0;
    double best = -1;
    const double logN = std::log(static_cast<double>(done) + 1.0);
    for (std::size_t m = 0; m < tally.visits.size(); ++m) {
        double u;
        if (tally.visits[m] == 0)
            u = Untried + rng.uniform();
        else
            u = tally.total[m] / tally.visits[m] + Exploration * std::sqrt(logN / tally.visits[m]);
        if (u > best) {
            best = u;
            pick = m;
        }
    }
    assert(pick < tally.visits.size());
    return pick;
}

// The candidate played: the one tried most often, of those the one that scored best on
// average, of those the first.
std::size_t finalChoice(const Tally& tally) {
    std::size_t chosen = 0;
    for (std::size_t m = 1; m < tally.visits.size(); ++m) {
        const double meanM = tally.visits[m] ? tally.total[m] / tally.visits[m] : 0,
                     meanC = tally.visits[chosen] ? tally.total[chosen] / tally.visits[chosen] : 0;
        if (tally.visits[m] > tally.visits[chosen] || (tally.visits[m] == tally.visits[chosen] && meanM > meanC))
            chosen = m;
    }
    return chosen;
}

// The time since the search began.
class Stopwatch {
  public:
    double micros() const { return std::chrono::duration<double, std::micro>(Clock::now() - started_).count(); }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point started_ = Clock::now();
};

// Calls one() once a playout until the budget's playouts are done, `stop` is set or the
// wall cap has passed; returns how many ran.
template <class OnePlayout>
int spend(const Budget& budget, const std::atomic<bool>* stop, const Stopwatch& watch, OnePlayout&& one) {
    const int playouts = budget.playouts > 0 ? budget.playouts : DefaultPlayouts;
    static_assert(DefaultPlayouts > 0);
    int done = 0;
    for (; done < playouts; ++done) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
        if (budget.wallMillis > 0 && done % ClockEvery == 0 && watch.micros() > budget.wallMillis * 1000.0) break;
        one(done);
    }
    return done;
}

// Everything a playout needs beside the view's rules, knowledge and root, made once a search.
struct Machinery {
    Machinery(const Rules& rules, const Knowledge& knowledge, const Root& root, std::uint64_t seed)
        : measures(rules), policy(measures), evaluation(measures), rng(seed ^ SeedSalt),
          worlds(knowledge, rules, root, rng), playout(rules, policy, evaluation, rng) {}

    const Measures measures;
    const Policy policy;
    Evaluation evaluation;
    Rng rng;
    Worlds worlds;
    Playout playout;
};

// What a search of the view starts from: the rules, what the side knows of the hidden
// pieces, the root. Nothing but the rules when the view does not fit them.
struct Start {
    explicit Start(const View& view)
        : rules(view), fits(view.board.size() == static_cast<std::size_t>(rules.cells()) && rules.cells() > 0),
          knowledge(fits ? infer(view, rules) : Knowledge{}), root(fits ? rootOf(view, rules) : Root{}) {}

    const Rules rules;
    const bool fits;
    const Knowledge knowledge;
    const Root root;
};

// The search for view.side. With valueForced a side with a single move spends the
// playouts on it too, so that its value is known; the move chosen is the same either way.
Decision search(const View& view, const Budget& budget, std::uint64_t seed, const std::atomic<bool>* stop,
                bool valueForced) {
    const Stopwatch watch;
    Decision decision;
    const Start start(view);
    if (!start.fits) return decision;
    const Rules& rules = start.rules;
    const Root& root = start.root;
    if (root.moves.empty()) {
        decision.value = 0; // a side that cannot move loses
        decision.micros = watch.micros();
        return decision;
    }
    auto toLegal = [&](const CellMove& m) {
        return LegalMove{rules.xOf(m[0]), rules.yOf(m[0]), rules.xOf(m[1]), rules.yOf(m[1])};
    };
    decision.found = true;
    decision.move = toLegal(root.moves.front());
    if (const CellMove* win = instantWin(root, rules)) {
        decision.move = toLegal(*win);
        decision.value = 1;
        decision.micros = watch.micros();
        return decision;
    }
    if (root.moves.size() == 1 && !valueForced) {
        decision.micros = watch.micros();
        return decision;
    }

    Machinery on(rules, start.knowledge, root, seed);
    const std::vector<CellMove> moves =
        root.moves.size() == 1 ? root.moves
                               : candidates(root, start.knowledge, on.measures, on.policy, on.worlds, on.rng,
                                            budget.playouts > 0 ? budget.playouts : DefaultPlayouts);

    Tally tally(moves.size());
    std::vector<Cell> board(root.board.size());
    const int done = spend(budget, stop, watch, [&](int done) {
        board = on.worlds.deal();
        const std::size_t pick = ucbPick(tally, done, on.rng);
        const Verdict v = rules.play(board.data(), moves[pick][0], moves[pick][1]);
        const double result =
            v != Verdict::None ? scoreOf(v, root.side) : on.playout.run(board, other(root.side), root.side);
        assert(result >= 0.0 && result <= 1.0); // a chance of winning
        tally.total[pick] += result;
        tally.visits[pick] += 1;
    });

    assert(std::accumulate(tally.visits.begin(), tally.visits.end(), 0) == done); // one visit a playout
    const std::size_t chosen = finalChoice(tally);
    // The move played is one of the side's legal moves.
    assert(std::find(root.moves.begin(), root.moves.end(), moves[chosen]) != root.moves.end());
    decision.move = toLegal(moves[chosen]);
    if (tally.visits[chosen] > 0) decision.value = tally.total[chosen] / tally.visits[chosen];
    decision.playouts = done;
    decision.micros = watch.micros();
    return decision;
}

} // namespace

Decision chooseMove(const View& view, const Budget& budget, std::uint64_t seed, const std::atomic<bool>* stop) {
    return search(view, budget, seed, stop, false);
}

Estimate estimate(const View& view, Side toMove, const Budget& budget, std::uint64_t seed,
                  const std::atomic<bool>* stop) {
    if (toMove == view.side) {
        const Decision d = search(view, budget, seed, stop, true);
        return {d.value, d.playouts, d.micros};
    }
    const Stopwatch watch;
    Estimate e;
    const Start start(view);
    if (!start.fits) return e;
    Machinery on(start.rules, start.knowledge, start.root, seed);
    std::vector<Cell> board(start.root.board.size());
    double total = 0;
    e.playouts = spend(budget, stop, watch, [&](int) {
        board = on.worlds.deal();
        total += on.playout.run(board, toMove, view.side);
    });
    if (e.playouts > 0) e.value = total / e.playouts;
    e.micros = watch.micros();
    return e;
}

} // namespace tv::engine
