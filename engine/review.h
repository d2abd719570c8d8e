// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's view of a game that has been played: the player's chance at every position
// of its record, the moves after which that chance fell most, and the move the engine
// would have made at any position.
//
// Every figure comes from the fair view of the side it is for at that position: what the
// board showed it then (the other side's pieces as aircraft or ships) and the moves so
// far. A position with the player to move is worth the value of the search the engine
// runs for him there. A position with the computer to move is worth, to the player, the
// mean of playouts from the worlds the player may be in, the computer moving first; a
// search from the computer's own view would know the player's classes, and 1 minus its
// value would count a draw as nearly a win. The two agree with each other: the playouts
// after the player's move are those the search at the position before gave that move, so
// a fall from one position to the next is what the move cost by the engine's reckoning.
// The search's best mean is the largest of several noisy ones, and its move is better than
// the playouts' own: a position with the player to move comes out a few hundredths above
// the one after his move even when he plays the engine's move, far below a turning point.
//
// Plain C++, no Qt: each call keeps to itself and may run on any thread, with a stop flag
// to cancel it.
#pragma once

#include "engine/engine.h"
#include "game/game.h"
#include "game/replay.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tv::engine {

// Told after each position is estimated: how many are done, of how many.
using ReviewProgress = std::function<void(std::size_t done, std::size_t total)>;

struct Review {
    // The player's chance at positions 0, 1, ... in order, on the scale of Decision::value
    // (1 a sure win, 0 a sure loss, a draw DrawValue): all of them, or those done before
    // the stop.
    std::vector<double> estimates;
    bool complete = false;     // false: stopped before the last position
    std::int64_t playouts = 0; // the playouts of every position
    double micros = 0;         // the time the whole review took
};

// The player's chance at every one of the positions (replayPositions of the same start
// and moves, on the definition), each searched with `playouts` playouts (0: the default)
// and its own seed drawn from `seed`, with no wall cap: the same arguments give the same
// estimates. A position the rules have ended (a landing, a side left without a mobile
// piece, the draw line, a side to move that cannot move) is worth its result; a game
// resigned or abandoned is estimated at its last position like at any other.
Review reviewGame(const KomaDefinition& definition, const Grid& start, const std::vector<MoveRecord>& moves,
                  const std::vector<ReplayPosition>& positions, int playouts, std::uint64_t seed,
                  const ReviewProgress& progress = {}, const std::atomic<bool>* stop = nullptr);

// The player's chance at position k alone, as reviewGame works it out there; none when
// the stop came first.
std::optional<double> chanceAt(const KomaDefinition& definition, const Grid& start,
                               const std::vector<MoveRecord>& moves, const std::vector<ReplayPosition>& positions,
                               std::size_t k, int playouts, std::uint64_t seed,
                               const std::atomic<bool>* stop = nullptr);

// The seed the review of `seed` searches position k with.
std::uint64_t positionSeed(std::uint64_t seed, std::size_t k);

// A move after which the player's chance fell: its number (1 for the first move) and the
// chance before and after it.
struct TurningPoint {
    std::size_t move = 0;
    double before = 0, after = 0;
    bool operator==(const TurningPoint&) const = default;
};

// A fall that counts as a turning point, and how many are named at the most.
inline constexpr double TurningDrop = 0.15;
inline constexpr std::size_t MostTurningPoints = 5;

// The moves after which the chance fell by more than `drop`, the largest falls first (of
// equal falls the earlier move first), at most `most` of them.
std::vector<TurningPoint> turningPoints(const std::vector<double>& estimates, double drop = TurningDrop,
                                        std::size_t most = MostTurningPoints);

// The move the engine would make at position k for the side to move there, searched from
// that side's view exactly as chooseMove searches in play; found false when it has none
// or the game is over there (its value then that of the result to the side).
// With the review's playouts and seed at a position with the player to move, its move is
// the one whose playouts the review's estimate there is the mean of.
Decision hintAt(const KomaDefinition& definition, const Grid& start, const std::vector<MoveRecord>& moves,
                const std::vector<ReplayPosition>& positions, std::size_t k, const Budget& budget, std::uint64_t seed,
                const std::atomic<bool>* stop = nullptr);

} // namespace tv::engine
