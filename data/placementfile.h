// Placement files: the board's playing cells saved by the player and loaded later.
//
// A file is MaxX * MaxY little-endian 32-bit cell codes with no header, stored column
// by column: (1, 1), (1, 2), ..., (1, MaxY), (2, 1), ..., (MaxX, MaxY). The board size is
// not recorded, so a file of the right length fits any definition with the same number
// of cells.
//
// The two commands of the placement menu run the file dialogs themselves, keep the
// chosen path as the name the next dialog proposes, and report failures in the
// placement menu's error box: an OK box captioned with an error number.
#pragma once

#include "files.h"
#include "game/frontend.h"
#include "game/game.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The placement menu's error box: nothing for PathFileAccess, otherwise an OK box with
// the description as its text and the number in decimal as its caption.
void ShowFileError(Frontend& frontend, const FileError& error);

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

// Puts a file's bytes on the board. The whole file is checked first; a refused file
// changes nothing and the reason comes back. Otherwise, of each class and side only the
// first pieces in file order up to that side's count stay, the hand is closed, and play
// resumes when the file held computer pieces (even if all of them were surplus) or the
// placement phase goes on.
std::optional<PlacementProblem> applyPlacement(Game& game, std::string_view bytes);

// The load and save commands of the placement menu.
void LoadPlacementFile(Game& game, Frontend& frontend);
void SavePlacementFile(Game& game, Frontend& frontend);

} // namespace tv
