// SPDX-License-Identifier: GPL-3.0-or-later
// What a piece says about itself when the pointer rests on it: for one of the player's
// own pieces its class, its range and its abilities in plain words; for a computer piece
// only whether it is an aircraft or a ship, as the move reports call it.
#pragma once

#include "game.h"

#include <string>
#include <vector>

namespace tv {

// The abilities of a class in words, one phrase each, in a fixed order: aircraft,
// landing, submerged, two-row jump, column flight.
std::vector<std::string> abilityWords(const KomaInfo& info);

// The line shown over a piece: "駆逐艦　移動 2", with "　（…、…）" after it when the class
// has abilities; for a computer piece its kind alone; for an empty cell, or a code whose
// class has no entry, nothing.
std::string pieceTooltip(const Game& game, KomaCode code);

// The code under a position of the board picture (pixels, as the pointer handlers
// receive them); 0 off the board.
KomaCode boardCodeAt(const Game& game, double x, double y);

// The class of the hand entry under a position of the hand picture; 0 for an empty slot
// or a position outside the hand.
KomaCode handCodeAt(const Game& game, double x, double y);

} // namespace tv
