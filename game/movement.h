// SPDX-License-Identifier: GPL-3.0-or-later
// Where a selected piece may go: selecting a piece (or a hand piece) records it as the
// source of the next move and marks its targets in MoveMap.
#pragma once

#include "game.h"

#include <cstdint>
#include <vector>

namespace tv {

// MoveMap = 0 over columns 0..MaxX and rows 0..MaxY.
void ClearMoveMap(Game& game);

// MoveMap = 1 exactly on the empty cells (columns 0..MaxX, rows 0..MaxY) whose terrain
// carries every bit of mask; 0 elsewhere in that range.
void MarkZone(Game& game, std::int32_t mask);

// Whether a piece with these abilities may enter (x, y); marks the cell when it may and
// the cell holds none of the mover's own pieces.
bool CanEnter(Game& game, int x, int y, bool flying, bool landing);

// Marks every cell reachable from (x, y) within range steps (breadth-first).
void SpreadMove(Game& game, int x, int y, std::int32_t range, bool flying, bool landing);

// Selects the piece on (CurX, CurY) and marks its targets; asEnemy runs the player's
// rules for a computer piece by swapping the sides around the work.
void SelectKoma(Game& game, bool asEnemy);

// Selects the hand piece in slot (HandX, HandY) and marks the free cells of the
// player's zone.
void SelectOki(Game& game);

// A move one side could make now: a piece's cell and a playing cell it may go to.
struct LegalMove {
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    bool operator==(const LegalMove&) const = default;
};

// Every move of one side's pieces during a game, by the same rules as a selection:
// pieces in reading order (rows from the top, columns from the left), and each piece's
// destinations in the same order. The pointer cell, the selection and MoveMap are left
// as they were, so asking never disturbs a turn in progress.
std::vector<LegalMove> LegalMoves(Game& game, Side side);

// Whether a move is one of that side's legal moves now: its source holds one of the
// side's pieces and the piece's reach marks its target, a playing cell. Changes nothing.
bool IsLegalMove(Game& game, Side side, const LegalMove& move);

// Whether one side has any move at all; stops at the first one found.
bool HasLegalMove(Game& game, Side side);

} // namespace tv
