// SPDX-License-Identifier: GPL-3.0-or-later
// Placement files: the board's playing cells saved by the player and loaded later.
//
// A file is MaxX * MaxY little-endian 32-bit cell codes with no header, stored column
// by column: (1, 1), (1, 2), ..., (1, MaxY), (2, 1), ..., (MaxX, MaxY). The board size is
// not recorded, so a file of the right length fits any definition with the same number
// of cells.
#pragma once

#include "game/game.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The length every placement file has under the current definition.
std::size_t placementFileSize(const Game& game);

// The playing cells as the bytes of a placement file.
std::string encodePlacement(const Game& game);

// Why a file's bytes cannot be loaded under the current definition.
enum class PlacementProblem {
    WrongLength,  // not exactly placementFileSize bytes
    UnknownClass, // a piece of a class the definition does not have
    BadCode,      // a value that is no cell code at all (negative, or beyond 255)
};

// The board a file's bytes describe under the current definition: a copy of the game's
// board with the playing cells as the file has them, except that of each class and side
// only the first pieces in file order up to that side's count stay. Tells whether the
// file held computer pieces (even if all of them were surplus). The whole file is checked
// first; for a refused file the reason comes back and board is left alone.
std::optional<PlacementProblem> decodePlacement(const Game& game, std::string_view bytes, Grid& board,
                                                bool& hasComputerPieces);

} // namespace tv
