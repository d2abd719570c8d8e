// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// The side that won by the verdict; none for a draw or a game going on.
std::optional<Side> winnerOf(Verdict v) {
    switch (v) {
    case Verdict::PlayerImmobile:
    case Verdict::ComputerLanded: return Side::Computer;
    case Verdict::ComputerImmobile:
    case Verdict::PlayerLanded: return Side::Player;
    default: return std::nullopt;
    }
}

} // namespace

double scoreOf(Verdict v, Side side) {
    if (v == Verdict::Draw) return DrawValue;
    return winnerOf(v) == side ? 1.0 : 0.0;
}

double Evaluation::operator()(const Cell* board, Side side) {
    const Rules& r = m_.rules();
    // Each side's figures, by slot.
    double material[2] = {0, 0}, progress[2] = {0, 0}, threat[2] = {0, 0};
    bool home[2] = {false, false}; // a mobile piece still stands in the side's own half
    int mobile[2] = {0, 0};
    for (std::vector<PieceAt>& list : pieces_) list.clear();
    for (int i = 0; i < r.cells(); ++i) {
        const Cell c = board[i];
        if (c == 0 || !r.validClass(c)) continue;
        const Side side = sideOfCell(c);
        const std::size_t s = slot(side);
        const int k = classOf(c);
        if (r.ability(k).move != 0) {
            ++mobile[s];
            if (r.inOwnHalf(side, i)) home[s] = true;
        }
        material[s] += m_.value(side, k);
        pieces_[s].push_back({i, k});
        if (r.ability(k).landing) {
            const int d = std::min(m_.homeDistance(side, i), m_.farthest());
            progress[s] = std::max(progress[s], 1.0 - static_cast<double>(d) / m_.farthest());
        }
    }
    // Pressure: every piece is worth a little more to the side whose nearest piece that
    // beats it stands close.
    for (Side hunting : BothSides) {
        for (const PieceAt& target : pieces_[slot(other(hunting))]) {
            double best = 0;
            for (const PieceAt& hunter : pieces_[slot(hunting)]) {
                const int o = r.outcome(hunter.cls, target.cls);
                if ((o != AttackerWins && o != Advance) || !m_.isMobile(hunter.cls)) continue;
                const int dist = m_.manhattan(hunter.cell, target.cell);
                best = std::max(best, 1.0 - static_cast<double>(dist) / (r.width() + r.height()));
            }
            threat[slot(hunting)] += best * m_.value(other(hunting), target.cls);
        }
    }
    const std::size_t us = slot(side), them = slot(other(side));
    const double sum = material[0] + material[1] + 1e-9; // never 0: an empty board is even
    const double e = (material[us] - material[them]) / sum * MaterialWeight +
                     (threat[us] - threat[them]) / sum * ThreatWeight +
                     (progress[us] - progress[them]) * ProgressWeight +
                     (1.0 / (1 + mobile[them]) - 1.0 / (1 + mobile[us])) * LastPieces;
    const double chance = 1.0 / (1.0 + std::exp(-Steepness * e));
    // Only the side with no mobile piece left in its own half can be held to a draw: the
    // other keeps one there and chooses for itself.
    return home[us] ? chance : (1.0 - DrawLean) * chance + DrawLean * DrawValue;
}

} // namespace tv::engine
