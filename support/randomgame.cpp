// SPDX-License-Identifier: GPL-3.0-or-later
#include "randomgame.h"

#include "game/battle.h"
#include "game/gameend.h"
#include "game/movement.h"
#include "game/play.h"

#include <algorithm>
#include <vector>

namespace tv::testing {

namespace {

// Whether the game goes on after the move: the move is made on the board alone, looked
// at, and taken back.
bool keepsGameOn(Game& game, Side side, const LegalMove& m) {
    // The move is tried on the board cells alone, with no record kept: the target takes whatever
    // survivorOf gives for the two pieces, and the source is emptied. The two original codes are
    // held so that both cells can be put back exactly afterwards.
    const KomaCode mover = game.BanKoma(m.fromX, m.fromY), defender = game.BanKoma(m.toX, m.toY);
    game.BanKoma(m.toX, m.toY) = survivorOf(game, defender, mover);
    game.BanKoma(m.fromX, m.fromY) = 0;
    const Side other = side == Side::Player ? Side::Computer : Side::Player;
    const bool on = !endingAfterMoveTo(game, m.toX, m.toY) && HasLegalMove(game, other);
    game.BanKoma(m.fromX, m.fromY) = mover;
    game.BanKoma(m.toX, m.toY) = defender;
    return on;
}

} // namespace

std::size_t playRandomMoves(Game& game, Frontend& frontend, Lcg24& dice, std::size_t moves) {
    std::size_t played = 0;
    // The limit counts the whole record, so moves already in History count towards `moves`.
    while (!game.PlacementMode && game.History.size() < moves) {
        const Side side = game.PlayerTurn ? Side::Player : Side::Computer;
        std::vector<LegalMove> legal = LegalMoves(game, side);
        bool moved = false;
        while (!legal.empty() && !moved) {
            // The product is clamped to the last index, so the pick is always a real element. For
            // example, with 5 moves and a die of 0.9, it picks index 4.
            const auto i =
                std::min(legal.size() - 1, static_cast<std::size_t>(dice() * static_cast<float>(legal.size())));
            const LegalMove m = legal[i];
            // Swap-and-pop takes the drawn move out in constant time; the order does not matter
            // for random draws, and no move is drawn twice.
            legal[i] = legal.back();
            legal.pop_back();
            // A true result from playMove counts as not moved, and another move is drawn.
            if (keepsGameOn(game, side, m)) moved = !playMove(game, frontend, side, m);
        }
        // The side has no move that keeps the game on, so the loop stops short of the target.
        if (!moved) break;
        ++played;
    }
    return played;
}

} // namespace tv::testing
