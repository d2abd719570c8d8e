// SPDX-License-Identifier: GPL-3.0-or-later
// Look-ups and board questions the opponent's phases share. Internal to the opponent.
#pragma once

#include "game/battle.h"
#include "game/game.h"
#include "game/movement.h"

#include <vector>

namespace tv::think {

// Size of the candidate table: entries 1..30, each with target slots 1..30.
inline constexpr int TableSize = 30;

// The picture column of a piece's class, by which the opponent recognises kinds of piece;
// -1 for a code whose class has no table entry, which matches no kind.
inline int referOf(const Game& game, KomaCode code) {
    const KomaInfo* info = game.infoOf(code);
    return info == nullptr ? -1 : info->Refer;
}

// Whether (x, y) is a playing cell holding a computer piece: the only kind of cell the
// opponent selects on its own behalf.
inline bool holdsComputerPiece(const Game& game, int x, int y) { return game.InBoard(x, y) && game.IsEnemy(x, y); }

// Whether the selected piece may be moved to (x, y). Only playing cells count: a cell
// off the board (an aim inherited from the hand pointer, a step beyond the last row) is
// never a destination, even where a stray mark could sit on the ring.
inline bool canMoveTo(const Game& game, int x, int y) { return game.InBoard(x, y) && game.MoveMap(x, y) > 0; }

// Selects the piece on (x, y) through the pointer cell, as the opponent always does.
inline void selectAt(Game& game, int x, int y, bool asEnemy) {
    game.CurX = x;
    game.CurY = y;
    SelectKoma(game, asEnemy);
}

// Which answers of the player's pieces count as a threat to a computer piece standing on
// a cell.
enum class Threat {
    NotRepelled, // the attacker takes the cell or both are lost
    TakenBack,   // the attacker takes the cell
};

// Stands `code` on the playing cell (tx, ty) as if it had just arrived there, asks every
// player's piece that could then reach the cell what attacking it would give, and returns
// how many of those answers are threats of the given kind. The cell gets its old code
// back afterwards; a player's piece that stood there is thus out of the reckoning, as it
// would be after a capture. Leaves nothing selected.
int threatsOn(Game& game, int tx, int ty, KomaCode code, Threat kind);

// Whether the phases that move pieces for their position could still move one of the
// computer's pieces, given every move it has: phase 8 for some throw of its dice, or
// phase 0 for an aircraft it looks at. False means the cycles would repeat for ever.
bool positionalPhasesMayMove(const Game& game, const std::vector<LegalMove>& moves);

} // namespace tv::think
