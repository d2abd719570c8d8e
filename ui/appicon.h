// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, drawn by the asset generator and built into the program, at every
// size it is shipped in.
#pragma once

#include <QIcon>

namespace tv {

QIcon applicationIcon();

} // namespace tv
