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

// The real meeting of a board move: as JudgeBattle, and the move's report goes into the
// log (newest first) and, with MsgDisp on, into a message box.
KomaCode Battle(Game& game, Frontend& frontend, int dx, int dy, int ax, int ay);

// Executes the selected move or hand placement onto (CurX, CurY) when that cell is
// marked. showMsg allows the refusal box on the player's turn.
void MoveKoma(Game& game, Frontend& frontend, bool showMsg);

} // namespace tv
