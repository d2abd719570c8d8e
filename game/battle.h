// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying out a move: the silent outcome look-up, the battle with its report, and the
// single entry point every executed move and hand placement goes through.
#pragma once

#include "frontend.h"
#include "game.h"

namespace tv {

// What stands on the defender's cell (dx, dy) after the piece on (ax, ay) moves onto
// it: the defender's code, the attacker's code, or 0. Sets LastResult, empties the
// attacker's cell and leaves the defender's cell to the caller. Callers that only want
// to know copy the two codes into the scratch cells (0, 0) and (0, 1) first.
KomaCode JudgeBattle(Game& game, int dx, int dy, int ax, int ay);

// The outcome the table gives when `attacker` moves onto `defender`. A class without a
// table entry has no outcome of its own: the previous one (LastResult) stands.
std::int16_t outcomeOf(const Game& game, KomaCode defender, KomaCode attacker);

// What would stand on the defender's cell after that meeting: the defender's code, the
// attacker's code, or 0. Only looks; changes nothing.
KomaCode survivorOf(const Game& game, KomaCode defender, KomaCode attacker);

// JudgeBattle asked through the two scratch cells (0, 0) and (0, 1), so no playing cell
// changes: the defender stays in (0, 0) and (0, 1) is emptied.
KomaCode JudgeSilently(Game& game, KomaCode defender, KomaCode attacker);

// The simple mode's rings: whether the enemy piece on (x, y) is one the selected piece
// would beat (its survivor is the selected piece). Only looks.
bool Ringed(const Game& game, int x, int y);

// The silent look-ups the rings stand for, asked of every enemy piece in drawing order
// (columns, then rows) while a piece is selected in simple mode. They leave the scratch
// cells and LastResult as such look-ups do; the window runs this before every redraw, so
// that the state after a redraw does not depend on the picture being drawn.
void LookUpRings(Game& game);

// The real meeting of a board move: as JudgeBattle, and the move's report goes into the
// log (newest first) and, with MsgDisp on, into a message box.
KomaCode Battle(Game& game, Frontend& frontend, int dx, int dy, int ax, int ay);

// Executes the selected move or hand placement onto (CurX, CurY) when that cell is
// marked. showMsg allows the refusal box on the player's turn.
void MoveKoma(Game& game, Frontend& frontend, bool showMsg);

} // namespace tv
