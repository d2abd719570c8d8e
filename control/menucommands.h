// SPDX-License-Identifier: GPL-3.0-or-later
// The menu commands: one click handler per menu array, each receiving the entry's index,
// as the window's menu bar and the headless driver deliver them.
#pragma once

#include "game/frontend.h"
#include "game/game.h"
#include "game/menus.h"

namespace tv {

void MenuMain_Click(Game& game, Frontend& frontend, int index);
void MenuFile_Click(Game& game, Frontend& frontend, int index);
void MenuConn_Click(Game& game, Frontend& frontend, int index);
void MenuConf_Click(Game& game, Frontend& frontend, int index);
void MenuInf_Click(Game& game, Frontend& frontend, int index);
// The display-scale submenu: chooses the scale; the window shows the board at it.
void MenuScale_Click(Game& game, Frontend& frontend, int index);

// The strength submenu: the phases (標準) or the search engine (強い) play the computer's
// side from its next tick on.
void MenuStrength_Click(Game& game, Frontend& frontend, int index);

// Makes the definition-file submenu hold the standard set and then one entry per offered
// file, each captioned with its display name; the set in use is checked.
void rebuildDefinitionMenu(Game& game);

// Hands the click to its array's handler, under the handler guard.
void menuClick(Game& game, Frontend& frontend, MenuId array, int index);

} // namespace tv
