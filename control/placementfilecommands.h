// SPDX-License-Identifier: GPL-3.0-or-later
// The placement menu's file commands: loading and saving a placement file.
//
// They run the file dialogs themselves, keep the chosen path as the name the next dialog
// proposes, and report failures in the placement menu's error box: an OK box captioned
// with an error number.
#pragma once

#include "data/files.h"
#include "data/placementfile.h"
#include "game/frontend.h"
#include "game/game.h"

#include <optional>
#include <string_view>

namespace tv {

// The placement menu's error box: nothing for PathFileAccess, otherwise an OK box with
// the description as its text and the number in decimal as its caption.
void ShowFileError(Frontend& frontend, const FileError& error);

// Puts a file's bytes on the board (see decodePlacement). A refused file changes nothing
// and the reason comes back. Otherwise the hand is closed, nothing stays selected, and
// play resumes when the file held computer pieces or the placement phase goes on.
std::optional<PlacementProblem> applyPlacement(Game& game, std::string_view bytes);

// The load and save commands of the placement menu.
void LoadPlacementFile(Game& game, Frontend& frontend);
void SavePlacementFile(Game& game, Frontend& frontend);

} // namespace tv
