// SPDX-License-Identifier: GPL-3.0-or-later
// A finished or saved game stepped through again: every position of its record, from the
// starting board to the last move, as the game itself showed them (the board, the piece
// that moved and where it went, and the log's words for the move), so that a window can
// show any of them and the engine can be asked about any of them.
#pragma once

#include "game/board.h"
#include "game/game.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct ReplayPosition {
    Grid board;                     // the pieces of both sides, every class
    std::optional<MoveRecord> move; // the move that led here; none at the start
    std::string words;              // the log's entry for that move, its lines joined by CRLF
    bool playerToMove = true;
};

// The positions of a game played from `start` on the definition, the side `first` moving
// first: positions[0] is the start and positions[k] stands after k moves. The moves are
// played through the rules; a move the rules refuse ends the list there (a record that
// reads has been checked, so this does not happen for one).
std::vector<ReplayPosition> replayPositions(const KomaDefinition& definition, const Grid& start, Side first,
                                            const std::vector<MoveRecord>& moves);

// Puts a game of the same definition at position k: the board, whose turn, the starting
// board and the first k moves (as the engine's view of a side reads them), the moved
// piece's source and destination marked as after a move in play; no selection, cursor,
// markers, hint or hand.
void standAt(Game& game, const Grid& start, const std::vector<MoveRecord>& moves,
             const std::vector<ReplayPosition>& positions, std::size_t k);

} // namespace tv
