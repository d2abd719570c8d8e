// SPDX-License-Identifier: GPL-3.0-or-later
// The search: flat Monte Carlo over sampled worlds with a bandit at the root.
//
// Every playout deals the hidden pieces classes consistent with what the side has seen
// (inference.h), picks a root move by UCB1 over all playouts so far, then plays the game
// on from there with a greedy, noisy policy that knows the table (take what wins, avoid
// what loses, push transports towards the homeland they can land on, stop the other
// side's, hunt the last mobile pieces, keep one at home against the draw) for a bounded
// number of moves. A finished game scores 1, 0 or the draw's value; an unfinished one is
// scored by material, the transports' progress, how near the hunters stand and how few
// mobile pieces each side has left.
//
// The root searches only the policy's best moves, and beside them every attack on a
// hidden piece that may be a transport close to landing.
#include "engine/engine.h"
#include "engine/inference.h"
#include "engine/rules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace tv::engine {

namespace {

constexpr double DrawValue = 0.1; // a draw is worth much less than an even game: we play to win
constexpr int PlayoutPlies = 50;
constexpr double Exploration = 0.6;
// How much a transport's way home counts: in the evaluation, the whole way against the
// material; in the playouts, one step against the value of a capture.
constexpr double ProgressWeight = 2.0;
constexpr double TransportStep = 0.6;
constexpr double StopLanding = 6.0; // taking a transport next to the homeland it would land on
constexpr int NearLanding = 4;      // steps from landing at which every attack on a possible transport is searched
constexpr double Forwards = 0.1;    // a row gained towards the other side, in the playouts
constexpr double LastPieces = 2.0;  // how near a side with few mobile pieces left is to losing them all
constexpr double Hunt = 0.1;        // a step closer to the nearest piece it beats, in the playouts
constexpr double Danger = 0.2;      // the share of its value a piece risks where a stronger one can strike
// A side whose mobile pieces have all left its own half can be held to a draw: the other
// side need only bring its own over the middle. In the evaluation such a position leans
// this far towards the draw; in the playouts, the move that empties the half costs this.
constexpr double DrawLean = 0.5;
constexpr double LeaveHome = 1.0;

int winnerOf(Verdict v) {
    switch (v) {
    case Verdict::PlayerImmobile:
    case Verdict::ComputerLanded: return 1;
    case Verdict::ComputerImmobile:
    case Verdict::PlayerLanded: return 0;
    default: return -1;
    }
}

// Static knowledge the playouts and the evaluation share.
class Evaluator {
  public:
    explicit Evaluator(const Rules& r) : r_(r) {
        const int classes = r.classCount();
        for (int side = 0; side < 2; ++side) {
            const int other = 1 - side;
            value_[side].assign(static_cast<std::size_t>(classes + 1), 0);
            double total = 0;
            for (int d = 1; d <= classes; ++d) total += std::max(0, r.count(other, d));
            for (int k = 1; k <= classes; ++k) {
                const bool mobile = isMobile(k);
                double combat = 0;
                for (int d = 1; d <= classes; ++d) {
                    const double n = std::max(0, r.count(other, d));
                    if (n == 0) continue;
                    double score = 0;
                    if (mobile) score += attackScore(r.outcome(k, d));
                    if (isMobile(d)) score += 1.0 - attackScore(r.outcome(d, k));
                    combat += n * score;
                }
                combat = total > 0 ? combat / (2 * total) : 0;
                double v = 0.5 + 2.0 * combat + (mobile ? 0.5 : 0.0);
                if (r.ability(k).landing) v += 2.0;
                value_[side][static_cast<std::size_t>(k)] = v;
            }
            homeDistance_[side] = distances(side);
            for (int d : homeDistance_[side])
                if (d < r.width() * r.height()) farthest_ = std::max(farthest_, d);
        }
        for (int i = 0; i < r.cells(); ++i) {
            xs_.push_back(r.xOf(i));
            ys_.push_back(r.yOf(i));
        }
        prey_.resize(static_cast<std::size_t>(r.cells()));
        hunters_.resize(static_cast<std::size_t>(r.cells()));
    }

    bool isMobile(int k) const {
        const Ability& a = r_.ability(k);
        return a.move > 0 || a.tank || a.hikouki;
    }
    double value(int side, int cls) const { return value_[side][static_cast<std::size_t>(cls)]; }
    // Steps a transport of the side needs from the cell to a cell it wins on.
    int homeDistance(int side, int cell) const { return homeDistance_[side][static_cast<std::size_t>(cell)]; }
    // The longest way home any transport may have: the measure of its progress.
    int farthest() const { return farthest_; }

    // The side's winning chance, seen from `side`, in a position where nobody has won.
    double evaluate(const Cell* board, int side) const {
        double material[2] = {0, 0}, progress[2] = {0, 0}, threat[2] = {0, 0};
        bool home[2] = {false, false}; // a mobile piece still stands in the side's own half
        int mobile[2] = {0, 0};
        std::array<std::vector<PieceAt>, 2>& pieces = pieces_;
        pieces[0].clear();
        pieces[1].clear();
        for (int i = 0; i < r_.cells(); ++i) {
            const Cell c = board[i];
            if (c == 0 || !r_.validClass(c)) continue;
            const int s = sideOfCell(c), k = classOf(c);
            if (r_.ability(k).move != 0) {
                ++mobile[s];
                if (r_.inOwnHalf(s, i)) home[s] = true;
            }
            material[s] += value(s, k);
            pieces[static_cast<std::size_t>(s)].push_back({i, k});
            if (r_.ability(k).landing) {
                const int d = std::min(homeDistance(s, i), farthest());
                progress[s] = std::max(progress[s], 1.0 - static_cast<double>(d) / farthest());
            }
        }
        // Pressure: every piece is worth a little more to the side whose nearest piece
        // that beats it stands close.
        for (int s = 0; s < 2; ++s) {
            for (const auto& target : pieces[static_cast<std::size_t>(1 - s)]) {
                double best = 0;
                for (const auto& hunter : pieces[static_cast<std::size_t>(s)]) {
                    const int o = r_.outcome(hunter.cls, target.cls);
                    if ((o != AttackerWins && o != Advance) || !isMobile(hunter.cls)) continue;
                    const int dist = manhattan(hunter.cell, target.cell);
                    best = std::max(best, 1.0 - static_cast<double>(dist) / (r_.width() + r_.height()));
                }
                threat[s] += best * value(1 - s, target.cls);
            }
        }
        const double sum = material[0] + material[1] + 1e-9;
        const double e = (material[side] - material[1 - side]) / sum * 3.0 +
                         (threat[side] - threat[1 - side]) / sum * 1.0 +
                         (progress[side] - progress[1 - side]) * ProgressWeight +
                         (1.0 / (1 + mobile[1 - side]) - 1.0 / (1 + mobile[side])) * LastPieces;
        const double chance = 1.0 / (1.0 + std::exp(-2.0 * e));
        // Only the side with no mobile piece left in its own half can be held to a draw:
        // the other keeps one there and chooses for itself.
        return home[side] ? chance : (1.0 - DrawLean) * chance + DrawLean * DrawValue;
    }

    // Notes where the other side's pieces stand, for the move scores that follow.
    void lookAt(const Cell* board, int side) const {
        others_.clear();
        cachedFrom_ = -1;
        homeGuards_ = 0;
        othersMobile_ = 0;
        othersHome_ = 0;
        transport_ = false;
        for (int i = 0; i < r_.cells(); ++i) {
            if (board[i] == 0 || !r_.validClass(board[i])) continue;
            const int k = classOf(board[i]);
            if (sideOfCell(board[i]) != side) {
                others_.push_back({i, k});
                if (r_.ability(k).move != 0) {
                    ++othersMobile_;
                    if (r_.inOwnHalf(1 - side, i)) ++othersHome_;
                }
            } else {
                if (r_.inOwnHalf(side, i) && r_.ability(k).move != 0) ++homeGuards_;
                if (r_.ability(k).landing) transport_ = true;
            }
        }
    }

    // What moveScore gives a move that wins the game by landing; every other move scores
    // far less.
    static constexpr double Landed = 1000.0;
    // Whether the move lands a transport on the homeland it wins on: moveScore's Landed,
    // without the rest of the score.
    bool lands(const Cell* board, int side, int from, int to) const {
        const int ka = classOf(board[from]);
        if (!r_.ability(ka).landing || !r_.onHomeland(side, to)) return false;
        const int o = r_.outcome(ka, board[to] == 0 ? 0 : classOf(board[to]));
        return o == AttackerWins || o == Advance;
    }

    // A greedy score of one move for the side to move (after lookAt for that side): take
    // what the table says wins, shun what loses, close in on pieces it beats, keep away
    // from pieces that beat it, and bring transports home.
    double moveScore(const Cell* board, int side, int from, int to) const {
        const Cell a = board[from], d = board[to];
        const int ka = classOf(a);
        double s = 0;
        const int o = r_.outcome(ka, d == 0 ? 0 : classOf(d));
        const double own = value(side, ka);
        if (d != 0) {
            const double theirs = value(1 - side, classOf(d));
            switch (o) {
            case AttackerWins:
            case Advance: s = theirs; break;
            case BothLost: s = theirs - own; break;
            default: s = -own; break;
            }
        } else if (o == DefenderWins || o == BothLost) {
            s = -own;
        }
        // A transport of the other side about to land must be stopped at almost any cost.
        if (d != 0 && r_.ability(classOf(d)).landing && (o == AttackerWins || o == Advance || o == BothLost))
            s += StopLanding / (1.0 + homeDistance(1 - side, to));
        const bool arrives = o == AttackerWins || o == Advance;
        if (!arrives) return s;
        if (r_.ability(ka).landing) {
            if (r_.onHomeland(side, to)) return Landed;
            s += TransportStep * (homeDistance(side, from) - homeDistance(side, to));
        }
        if (from != cachedFrom_) {
            // What matters about the other side for this piece, worked out once for all of
            // its moves: where the pieces it beats stand, and the pieces that beat it with
            // their reach.
            cachedFrom_ = from;
            preyCount_ = 0;
            hunterCount_ = 0;
            huntFrom_ = 1 << 20;
            dangerFrom_ = 0;
            for (const PieceAt& e : others_) {
                const int beats = r_.outcome(ka, e.cls), threat = r_.outcome(e.cls, ka);
                if (beats == AttackerWins || beats == Advance) {
                    prey_[preyCount_++] = {xOf(e.cell), yOf(e.cell), 0};
                    huntFrom_ = std::min(huntFrom_, manhattan(from, e.cell));
                }
                if (threat == AttackerWins || threat == Advance) {
                    const int reach = reachOf(e.cls);
                    hunters_[hunterCount_++] = {xOf(e.cell), yOf(e.cell), reach};
                    if (manhattan(from, e.cell) <= reach) dangerFrom_ = 1;
                }
            }
        }
        // A distance of 0 is the destination itself: the piece taken there no longer counts.
        const int tx = xOf(to), ty = yOf(to);
        int huntFrom = huntFrom_, huntTo = 1 << 20;
        for (std::size_t p = 0; p < preyCount_; ++p)
            if (const int dist = std::abs(prey_[p].x - tx) + std::abs(prey_[p].y - ty); dist != 0)
                huntTo = std::min(huntTo, dist);
        if (huntTo == (1 << 20)) huntFrom = huntTo;
        double dangerFrom = dangerFrom_, dangerTo = 0;
        for (std::size_t h = 0; h < hunterCount_; ++h)
            if (const int dist = std::abs(hunters_[h].x - tx) + std::abs(hunters_[h].y - ty);
                dist != 0 && dist <= hunters_[h].reach) {
                dangerTo = 1;
                break;
            }
        // The last few mobile pieces of the other side are the game: hunt them harder.
        if (huntTo < (1 << 20)) s += (othersMobile_ <= 3 ? 2 * Hunt : Hunt) * (huntFrom - huntTo);
        // While it has a transport to make way for, the fleet presses forwards, but not
        // the last mobile piece out of its own half.
        if (homeGuards_ == 1 && r_.inOwnHalf(side, from) && !r_.inOwnHalf(side, to) && r_.ability(ka).move != 0)
            s -= LeaveHome;
        const int rows = ys_[static_cast<std::size_t>(from)] - ys_[static_cast<std::size_t>(to)];
        const int forwards = side == 0 ? rows : -rows;
        if (transport_)
            s += Forwards * forwards;
        else if (othersHome_ == 0 && !r_.inOwnHalf(side, from))
            // The other side's mobile pieces have all come over: taking the last of them
            // wins only if a mobile piece of ours is then at home, or else it is a draw.
            s -= Forwards * forwards;
        s -= Danger * own * (dangerTo - dangerFrom);
        return s;
    }

  private:
    static double attackScore(int outcome) {
        switch (outcome) {
        case AttackerWins:
        case Advance: return 1.0;
        case BothLost: return 0.5;
        default: return 0.0;
        }
    }

    // Breadth-first from the cells a transport of the side wins on, through every cell a
    // transport may enter, pieces ignored.
    std::vector<int> distances(int side) const {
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
                if (!enterable(m) || dist[static_cast<std::size_t>(m)] <= dist[static_cast<std::size_t>(c)] + 1)
                    continue;
                dist[static_cast<std::size_t>(m)] = dist[static_cast<std::size_t>(c)] + 1;
                queue.push_back(m);
            }
        }
        return dist;
    }

    const Rules& r_;
    std::array<std::vector<double>, 2> value_;
    std::array<std::vector<int>, 2> homeDistance_;
    struct PieceAt {
        int cell, cls;
    };
    mutable std::array<std::vector<PieceAt>, 2> pieces_; // scratch of evaluate
    mutable std::vector<PieceAt> others_;                // the other side's pieces, for moveScore
    mutable int homeGuards_ = 0;                         // the mobile pieces of the side to move in its own half
    mutable int othersMobile_ = 0;                       // the other side's mobile pieces
    mutable int othersHome_ = 0;                         // those of them in their own half
    mutable bool transport_ = false;                     // the side to move still has a transport
    // moveScore's notes on the piece it last scored: the cells of the pieces it beats,
    // the pieces that beat it (with their reach in place of the class), how near the
    // nearest prey is and whether it stands in danger now
    struct Spot {
        int x, y, reach;
    };
    mutable int cachedFrom_ = -1, huntFrom_ = 0;
    mutable double dangerFrom_ = 0;
    mutable std::vector<Spot> prey_, hunters_; // room for a piece on every cell
    mutable std::size_t preyCount_ = 0, hunterCount_ = 0;

    int xOf(int cell) const { return xs_[static_cast<std::size_t>(cell)]; }
    int yOf(int cell) const { return ys_[static_cast<std::size_t>(cell)]; }
    int manhattan(int a, int b) const {
        const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
        return std::abs(xs_[i] - xs_[j]) + std::abs(ys_[i] - ys_[j]);
    }
    std::vector<int> xs_, ys_; // the column and row of every cell
    int farthest_ = 1;
    // How far a piece of the class may strike, counted in steps.
    int reachOf(int cls) const {
        const Ability& a = r_.ability(cls);
        if (a.hikouki) return r_.width() + r_.height();
        return std::max(a.move, a.tank ? 2 : 0);
    }
};

// Applies a move to the board and tells the verdict.
Verdict play(const Rules& r, Cell* board, int from, int to) {
    board[to] = r.survivor(board[to], board[from]);
    board[from] = 0;
    return r.verdictAfter(board, to);
}

double scoreOf(Verdict v, int rootSide) {
    if (v == Verdict::Draw) return DrawValue;
    return winnerOf(v) == rootSide ? 1.0 : 0.0;
}

struct Playout {
    const Rules& r;
    const Evaluator& eval;
    Rng& rng;
    std::vector<std::array<int, 2>> moves;
    std::vector<double> scores;

    // Plays on from a board where `turn` is to move; the result is seen from rootSide.
    double run(std::vector<Cell>& board, int turn, int rootSide) {
        for (int ply = 0; ply < PlayoutPlies; ++ply) {
            r.moves(board.data(), turn, moves);
            eval.lookAt(board.data(), turn);
            if (moves.empty()) return turn == rootSide ? 0.0 : 1.0; // stuck: that side loses
            std::size_t pick = 0;
            double best = -std::numeric_limits<double>::infinity();
            const bool wander = rng.uniform() < 0.1;
            // Every capture is weighed, quiet moves only a sample of them (transports always).
            const double quietShare = std::min(1.0, 12.0 / static_cast<double>(moves.size()));
            for (std::size_t m = 0; m < moves.size(); ++m) {
                const int from = moves[m][0], to = moves[m][1];
                if (board[static_cast<std::size_t>(to)] == 0 && quietShare < 1.0 &&
                    !r.ability(classOf(board[static_cast<std::size_t>(from)])).landing && rng.uniform() > quietShare)
                    continue;
                // A wandering move ignores the score, all but a landing that wins.
                double s = wander ? (eval.lands(board.data(), turn, from, to) ? Evaluator::Landed : 0.0)
                                  : eval.moveScore(board.data(), turn, from, to);
                if (s >= Evaluator::Landed) {
                    pick = m;
                    break;
                }
                s = wander ? rng.uniform() : s + 0.5 * rng.uniform();
                if (s > best) {
                    best = s;
                    pick = m;
                }
            }
            const Verdict v = play(r, board.data(), moves[pick][0], moves[pick][1]);
            if (v != Verdict::None) return scoreOf(v, rootSide);
            turn = 1 - turn;
        }
        return eval.evaluate(board.data(), rootSide);
    }
};

} // namespace

Decision chooseMove(const View& view, const Budget& budget, std::uint64_t seed, const std::atomic<bool>* stop) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    auto elapsedMicros = [&] { return std::chrono::duration<double, std::micro>(Clock::now() - started).count(); };

    Decision decision;
    const Rules rules(view);
    if (view.board.size() != static_cast<std::size_t>(rules.cells()) || rules.cells() == 0) return decision;
    const int side = view.side == Side::Player ? 0 : 1;
    const Knowledge knowledge = infer(view, rules);

    // The board with every hidden piece as a piece nobody can pass through: the moves
    // found on it are legal whatever the hidden pieces are.
    std::vector<Cell> root(view.board.size(), 0);
    const Cell hiddenFlag = static_cast<Cell>(side == 0 ? EnemyFlag : 0);
    Cell solid = 1;
    for (int k = 1; k <= rules.classCount(); ++k)
        if (!rules.ability(k).undersea) {
            solid = static_cast<Cell>(k);
            break;
        }
    for (std::size_t i = 0; i < root.size(); ++i)
        root[i] = static_cast<Cell>(isHidden(view.board[i]) ? hiddenFlag + solid : view.board[i]);
    std::vector<std::array<int, 2>> rootMoves;
    rules.moves(root.data(), side, rootMoves);
    if (rootMoves.empty()) {
        decision.micros = elapsedMicros();
        return decision;
    }
    auto toLegal = [&](const std::array<int, 2>& m) {
        return LegalMove{rules.xOf(m[0]), rules.yOf(m[0]), rules.xOf(m[1]), rules.yOf(m[1])};
    };
    decision.found = true;
    decision.move = toLegal(rootMoves.front());

    // A transport that can step ashore on the homeland unopposed wins at once.
    for (const auto& m : rootMoves) {
        const Cell a = root[static_cast<std::size_t>(m[0])];
        if (root[static_cast<std::size_t>(m[1])] == 0 && rules.ability(classOf(a)).landing &&
            rules.onHomeland(side, m[1])) {
            const int o = rules.outcome(classOf(a), 0);
            if (o == Advance || o == AttackerWins) {
                decision.move = toLegal(m);
                decision.micros = elapsedMicros();
                return decision;
            }
        }
    }
    if (rootMoves.size() == 1) {
        decision.micros = elapsedMicros();
        return decision;
    }

    const Evaluator eval(rules);
    Rng rng(seed ^ 0x5DEECE66Dull);
    const int playouts = budget.playouts > 0 ? budget.playouts : DefaultPlayouts;
    std::vector<double> total(rootMoves.size(), 0);
    std::vector<int> visits(rootMoves.size(), 0);
    std::vector<int> classes;
    std::vector<Cell> world(root.size()), board(root.size());
    Playout playout{rules, eval, rng, {}, {}};

    auto dealWorld = [&] {
        sampleClasses(knowledge, rules, rng, classes);
        for (std::size_t i = 0; i < world.size(); ++i) {
            const int id = knowledge.idAt[i];
            world[i] = id >= 0 ? static_cast<Cell>(hiddenFlag + classes[static_cast<std::size_t>(id)]) : root[i];
        }
    };

    // Whether a hidden piece on the cell may be a transport a few steps from landing: an
    // attack on it is searched whatever the policy thinks of it.
    auto attacksALanding = [&](int cell) {
        const int id = knowledge.idAt[static_cast<std::size_t>(cell)];
        if (id < 0 || eval.homeDistance(1 - side, cell) > NearLanding) return false;
        const ClassSet& possible = knowledge.ids[static_cast<std::size_t>(id)].possible;
        for (int k = 1; k <= rules.classCount(); ++k)
            if (possible.test(static_cast<std::size_t>(k)) && rules.ability(k).landing) return true;
        return false;
    };

    // The playouts go to the most promising moves: the policy's score averaged over a few
    // worlds ranks them, and only the best few are searched.
    {
        constexpr int PriorWorlds = 12;
        std::vector<double> prior(rootMoves.size(), 0);
        for (int w = 0; w < PriorWorlds; ++w) {
            dealWorld();
            eval.lookAt(world.data(), side);
            for (std::size_t m = 0; m < rootMoves.size(); ++m)
                prior[m] += eval.moveScore(world.data(), side, rootMoves[m][0], rootMoves[m][1]);
        }
        for (double& p : prior) p += 0.01 * rng.uniform(); // ties in random order
        std::vector<std::size_t> order(rootMoves.size());
        for (std::size_t m = 0; m < order.size(); ++m) order[m] = m;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return prior[a] > prior[b]; });
        const std::size_t keep = std::min(order.size(), static_cast<std::size_t>(std::clamp(playouts / 60, 8, 40)));
        std::vector<std::array<int, 2>> kept;
        for (std::size_t m = 0; m < order.size(); ++m)
            if (m < keep || attacksALanding(rootMoves[order[m]][1])) kept.push_back(rootMoves[order[m]]);
        rootMoves = std::move(kept);
        total.assign(rootMoves.size(), 0);
        visits.assign(rootMoves.size(), 0);
    }

    int done = 0;
    for (; done < playouts; ++done) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
        if (budget.wallMillis > 0 && (done & 15) == 0 && elapsedMicros() > budget.wallMillis * 1000.0) break;
        dealWorld();

        // UCB1 over the root moves; each is tried once first.
        std::size_t pick = 0;
        double best = -1;
        const double logN = std::log(static_cast<double>(done) + 1.0);
        for (std::size_t m = 0; m < rootMoves.size(); ++m) {
            double u;
            if (visits[m] == 0)
                u = 10.0 + rng.uniform();
            else
                u = total[m] / visits[m] + Exploration * std::sqrt(logN / visits[m]);
            if (u > best) {
                best = u;
                pick = m;
            }
        }
        board = world;
        const Verdict v = play(rules, board.data(), rootMoves[pick][0], rootMoves[pick][1]);
        const double result = v != Verdict::None ? scoreOf(v, side) : playout.run(board, 1 - side, side);
        total[pick] += result;
        visits[pick] += 1;
    }

    std::size_t chosen = 0;
    for (std::size_t m = 1; m < rootMoves.size(); ++m) {
        const double meanM = visits[m] ? total[m] / visits[m] : 0,
                     meanC = visits[chosen] ? total[chosen] / visits[chosen] : 0;
        if (visits[m] > visits[chosen] || (visits[m] == visits[chosen] && meanM > meanC)) chosen = m;
    }
    decision.move = toLegal(rootMoves[chosen]);
    decision.playouts = done;
    decision.micros = elapsedMicros();
    return decision;
}

} // namespace tv::engine
