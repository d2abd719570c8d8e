// SPDX-License-Identifier: GPL-3.0-or-later
#include "everypath.h"

#include "game/movement.h"

namespace tv::testing {

void spreadEveryPath(Game& g, int x, int y, std::int32_t range, bool flying, bool landing) {
    // A range of r makes up to 4 + 16 + ... + 4^r calls, repeats included: range 2 gives up to 20.
    if (range == 0) return;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& s : steps) {
        const int nx = x + s[0], ny = y + s[1];
        // An occupied cell ends the path unless the piece flies or the cell is undersea.
        if (CanEnter(g, nx, ny, flying, landing) && (flying || g.IsUndersea(nx, ny) || g.BanKoma(nx, ny) == 0))
            spreadEveryPath(g, nx, ny, range - 1, flying, landing);
    }
}

void selectEveryPath(Game& g, bool asEnemy) {
    const int x = g.CurX, y = g.CurY;
    g.SelX = x;
    g.SelY = y;
    g.Selecting = true;
    // The sides are swapped back at the end, so a computer piece is spread as the mover.
    if (asEnemy) g.SwapSides();
    ClearMoveMap(g);
    const KomaInfo* info = g.infoOf(g.BanKoma(x, y));
    spreadEveryPath(g, x, y, info != nullptr ? info->Move : 0, g.IsFlying(x, y), g.IsLanding(x, y));
    // These marks overwrite whatever the spread left: 0 where IsMine holds, else 1.
    if (y >= 2 && g.IsTank(x, y)) g.MoveMap(x, y - 2) = g.IsMine(x, y - 2) ? 0 : 1;
    if (g.IsHikouki(x, y))
        for (int cy = 1; cy <= g.MaxY; ++cy) g.MoveMap(x, cy) = g.IsMine(x, cy) ? 0 : 1;
    if (asEnemy) g.SwapSides();
}

} // namespace tv::testing
