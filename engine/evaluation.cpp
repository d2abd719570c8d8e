// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation.h"

#include <algorithm>
#include <cmath>

namespace tv::engine {

namespace {

// The weights of the estimate's parts, before the logistic curve turns their sum into a
// chance. Material leads: a piece ahead is the surest sign of a won game.
constexpr double MaterialWeight = 3.0;
// The pressure of the hunters on the pieces they beat: a third of the material, as a
// piece threatened is not yet a piece taken.
constexpr double ThreatWeight = 1.0;
// A transport's whole way home: a landing wins the game outright, so the way there counts
// two thirds as much as the material.
constexpr double ProgressWeight = 2.0;
// How near a side with few mobile pieces left is to losing them all.
constexpr double LastPieces = 2.0;
// How steeply the chance rises with the weighted sum: a lead of half a unit gives a
// chance of 0.73, a lead of one 0.88.
constexpr double Steepness = 2.0;
// A side whose mobile pieces have all left its own half can be held to a draw: the other
// side need only bring its own over the middle. Such a position leans this far towards
// the draw.
constexpr double DrawLean = 0.5;

int winnerOf(Verdict v) {
    switch (v) {
    case Verdict::PlayerImmobile:
    case Verdict::ComputerLanded: return 1;
    case Verdict::ComputerImmobile:
    case Verdict::PlayerLanded: return 0;
    default: return -1;
    }
}

} // namespace

double scoreOf(Verdict v, int side) {
    if (v == Verdict::Draw) return DrawValue;
    return winnerOf(v) == side ? 1.0 : 0.0;
}

double Evaluation::operator()(const Cell* board, int side) {
    const Rules& r = m_.rules();
    double material[2] = {0, 0}, progress[2] = {0, 0}, threat[2] = {0, 0};
    bool home[2] = {false, false}; // a mobile piece still stands in the side's own half
    int mobile[2] = {0, 0};
    pieces_[0].clear();
    pieces_[1].clear();
    for (int i = 0; i < r.cells(); ++i) {
        const Cell c = board[i];
        if (c == 0 || !r.validClass(c)) continue;
        const int s = sideOfCell(c), k = classOf(c);
        if (r.ability(k).move != 0) {
            ++mobile[s];
            if (r.inOwnHalf(s, i)) home[s] = true;
        }
        material[s] += m_.value(s, k);
        pieces_[static_cast<std::size_t>(s)].push_back({i, k});
        if (r.ability(k).landing) {
            const int d = std::min(m_.homeDistance(s, i), m_.farthest());
            progress[s] = std::max(progress[s], 1.0 - static_cast<double>(d) / m_.farthest());
        }
    }
    // Pressure: every piece is worth a little more to the side whose nearest piece that
    // beats it stands close.
    for (int s = 0; s < 2; ++s) {
        for (const PieceAt& target : pieces_[static_cast<std::size_t>(1 - s)]) {
            double best = 0;
            for (const PieceAt& hunter : pieces_[static_cast<std::size_t>(s)]) {
                const int o = r.outcome(hunter.cls, target.cls);
                if ((o != AttackerWins && o != Advance) || !m_.isMobile(hunter.cls)) continue;
                const int dist = m_.manhattan(hunter.cell, target.cell);
                best = std::max(best, 1.0 - static_cast<double>(dist) / (r.width() + r.height()));
            }
            threat[s] += best * m_.value(1 - s, target.cls);
        }
    }
    const double sum = material[0] + material[1] + 1e-9; // never 0: an empty board is even
    const double e = (material[side] - material[1 - side]) / sum * MaterialWeight +
                     (threat[side] - threat[1 - side]) / sum * ThreatWeight +
                     (progress[side] - progress[1 - side]) * ProgressWeight +
                     (1.0 / (1 + mobile[1 - side]) - 1.0 / (1 + mobile[side])) * LastPieces;
    const double chance = 1.0 / (1.0 + std::exp(-Steepness * e));
    // Only the side with no mobile piece left in its own half can be held to a draw: the
    // other keeps one there and chooses for itself.
    return home[side] ? chance : (1.0 - DrawLean) * chance + DrawLean * DrawValue;
}

} // namespace tv::engine
