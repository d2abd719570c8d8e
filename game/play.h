// SPDX-License-Identifier: GPL-3.0-or-later
// One move of either side, named explicitly. Every board move of a game reaches the board
// through playMove: the player's click, key or stick, the computer opponent's phases and
// the search engine, for either side. It checks the move against the rules, carries it
// out through MoveKoma (report, markers, redraw, end test, the turn passing) and ends
// the turn: when the computer has moved, its phases come to rest until its next turn.
// Placing pieces from the hand is no board move and goes through MoveKoma directly.
#pragma once

#include "board.h"
#include "frontend.h"
#include "game.h"
#include "movement.h"

#include <optional>

namespace tv {

// Why a move was not made.
enum class MoveRefusal {
    NotInGame,  // the game has not begun: the placement phase
    NotItsTurn, // the other side is to move
    NotLegal,   // the source holds no piece of the side, or its reach does not mark the target
};

// Makes `move` for `side`, or refuses it and changes nothing. A caller that has already
// selected the moving piece (its selection and marks stand) keeps them; otherwise the
// piece is selected as a click would select it.
std::optional<MoveRefusal> playMove(Game& game, Frontend& frontend, Side side, const LegalMove& move);

// What the player's click, key or stick does with a selection when it points at another
// cell (CurX, CurY): a board piece selected during a game makes its move there through
// playMove, where a cell it may not go to is refused with the box of a refused move
// when showMsg allows (the stick shows none); a hand piece is placed through MoveKoma.
void moveSelection(Game& game, Frontend& frontend, bool showMsg);

// Takes back the player's last move of this game and the computer's reply to it: the
// match is as it was before them (board, hand, selection, markers, the opponent's phase,
// scratch and generator, the move record), the count of moves taken back goes up by one
// and the log says so. Only on the player's turn in a game after a move of his
// (Game::canTakeBack); false, and nothing changes, otherwise.
bool takeBack(Game& game);

// The computer's phases at rest, as between two of its turns: the table is cleared first
// when the next turn begins, the opponent's timer is off and no cycle has gone by
// fruitless. Where a computer's move ends its turn; also where a computer's turn ends
// without one.
void restComputerPhases(Game& game);

} // namespace tv
