// The menu commands: one click handler per menu array, each receiving the entry's index.
#pragma once

#include "game/frontend.h"
#include "game/game.h"

#include <string>

namespace tv {

void MenuMain_Click(Game& game, Frontend& frontend, int index);
void MenuFile_Click(Game& game, Frontend& frontend, int index);
void MenuConn_Click(Game& game, Frontend& frontend, int index);

// Dispatches by array name ("MenuFile", ...); false for an unknown array.
bool menuClick(Game& game, Frontend& frontend, const std::string& array, int index);

} // namespace tv
