// SPDX-License-Identifier: GPL-3.0-or-later
// The computer opponent: a phase machine that runs one phase per tick of its timer until
// a phase executes the computer's move.
//
// A computer turn walks the phases 9, 0, 1, 2, 3, 4, 5, 8 (the very first turn of the
// program starts at 0). Phase 9 empties the candidate table; phase 0 moves aircraft;
// phase 1 lists every computer piece with the player's pieces it could reach and beat;
// phases 2, 3 and 4 pick one of those captures by rules of falling strictness; phase 5
// sends hunters after mines and transports towards the player's back row; phase 8 pushes
// a randomly chosen piece forward. The first phase that moves a piece ends the turn,
// leaves ThinkPhase at 9 and switches the timer off. If a whole cycle moves nothing, the
// next tick starts over at phase 9, unless the computer cannot move at all or the phases
// would never find its moves (afterFruitlessCycle).
//
// Each phase is also callable on its own, so tests can drive the machine step by step.
// They are meant to run on the computer's turn only; the tick checks that.
#pragma once

#include "game/frontend.h"
#include "game/game.h"

namespace tv {

// The phases are numbered by ThinkPhaseNumber (game/game.h), as ThinkPhase holds them.

// One tick of the opponent's 1 ms timer. Does nothing on the player's turn, or when
// another handler of the window is still running (a move report box, say).
void tmrThink_Timer(Game& game, Frontend& frontend);

// The phases, each under the number ThinkPhase gives it.
// 9: empties the candidate table.
void thinkClear(Game& game);
// 0: aircraft forward or onto their prey.
void thinkAircraft(Game& game, Frontend& frontend);
// 1: lists every computer piece with the player's pieces it could take.
void thinkCollect(Game& game);
// 2: a listed capture that no player's piece answers.
void thinkSafeCapture(Game& game, Frontend& frontend);
// 3: a listed capture that no player's piece wins back.
void thinkUnansweredCapture(Game& game, Frontend& frontend);
// 4: a listed capture of a transport, whatever follows.
void thinkLandingVictim(Game& game, Frontend& frontend);
// 5: minesweepers after minefields, transports towards the player's back row.
void thinkHuntersAndTransports(Game& game, Frontend& frontend);
// 8: a randomly chosen piece steps forward. Returns whether a piece moved.
bool thinkRandomAdvance(Game& game, Frontend& frontend);

// What follows a whole cycle of phases that moved nothing. A computer with no move at
// all has lost, as one without a mobile piece has. One whose only moves are of shapes
// the phases never try, or that has gone MaxFruitlessCycles cycles without a move, makes
// one of its moves chosen by the generator. Otherwise the next cycle tries again.
void afterFruitlessCycle(Game& game, Frontend& frontend);

// Cycles in a row without a move after which the computer stops waiting for its dice.
// Far more than any turn the phases end by themselves needs (see the self-play tool).
inline constexpr int MaxFruitlessCycles = 1000;

// Executes the capture listed in Cand(entry) against (tx, ty): the entry's piece is
// selected afresh and moved there, and the computer's thinking ends for this turn whether
// or not the move happens. Returns false and does nothing at all when the entry's cell no
// longer holds a computer piece (a table left over from a game the player ended
// mid-think) or the target is not a playing cell.
bool commitCapture(Game& game, Frontend& frontend, int entry, int tx, int ty);

// Moves the piece that is still selected to (x, y), a move of the computer's made through
// playMove, and rests the machine for this turn whether or not the rules allowed it.
void commitTo(Game& game, Frontend& frontend, int x, int y);

} // namespace tv
