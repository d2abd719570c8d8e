// SPDX-License-Identifier: GPL-3.0-or-later
// The tick of the opponent's timer, the clearing phase and the two ways a phase ends the
// computer's turn by moving a piece.
#include "think.h"

#include "game/battle.h"
#include "game/gameend.h"
#include "game/handlerguard.h"
#include "game/movement.h"
#include "game/play.h"
#include "thinkshared.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

// The move of last resort: one that keeps the mover (an advance or a won battle) if there
// is one, else any; chosen by one draw of the game's generator.
void makeFallbackMove(Game& game, Frontend& frontend, const std::vector<LegalMove>& moves) {
    std::vector<LegalMove> keeping;
    for (const LegalMove& m : moves) {
        const KomaCode mover = game.BanKoma(m.fromX, m.fromY);
        if (JudgeSilently(game, game.BanKoma(m.toX, m.toY), mover) == mover) keeping.push_back(m);
    }
    const std::vector<LegalMove>& pool = keeping.empty() ? moves : keeping;
    const auto n = pool.size();
    const std::size_t pick = std::min(n - 1, static_cast<std::size_t>(static_cast<double>(game.Rnd()) * n));
    const LegalMove& m = pool[pick];
    think::selectAt(game, m.fromX, m.fromY, true);
    commitTo(game, frontend, m.toX, m.toY);
}

} // namespace

void tmrThink_Timer(Game& game, Frontend& frontend) {
    // A move report or an end-of-game box opened by a commit runs a nested event loop in
    // which this timer keeps firing; the board may be half-way through that move.
    HandlerGuard guard(game);
    if (!guard.entered()) return;
    if (game.PlayerTurn) return;

    switch (game.ThinkPhase) {
    case PhaseClear: thinkClear(game); break;
    case PhaseAircraft: thinkAircraft(game, frontend); break;
    case PhaseCollect: thinkCollect(game); break;
    case PhaseSafeCapture: thinkSafeCapture(game, frontend); break;
    case PhaseUnansweredCapture: thinkUnansweredCapture(game, frontend); break;
    case PhaseLandingVictim: thinkLandingVictim(game, frontend); break;
    case PhaseHunters: thinkHuntersAndTransports(game, frontend); break;
    case PhaseAdvance:
        if (!thinkRandomAdvance(game, frontend)) afterFruitlessCycle(game, frontend);
        break;
    default: break; // no such phase: the machine stands still
    }
}

void thinkClear(Game& game) {
    for (int i = 1; i <= think::TableSize; ++i) game.Cand[static_cast<std::size_t>(i)] = CandInfo{};
    game.ThinkPhase = PhaseAircraft;
}

void afterFruitlessCycle(Game& game, Frontend& frontend) {
    const std::vector<LegalMove> moves = LegalMoves(game, Side::Computer);
    if (moves.empty()) {
        EndIfStuck(game, frontend, Side::Computer);
        restComputerPhases(game);
        return;
    }
    if (think::positionalPhasesMayMove(game, moves) && ++game.FruitlessCycles < MaxFruitlessCycles) return;
    makeFallbackMove(game, frontend, moves);
}

bool commitCapture(Game& game, Frontend& frontend, int entry, int tx, int ty) {
    if (entry < 1 || entry > think::TableSize) return false;
    const CandInfo& cand = game.Cand[static_cast<std::size_t>(entry)];
    // A table filled before the player ended a game can name a cell that now holds one
    // of the player's pieces or nothing: selecting that on the computer's behalf would
    // turn a player's piece into a class that does not exist.
    if (!think::holdsComputerPiece(game, cand.KomaX, cand.KomaY) || !game.InBoard(tx, ty)) return false;

    game.CurX = cand.KomaX;
    game.CurY = cand.KomaY;
    game.Selecting = false;
    // The threat tests have overwritten the selection and its marks since the table was
    // filled.
    SelectKoma(game, true);
    commitTo(game, frontend, tx, ty);
    return true;
}

void commitTo(Game& game, Frontend& frontend, int x, int y) {
    // A move the rules refuse is not made, and the machine rests all the same: the turn is
    // still the computer's, and the main timer switches this one on again for a fresh
    // cycle. A move made ends the turn and rests the machine itself.
    if (playMove(game, frontend, Side::Computer, {game.SelX, game.SelY, x, y})) restComputerPhases(game);
}

} // namespace tv
