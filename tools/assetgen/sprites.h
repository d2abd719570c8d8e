// SPDX-License-Identifier: GPL-3.0-or-later
// The piece sheet: one column per picture number (a class's Refer), four rows: the
// player's picture, the computer's picture, the player's mask, the computer's mask.
// Column 0 is the empty cell and stays transparent.
#pragma once

#include "game/game.h"
#include "shapes.h"

#include <QImage>

#include <map>
#include <optional>
#include <string>

namespace assetgen {

// The colours of the player's pieces.
const Palette& playerColours();

// Why a sheet cannot be drawn, with what it is about: a sheet column whose picture is at
// fault, or a class whose Refer is (0 when neither applies).
struct SheetFault {
    std::string message;
    int column = 0;
    int koma = 0;
};

std::optional<QImage> renderSpriteSheet(const tv::KomaDefinition& def, const std::map<int, std::string>& pictures,
                                        SheetFault& fault);

} // namespace assetgen
