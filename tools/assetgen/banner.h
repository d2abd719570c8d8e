// SPDX-License-Identifier: GPL-3.0-or-later
// The thinking banner shown over the board while the computer moves: a dark plate with a
// turning radar, the banner text and a row of dots that fill up frame by frame.
#pragma once

#include "game/game.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace assetgen {

// ImageNumber frames of Width x Height side by side. With Sprite on, the masks form the
// first row and the pictures the second; otherwise the sheet is the pictures alone.
std::optional<QImage> renderBanner(const tv::KomaDefinition& def, const QString& text, std::string& error);

} // namespace assetgen
