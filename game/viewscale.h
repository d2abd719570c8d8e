// SPDX-License-Identifier: GPL-3.0-or-later
// The display scale: how many screen pixels show one pixel of the board's pictures. The
// pictures are always drawn at their own size; the window only magnifies what it shows,
// so every rule about pixels and cells stays as it is. The setting is a percentage, or
// "auto", which follows the screen.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The scales the settings menu offers, in percent, in the order of its entries after
// "auto".
inline constexpr std::array<int, 4> OfferedScales{100, 150, 200, 300};

// The setting that follows the screen.
inline constexpr int AutoScale = 0;

// The offered scale nearest to a screen's device pixel ratio (1.0 is 100 %); halfway
// between two, the larger.
int nearestOfferedScale(double devicePixelRatio);

// The scale in use for a setting on a screen with this device pixel ratio, in percent.
int scaleInUse(int setting, double devicePixelRatio);

// The setting as the settings file holds it ("auto", "150"), and back; nullopt for a
// word that is no setting.
std::string scaleWord(int setting);
std::optional<int> parseScaleWord(std::string_view word);

} // namespace tv
