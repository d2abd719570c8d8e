// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewscale.h"

#include <cmath>

namespace tv {

// A non-finite ratio falls back to the first scale; a tie goes to the later, larger scale because
// of <=. A ratio of 1.25 is 125 %, equally far from 100 and 150, and gives 150.
int nearestOfferedScale(double devicePixelRatio) {
    if (!std::isfinite(devicePixelRatio)) return OfferedScales.front();
    const double percent = devicePixelRatio * 100;
    int best = OfferedScales.front();
    for (int s : OfferedScales)
        if (std::abs(s - percent) <= std::abs(best - percent)) best = s;
    return best;
}

int scaleInUse(int setting, double devicePixelRatio) {
    return setting == AutoScale ? nearestOfferedScale(devicePixelRatio) : setting;
}

std::string scaleWord(int setting) { return setting == AutoScale ? "auto" : std::to_string(setting); }

// Only exact words match: "150" parses, but "150 " and "0" do not.
std::optional<int> parseScaleWord(std::string_view word) {
    if (word == "auto") return AutoScale;
    for (int s : OfferedScales)
        if (word == std::to_string(s)) return s;
    return std::nullopt;
}

} // namespace tv
