// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/policy.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace tv::engine {

namespace {

// One step of a transport towards its homeland, against the value of a capture (a piece
// is worth 0.5 to 5): small, so that a capture on the way comes first.
constexpr double TransportStep = 0.6;
// Stopping a transport of the other side, divided by one more than its steps from
// landing: at the homeland's edge above any capture's value, as its landing would end the
// game.
constexpr double StopLanding = 6.0;
// A row gained towards the other side: a nudge that only breaks the ties of quiet moves.
constexpr double Forwards = 0.1;
// A step closer to the nearest piece it beats: a nudge like Forwards, as a hunt pays only
// when it ends in the capture.
constexpr double Hunt = 0.1;
// When the other side has this few mobile pieces left, taking them ends the game: the
// hunt counts HuntHarder times as much.
constexpr int FewMobile = 3;
constexpr double HuntHarder = 2.0;
// The share of its value a piece risks where a stronger one can strike: the other side
// may not see it, or may have better to do.
constexpr double Danger = 0.2;
// The move that takes the last mobile piece out of its own half, letting the other side
// draw: as much as a good capture, since a drawn game is worth little.
constexpr double LeaveHome = 1.0;
// Farther than any two cells of a board: the distance to prey when there is none.
constexpr int NoPrey = 1 << 20;

} // namespace

void Policy::lookAt(const Cell* board, Side side, Surroundings& out) const {
    const Rules& r = m_.rules();
    out.side = side;
    out.board = board;
    out.others.clear();
    out.notedFrom = -1;
    out.homeGuards = 0;
    out.othersMobile = 0;
    out.othersHome = 0;
    out.transport = false;
    // room for a piece on every cell
    out.prey.resize(static_cast<std::size_t>(r.cells()));
    out.hunters.resize(static_cast<std::size_t>(r.cells()));
    for (int i = 0; i < r.cells(); ++i) {
        if (board[i] == 0 || !r.validClass(board[i])) continue;
        const int k = classOf(board[i]);
        if (sideOfCell(board[i]) != side) {
            out.others.push_back({i, k});
            if (r.ability(k).move != 0) {
                ++out.othersMobile;
                if (r.inOwnHalf(other(side), i)) ++out.othersHome;
            }
        } else {
            if (r.inOwnHalf(side, i) && r.ability(k).move != 0) ++out.homeGuards;
            if (r.ability(k).landing) out.transport = true;
        }
    }
}

bool Policy::lands(const Cell* board, Side side, int from, int to) const {
    const Rules& r = m_.rules();
    const int ka = classOf(board[from]);
    if (!r.ability(ka).landing || !r.onHomeland(side, to)) return false;
    const int o = r.outcome(ka, board[to] == 0 ? 0 : classOf(board[to]));
    return o == AttackerWins || o == Advance;
}

void Policy::notePiece(Surroundings& s, int from, int ka) const {
    const Rules& r = m_.rules();
    s.notedFrom = from;
    s.preyCount = 0;
    s.hunterCount = 0;
    s.huntFrom = NoPrey;
    s.dangerFrom = 0;
    for (const PieceAt& e : s.others) {
        const int beats = r.outcome(ka, e.cls), threat = r.outcome(e.cls, ka);
        if (beats == AttackerWins || beats == Advance) {
            s.prey[s.preyCount++] = {m_.xOf(e.cell), m_.yOf(e.cell), 0};
            s.huntFrom = std::min(s.huntFrom, m_.manhattan(from, e.cell));
        }
        if (threat == AttackerWins || threat == Advance) {
            const int reach = m_.reachOf(e.cls);
            s.hunters[s.hunterCount++] = {m_.xOf(e.cell), m_.yOf(e.cell), reach};
            if (m_.manhattan(from, e.cell) <= reach) s.dangerFrom = 1;
        }
    }
}

double Policy::moveScore(Surroundings& su, const Cell* board, int from, int to) const {
    const Rules& r = m_.rules();
    assert(su.board == board); // lookAt has described this board
    assert(r.onBoard(from) && r.onBoard(to) && sideOfCell(board[from]) == su.side);
    const Side side = su.side;
    const Cell a = board[from], d = board[to];
    const int ka = classOf(a);
    double s = 0;
    const int o = r.outcome(ka, d == 0 ? 0 : classOf(d));
    const double own = m_.value(side, ka);
    if (d != 0) {
        const double theirs = m_.value(other(side), classOf(d));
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
    if (d != 0 && r.ability(classOf(d)).landing && (o == AttackerWins || o == Advance || o == BothLost))
        s += StopLanding / (1.0 + m_.homeDistance(other(side), to));
    const bool arrives = o == AttackerWins || o == Advance;
    if (!arrives) return s;
    if (r.ability(ka).landing) {
        if (r.onHomeland(side, to)) return Landed;
        s += TransportStep * (m_.homeDistance(side, from) - m_.homeDistance(side, to));
    }
    // What matters about the other side for this piece is worked out once for all of its
    // moves.
    if (from != su.notedFrom) notePiece(su, from, ka);
    // A distance of 0 is the destination itself: the piece taken there no longer counts.
    const int tx = m_.xOf(to), ty = m_.yOf(to);
    int huntFrom = su.huntFrom, huntTo = NoPrey;
    for (std::size_t p = 0; p < su.preyCount; ++p)
        if (const int dist = std::abs(su.prey[p].x - tx) + std::abs(su.prey[p].y - ty); dist != 0)
            huntTo = std::min(huntTo, dist);
    if (huntTo == NoPrey) huntFrom = huntTo;
    double dangerFrom = su.dangerFrom, dangerTo = 0;
    for (std::size_t h = 0; h < su.hunterCount; ++h)
        if (const int dist = std::abs(su.hunters[h].x - tx) + std::abs(su.hunters[h].y - ty);
            dist != 0 && dist <= su.hunters[h].reach) {
            dangerTo = 1;
            break;
        }
    // The last few mobile pieces of the other side are the game: hunt them harder.
    if (huntTo < NoPrey) s += (su.othersMobile <= FewMobile ? HuntHarder * Hunt : Hunt) * (huntFrom - huntTo);
    // While it has a transport to make way for, the fleet presses forwards, but not the
    // last mobile piece out of its own half.
    if (su.homeGuards == 1 && r.inOwnHalf(side, from) && !r.inOwnHalf(side, to) && r.ability(ka).move != 0)
        s -= LeaveHome;
    const int rows = m_.yOf(from) - m_.yOf(to);
    const int forwards = side == Side::Player ? rows : -rows;
    if (su.transport)
        s += Forwards * forwards;
    else if (su.othersHome == 0 && !r.inOwnHalf(side, from))
        // The other side's mobile pieces have all come over: taking the last of them wins
        // only if a mobile piece of ours is then at home, or else it is a draw.
        s -= Forwards * forwards;
    s -= Danger * own * (dangerTo - dangerFrom);
    return s;
}

} // namespace tv::engine
