// SPDX-License-Identifier: GPL-3.0-or-later
// The field image: the board's background, drawn cell by cell from the terrain of the
// definition so that the picture always shows the map the rules use.
#pragma once

#include "game/game.h"

#include <QColor>
#include <QImage>

namespace assetgen {

QImage renderField(const tv::KomaDefinition& def, QColor sea);

} // namespace assetgen
