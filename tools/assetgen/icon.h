// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a round naval badge with a battleship on the horizon and a fighter
// above it, in the colours of the player's pieces, on a transparent ground.
#pragma once

#include <QImage>

namespace assetgen {

// The icon drawn afresh at size x size pixels, so every size is sharp.
QImage renderIcon(int size);

} // namespace assetgen
