// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/review.h"

#include "engine/evaluation.h"
#include "game/gameend.h"
#include "game/movement.h"
#include "game/random.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace tv::engine {

namespace {

Side toMoveIn(const Game& game) { return game.PlayerTurn ? Side::Player : Side::Computer; }

// How the rules have ended the game at the position, if they have: after the move that
// led to it, or with the side to move unable to move. As a verdict with the same winner,
// which scoreOf turns into what the end is worth to either side.
std::optional<Verdict> endAt(Game& game, const std::vector<MoveRecord>& moves, std::size_t k) {
    if (k > 0) {
        const MoveRecord& last = moves[k - 1];
        if (const std::optional<Ending> ending = endingAfterMoveTo(game, last.toX, last.toY)) {
            switch (ending->winner) {
            case Ending::Winner::Player: return Verdict::ComputerImmobile;
            case Ending::Winner::Computer: return Verdict::PlayerImmobile;
            case Ending::Winner::Nobody: return Verdict::Draw;
            }
        }
    }
    const Side side = toMoveIn(game);
    if (!HasLegalMove(game, side)) return side == Side::Player ? Verdict::PlayerImmobile : Verdict::ComputerImmobile;
    return std::nullopt;
}

// A game of the definition, to be stood at the positions of a record.
Game gameOf(const KomaDefinition& definition) {
    Game game;
    game.adoptDefinition(definition);
    game.MsgDisp = false;
    return game;
}

bool stopped(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

// The player's chance at position k of a game of the record's definition.
std::optional<double> chanceIn(Game& game, const Grid& start, const std::vector<MoveRecord>& moves,
                               const std::vector<ReplayPosition>& positions, std::size_t k, int playouts,
                               std::uint64_t seed, const std::atomic<bool>* stop, std::int64_t& spent) {
    if (stopped(stop)) return std::nullopt;
    standAt(game, start, moves, positions, k);
    if (const std::optional<Verdict> end = endAt(game, moves, k)) return scoreOf(*end, Side::Player);
    const Estimate e =
        estimate(viewOf(game, Side::Player), toMoveIn(game), Budget{playouts, 0}, positionSeed(seed, k), stop);
    // An estimate cut short by the stop is not the one the budget gives.
    if (stopped(stop)) return std::nullopt;
    spent += e.playouts;
    return e.value;
}

} // namespace

std::uint64_t positionSeed(std::uint64_t seed, std::size_t k) {
    return splitMix64(splitMix64(seed) ^ static_cast<std::uint64_t>(k));
}

std::optional<double> chanceAt(const KomaDefinition& definition, const Grid& start,
                               const std::vector<MoveRecord>& moves, const std::vector<ReplayPosition>& positions,
                               std::size_t k, int playouts, std::uint64_t seed, const std::atomic<bool>* stop) {
    Game game = gameOf(definition);
    std::int64_t spent = 0;
    return chanceIn(game, start, moves, positions, k, playouts, seed, stop, spent);
}

Review reviewGame(const KomaDefinition& definition, const Grid& start, const std::vector<MoveRecord>& moves,
                  const std::vector<ReplayPosition>& positions, int playouts, std::uint64_t seed,
                  const ReviewProgress& progress, const std::atomic<bool>* stop) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    Review review;
    review.estimates.reserve(positions.size());
    Game game = gameOf(definition);
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const std::optional<double> chance =
            chanceIn(game, start, moves, positions, k, playouts, seed, stop, review.playouts);
        if (!chance) break;
        review.estimates.push_back(*chance);
        if (progress) progress(k + 1, positions.size());
    }
    review.complete = review.estimates.size() == positions.size();
    review.micros = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    return review;
}

std::vector<TurningPoint> turningPoints(const std::vector<double>& estimates, double drop, std::size_t most) {
    std::vector<TurningPoint> falls;
    for (std::size_t k = 1; k < estimates.size(); ++k)
        if (estimates[k - 1] - estimates[k] > drop) falls.push_back({k, estimates[k - 1], estimates[k]});
    std::stable_sort(falls.begin(), falls.end(), [](const TurningPoint& a, const TurningPoint& b) {
        return a.before - a.after > b.before - b.after;
    });
    if (falls.size() > most) falls.resize(most);
    return falls;
}

Decision hintAt(const KomaDefinition& definition, const Grid& start, const std::vector<MoveRecord>& moves,
                const std::vector<ReplayPosition>& positions, std::size_t k, const Budget& budget, std::uint64_t seed,
                const std::atomic<bool>* stop) {
    Game game = gameOf(definition);
    standAt(game, start, moves, positions, k);
    const Side side = toMoveIn(game);
    if (const std::optional<Verdict> end = endAt(game, moves, k)) {
        Decision over; // nobody moves in a game that is over
        over.value = scoreOf(*end, side);
        return over;
    }
    return chooseMove(viewOf(game, side), budget, positionSeed(seed, k), stop);
}

} // namespace tv::engine
