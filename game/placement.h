// SPDX-License-Identifier: GPL-3.0-or-later
// The placement phase: the hand, resetting to a new game, closing the hand and random
// placement into a zone.
#pragma once

#include "game.h"

#include <cstdint>
#include <vector>

namespace tv {

// Fills list with the class numbers of one side's pieces, class by class in ascending
// order, followed by a single 0; returns the number of pieces n (the list has n + 1
// entries). forPlayer picks the player's counts, otherwise the computer's.
std::int32_t BuildKomaList(const Game& game, std::vector<std::int32_t>& list, bool forPlayer);

// Empties the board, rebuilds the hand and begins a new placement phase.
void ReGame(Game& game);

// Closes the hand: it is hidden, the log takes its place and the game can be started.
void KomaSetEnd(Game& game);

// How many entries RandomPlace would place (those before the first 0, up to count) and
// how many free cells the zone offers.
int piecesToPlace(const std::vector<std::int32_t>& list, std::int32_t count);
int freeZoneCells(const Game& game, std::int32_t zone);

// Drops the entries of list, up to count and stopping at the first 0, on random free
// cells of the zone, setting each placed entry to 0; enemy adds the computer's flag.
// The caller makes sure the zone has room (see freeZoneCells).
void RandomPlace(Game& game, std::vector<std::int32_t>& list, std::int32_t count, std::int32_t zone, bool enemy);

} // namespace tv
