// The placement phase: the hand and how it is built. (The placement commands join this
// file as they are built.)
#pragma once

#include "game.h"

#include <cstdint>
#include <vector>

namespace tv {

// Fills list with the class numbers of one side's pieces, class by class in ascending
// order, followed by a single 0; returns the number of pieces n (the list has n + 1
// entries). forPlayer picks the player's counts, otherwise the computer's.
std::int32_t BuildKomaList(const Game& game, std::vector<std::int32_t>& list, bool forPlayer);

} // namespace tv
