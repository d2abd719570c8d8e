// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer input on the board picture and the hand picture. Positions are in picture
// pixels as real numbers; buttons are 1 left, 2 right, 4 middle.
#pragma once

#include "frontend.h"
#include "game.h"

namespace tv {

// A pixel position to a cell index: rounded to the nearest whole number (a half to the
// even neighbour), then divided by the cell size, truncating toward zero.
int pixelToCell(double position, int cellSize);

// The pointer's buttons as the handlers receive them.
enum MouseButton : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

void BanFR_MouseMove(Game& game, int button, double x, double y);
void BanFR_MouseDown(Game& game, Frontend& frontend, int button, double x, double y);
void OkiKoma_MouseMove(Game& game, int button, double x, double y);
void OkiKoma_MouseDown(Game& game, Frontend& frontend, int button, double x, double y);

} // namespace tv
